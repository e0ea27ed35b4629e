// Windows whose content is a text table (the table window and the LEQ window): File > Save writes
// their grid as text and File > Print prints it. They implement this beside their widget class.
#pragma once

namespace qm764::files {
class StringGridModel;
}

class TGridWindow {
public:
    virtual ~TGridWindow() = default;
    virtual const qm764::files::StringGridModel& grid() const = 0;
};

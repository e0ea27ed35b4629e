// Opening a file the user named for reading. Only a regular file is opened: open(2) on a named pipe
// without a writer waits for one for good, and a device, socket or folder is no document.
#pragma once

#include <QFile>
#include <QString>

namespace qm764::win {

enum class ReadOpen {
    Opened,
    Failed,    // the system refused it (missing, no permission, ...)
    NotAFile,  // a folder, named pipe, socket or device: refused before it is opened
};

// Opens file (its name set) read-only. Anything but a regular file, or a link to one, is refused
// before it is opened, and checked once more on what was opened, so a name swapped meanwhile cannot
// block either. On failure reason says why, in words for the user (fileErrorText's reason).
ReadOpen openForReading(QFile& file, QString* reason = nullptr);

}  // namespace qm764::win

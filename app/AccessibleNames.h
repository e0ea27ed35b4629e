// Names a screen reader speaks for the parts Qt makes inside a control, which carry none of their own.
#pragma once

class QComboBox;
class QString;
class QToolBar;

namespace qm764::app {

// An editable combo box: its edit field and the list it pops up take the focus, and AT-SPI names the
// combo box by its text, so all three carry the name. Called once the box is editable.
void nameComboBox(QComboBox& box, const QString& name);

// The arrow a narrow tool bar shows for the tools that do not fit: "More tools".
void nameToolBarOverflow(QToolBar& bar);

}  // namespace qm764::app

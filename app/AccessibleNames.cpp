/*
 * Sets accessible names on the inner parts Qt makes for a combo box and a tool bar.
 */
#include "app/AccessibleNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace qm764::app {

void nameComboBox(QComboBox& box, const QString& name) {
    box.setAccessibleName(name);
    // Only an editable box has a line edit; otherwise it is skipped.
    if (QLineEdit* edit = box.lineEdit()) edit->setAccessibleName(name);
    box.view()->setAccessibleName(name);
}

void nameToolBarOverflow(QToolBar& bar) {
    if (auto* more = bar.findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName("More tools");
}

}  // namespace qm764::app

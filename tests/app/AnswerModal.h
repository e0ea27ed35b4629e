// Answers the next modal dialog from inside its own loop, as a user would: the answer clicks, types
// or closes. A dialog left up afterwards is cancelled, so a wrong answer fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace qm764::app::testing {

template <class Dialog>
void answerNextModal(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QPointer<Dialog> dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " is up";
            if (modal) modal->close();
            return;
        }
        answer(*dialog);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the answer left the dialog up";
            dialog->done(QDialog::Rejected);
        }
    });
}

}  // namespace qm764::app::testing

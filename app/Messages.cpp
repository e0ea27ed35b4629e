#include "app/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace qm764::app {

namespace {

MessageSink& sink() {
    static MessageSink current;
    return current;
}

ConfirmSink& confirmSink() {
    static ConfirmSink current;
    return current;
}

// A modal box whose text shows as written: a path or a file's text never turns into markup.
QMessageBox::StandardButton plainBox(QMessageBox::Icon icon, QWidget* parent, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    plainBox(QMessageBox::Information, parent, text, QMessageBox::Ok);
}

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons) {
    if (confirmSink()) return confirmSink()(text, buttons);
    const auto choice = buttons == TButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (plainBox(QMessageBox::Question, parent, text, choice)) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        default:
            // Closing the box is no answer: with a Cancel button it cancels, without one it says No.
            return buttons == TButtons::YesNo ? TAnswer::No : TAnswer::Cancel;
    }
}

void setConfirmSink(ConfirmSink s) {
    confirmSink() = std::move(s);
}

void ShowError(QWidget* parent, const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    plainBox(QMessageBox::Critical, parent, text, QMessageBox::Ok);
}

}  // namespace qm764::app

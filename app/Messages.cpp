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

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons) {
    if (confirmSink()) return confirmSink()(text, buttons);
    const auto choice = buttons == TButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (QMessageBox::question(parent, QApplication::applicationName(), text, choice)) {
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
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

}  // namespace qm764::app

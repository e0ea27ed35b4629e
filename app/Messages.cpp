#include "app/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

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

// Every box of the program is made here. Its text is shown as it stands: a file name, a path or a
// text from a file or the meter that looks like markup ("<font size=7>...") is no formatting.
QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return box.standardButton(box.clickedButton());
}

// Sees every box before its first layout: Qt makes a box without asking us, and guesses its format.
class PlainTextBoxes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) box->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

}  // namespace

void keepEveryBoxPlainText() {
    static QPointer<QObject> filter;
    QCoreApplication* application = QCoreApplication::instance();
    if (filter || !application) return;
    filter = new PlainTextBoxes(application);
    application->installEventFilter(filter);
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    runBox(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons) {
    if (confirmSink()) return confirmSink()(text, buttons);
    const auto choice = buttons == TButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (runBox(parent, QMessageBox::Question, text, choice)) {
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
    runBox(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

}  // namespace qm764::app

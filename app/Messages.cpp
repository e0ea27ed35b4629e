#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace qm764::app {

namespace {

MessageSink& sink() {
    static MessageSink current;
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

}  // namespace qm764::app

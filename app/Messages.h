// Modal message boxes with the program's fixed English texts.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace qm764::app {

void ShowMessage(QWidget* parent, const QString& text);

// Tests take the texts instead of a modal box; an empty sink restores the box.
using MessageSink = std::function<void(const QString&)>;
void setMessageSink(MessageSink sink);

}  // namespace qm764::app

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

// Confirmation boxes (a question with Yes and No, or Yes, No and Cancel).
enum class TAnswer { Yes, No, Cancel };
enum class TButtons { YesNo, YesNoCancel };
TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons);

// Tests answer the questions instead of a modal box; an empty sink restores the box.
using ConfirmSink = std::function<TAnswer(const QString& text, TButtons buttons)>;
void setConfirmSink(ConfirmSink sink);

// From now on every message box shows its text as it stands, also the boxes Qt's own dialogs ask with
// (the save dialog's "... already exists", the print dialog's question before it writes over a file),
// which would otherwise take a file named like markup for formatting. The main window calls it; a
// second call changes nothing.
void keepEveryBoxPlainText();

// The error box an operation ends in when it fails (a file that cannot be written, ...); it goes to
// the message sink as well.
void ShowError(QWidget* parent, const QString& text);

}  // namespace qm764::app

// The main window's open and save dialogs. A filter is given in the program's own form,
// "description|pattern|description|pattern"; the dialog matches patterns in either case, as the
// program's file kinds are told apart by their extension in lower case.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct TFileDialogRequest {
    QString filter;         // "description|*.EXT|..."
    QString defaultSuffix;  // added to a name typed without extension, without the point
    QString folder;         // where the dialog starts
};

// A file name, or empty when the dialog was cancelled.
using TFileDialog = std::function<QString(const TFileDialogRequest&)>;

namespace qm764::app {

// The Qt filter for a filter in the program's form: each entry "description (*.ext *.EXT)".
QString qtFileFilter(const QString& filter);

// The dialogs themselves: the save dialog asks before overwriting an existing file.
QString runSaveDialog(QWidget* parent, const TFileDialogRequest& request);
QString runOpenDialog(QWidget* parent, const TFileDialogRequest& request);

}  // namespace qm764::app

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

// What the user chose: a file name (empty when the dialog was cancelled) and the entry of the filter
// it was chosen under (0 for the first); -1 when the name stands as given, with no type to complete
// it from.
struct TFileDialogAnswer {
    TFileDialogAnswer(QString name = {}, int filter = -1) : fileName(std::move(name)), filterIndex(filter) {}
    QString fileName;
    int filterIndex;
};

using TFileDialog = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;

namespace qm764::app {

// The Qt filter for a filter in the program's form: each entry "description (*.ext *.EXT)".
QString qtFileFilter(const QString& filter);

// The extension a name typed without one takes when chosen under the filter's entry filterIndex: the
// request's default where no entry was picked or the picked one is the default's type, otherwise the
// picked entry's own, in lower case (TXT picked, "set2b" typed: "set2b.txt").
QString typeSuffix(const TFileDialogRequest& request, int filterIndex);
// The answer's file name with that extension when it was chosen under a filter entry and its last
// part holds no point at all (the rule by which the dialog adds its default suffix); any other name as
// it stands, since the name decides what is written.
QString savedFileName(const TFileDialogRequest& request, const TFileDialogAnswer& answer);
// The file a save dialog hook's answer names; empty when cancelled (or there is no hook).
QString askSaveFileName(const TFileDialog& dialog, const TFileDialogRequest& request);

// The dialogs themselves: the save dialog asks before overwriting an existing file, under the name
// the picked type gives.
TFileDialogAnswer runSaveDialog(QWidget* parent, const TFileDialogRequest& request);
TFileDialogAnswer runOpenDialog(QWidget* parent, const TFileDialogRequest& request);

}  // namespace qm764::app

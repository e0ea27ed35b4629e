/*
 * Turns the program's "description|pattern|..." filters into Qt's form, runs the open and save
 * dialogs, and gives a saved name the extension of the filter entry it was chosen under. runDialog
 * builds the Qt filter and keeps its entries, so the entry the user picks maps back to its index
 * in the program's filter. typeSuffix reads that entry's first pattern. In the save dialog that
 * suffix follows each change of type, and savedFileName adds it to a name without a point.
 * askSaveFileName goes through a hook function instead of a real dialog.
 */
#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace qm764::app {

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Items are taken in pairs; a last description with no pattern after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            // Each pattern goes in lower and upper case, once only: "Text|*.txt;*.TXT" gives "Text
            // (*.txt *.TXT)".
            for (const QString& form : {p.toLower(), p.toUpper()})
                if (!patterns.contains(form)) patterns << form;
        }
        entries << parts.at(i).trimmed() + " (" + patterns.join(u' ') + ")";
    }
    return entries.join(";;");
}

QString typeSuffix(const TFileDialogRequest& request, int filterIndex) {
    const QStringList parts = request.filter.split(u'|');
    // Entry n's patterns are item 2n+1: entry 1 is parts[3].
    const qsizetype patternAt = 2 * qsizetype(filterIndex) + 1;
    if (filterIndex < 0 || patternAt >= parts.size()) return request.defaultSuffix;
    // The entry's first pattern, "*.EXT"; a pattern that names no single extension gives none.
    const QString pattern = parts.at(patternAt).split(u';').constFirst().trimmed();
    if (!pattern.startsWith(u"*.")) return request.defaultSuffix;
    const QString suffix = pattern.mid(2);
    // A wildcard or a second point names no single extension, so "*.*" and "*.tar.gz" give the
    // default.
    if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'.'))
        return request.defaultSuffix;
    // A match keeps the default's own spelling instead of the lower-case form.
    if (suffix.compare(request.defaultSuffix, Qt::CaseInsensitive) == 0) return request.defaultSuffix;
    return suffix.toLower();
}

QString savedFileName(const TFileDialogRequest& request, const TFileDialogAnswer& answer) {
    const QString& name = answer.fileName;
    // A cancelled answer, one with no entry (-1), or a last part that already holds a point stays
    // as given.
    if (answer.filterIndex < 0 || name.isEmpty() || QFileInfo(name).fileName().contains(u'.')) return name;
    const QString suffix = typeSuffix(request, answer.filterIndex);
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

QString askSaveFileName(const TFileDialog& dialog, const TFileDialogRequest& request) {
    if (!dialog) return {};
    return savedFileName(request, dialog(request));
}

namespace {

TFileDialogAnswer runDialog(QWidget* parent, const TFileDialogRequest& request,
                            QFileDialog::AcceptMode mode) {
    const QString filter = qtFileFilter(request.filter);
    // One Qt entry per program entry, so indexOf gives the program's index, or -1 for an entry not
    // found.
    const QStringList entries = filter.split(QStringLiteral(";;"));
    QFileDialog dialog(parent, mode == QFileDialog::AcceptSave ? "Save As" : "Open", request.folder, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The dialog adds its default suffix before it asks about overwriting: the suffix follows the
    // type the user picks, so the question names the file that will be written.
    if (mode == QFileDialog::AcceptSave)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& entry) {
            dialog.setDefaultSuffix(typeSuffix(request, int(entries.indexOf(entry))));
        });
    // Cancelling gives the default answer: an empty name and index -1.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().constFirst(), int(entries.indexOf(dialog.selectedNameFilter()))};
}

}  // namespace

TFileDialogAnswer runSaveDialog(QWidget* parent, const TFileDialogRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptSave);
}

TFileDialogAnswer runOpenDialog(QWidget* parent, const TFileDialogRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptOpen);
}

}  // namespace qm764::app

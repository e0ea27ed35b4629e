#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace qm764::app {

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            for (const QString& form : {p.toLower(), p.toUpper()})
                if (!patterns.contains(form)) patterns << form;
        }
        entries << parts.at(i).trimmed() + " (" + patterns.join(u' ') + ")";
    }
    return entries.join(";;");
}

namespace {

QString runDialog(QWidget* parent, const TFileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, mode == QFileDialog::AcceptSave ? "Save As" : "Open", request.folder,
                       qtFileFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString runSaveDialog(QWidget* parent, const TFileDialogRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptSave);
}

QString runOpenDialog(QWidget* parent, const TFileDialogRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptOpen);
}

}  // namespace qm764::app

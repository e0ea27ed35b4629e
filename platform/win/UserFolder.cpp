#include "platform/win/UserFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm764::win {

namespace {

QString withSlash(QString path) {
    if (!path.endsWith('/')) path += '/';
    return path;
}

}  // namespace

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString userFolderFor(const QString& documents) {
    if (documents.isEmpty()) return {};
    const QString base = withSlash(QDir::fromNativeSeparators(documents));
    const QString ours = base + "QM764/";
    // A fresh account may not have its documents folder yet, so make the whole path.
    if (QFileInfo(ours).isDir() || QDir().mkpath(ours)) return ours;
    return base;
}

QString userOrProgramFolder(const QString& userFolder, const QString& programFolder) {
    return userFolder.isEmpty() ? withSlash(programFolder) : userFolder;
}

QString programFolder() {
    return withSlash(QCoreApplication::applicationDirPath());
}

}  // namespace qm764::win

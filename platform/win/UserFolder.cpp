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

QString readOnlyFolderFor(const QString& programDir) {
    const QString beside = withSlash(QDir::fromNativeSeparators(programDir));
    if (QFileInfo(beside + "QM764Help.htm").isFile()) return beside;
    return withSlash(QDir::cleanPath(beside + QStringLiteral(QM764_DATA_FROM_BIN)));
}

QString programFolder() {
    return readOnlyFolderFor(QCoreApplication::applicationDirPath());
}

QString programDataFolder() {
    // The generic data home rather than AppDataLocation, which would add the organisation and the
    // program name twice over (QM764/QM764) and follow whatever name a test program runs under.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSlash(QDir::fromNativeSeparators(home)) + "QM764/";
}

}  // namespace qm764::win

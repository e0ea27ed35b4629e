#include "platform/win/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace qm764::win {

QString failureReason(const QString& qtReason, int savedErrno) {
    if (savedErrno != 0 && (qtReason.isEmpty() || qtReason == QLatin1String("Unknown error")))
        return qt_error_string(savedErrno);
    return qtReason;
}

QString fileErrorText(const char* verb, const QString& fileName, const QString& reason) {
    return QStringLiteral("Cannot %1 file \"%2\". %3")
        .arg(QLatin1String(verb), QDir::toNativeSeparators(fileName), reason);
}

bool isReplaceableFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return !info.exists() || info.isFile();
}

QString writeWholeFile(const QString& fileName, std::initializer_list<QByteArrayView> parts) {
    if (!isReplaceableFile(fileName))
        return fileErrorText("create", fileName, QLatin1String(kNotARegularFile));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fileErrorText("create", fileName, failureReason(file.errorString(), errno));
    errno = 0;
    bool ok = true;
    for (QByteArrayView part : parts) {
        if (file.write(part.data(), part.size()) != part.size()) {
            ok = false;
            break;
        }
    }
    // The last bytes are still in the buffer: a full disk shows only here, and commit() may not say so.
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;
    // On quota and network filesystems a full disk may show only when the data goes to the disk, and
    // commit() ignores a failed sync.
    ok = ok && ::fsync(file.handle()) == 0;
    if (!ok) {
        const QString reason = failureReason(file.errorString(), errno);
        file.cancelWriting();
        return fileErrorText("write", fileName, reason);
    }
    if (!file.commit()) return fileErrorText("write", fileName, failureReason(file.errorString(), errno));
    return {};
}

}  // namespace qm764::win

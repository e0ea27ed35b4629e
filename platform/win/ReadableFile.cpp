#include "platform/win/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm764::win {

namespace {

// What a name that is no regular file is instead; empty for a regular file.
QString whatElse(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode)) return QStringLiteral("It is a named pipe, not a file.");
    if (S_ISSOCK(mode)) return QStringLiteral("It is a socket, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device, not a file.");
    return QStringLiteral("It is not a regular file.");
}

ReadOpen fail(ReadOpen how, const QString& why, QString* reason) {
    if (reason) *reason = why;
    return how;
}

}  // namespace

ReadOpen openForReading(QFile& file, QString* reason) {
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat info {};
    // Looked at before it is opened: even opening some devices does something.
    if (::stat(path.constData(), &info) == 0) {
        if (const QString other = whatElse(info.st_mode); !other.isEmpty())
            return fail(ReadOpen::NotAFile, other, reason);
    }
    // Without waiting, should the name have become a pipe since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(ReadOpen::Failed, qt_error_string(errno), reason);
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(ReadOpen::Failed, qt_error_string(error), reason);
    }
    if (const QString other = whatElse(info.st_mode); !other.isEmpty()) {
        ::close(fd);
        return fail(ReadOpen::NotAFile, other, reason);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(ReadOpen::Failed, file.errorString(), reason);
    }
    return ReadOpen::Opened;
}

}  // namespace qm764::win

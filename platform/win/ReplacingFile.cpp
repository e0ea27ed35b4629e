#include "platform/win/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>

#include "platform/win/WholeFile.h"

namespace qm764::win {

namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
constexpr int kMaxAttempts = 16;

QString& recordFolder() {
    static QString folder;
    return folder;
}

bool namedOnly = false;

QByteArray randomTag() {
    return QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
}

// Short whatever the target's name, so a target of the longest name the folder takes still has one.
constexpr QByteArrayView kTemporaryPrefix(".qm764-");
constexpr QByteArrayView kTemporarySuffix(".tmp");

QByteArray temporaryName() {
    return kTemporaryPrefix.toByteArray() + randomTag() + kTemporarySuffix.toByteArray();
}

bool isTemporaryName(QByteArrayView name) {
    return name.size() == kTemporaryPrefix.size() + 8 + kTemporarySuffix.size() &&
           name.startsWith(kTemporaryPrefix) && name.endsWith(kTemporarySuffix);
}

// A record naming the temporary file at path, made before the file; empty when none is kept.
QString writeRecord(const QByteArray& path) {
    const QString folder = recordFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const QString name = QDir(folder).filePath(QString::fromLatin1(randomTag() + randomTag()));
        QFile record(name);
        if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (record.exists()) continue;
            return {};
        }
        if (record.write(path) == path.size() && record.flush()) return name;
        record.remove();
        return {};
    }
    return {};
}

// Removes the temporary file a record names unless a writer holds it; false when one does.
bool removeUnheld(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // Never anything but a temporary file of ours, whatever a record holds.
    if (slash < 0 || path.contains('\0') || !isTemporaryName(QByteArrayView(path).sliced(slash + 1)))
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // gone already, or out of reach
    bool gone = true;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            gone = false;  // another copy of the program is writing it now
        } else {
            struct stat named {};
            if (::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino)
                ::unlink(path.constData());
        }
    }
    ::close(fd);
    return gone;
}

// In a sticky folder (/tmp) only the file's owner or the folder's may put another file in its place.
bool stickyKeepsOut(int folder, const struct stat& file) {
    struct stat st {};
    return ::fstat(folder, &st) == 0 && (st.st_mode & S_ISVTX) != 0 && file.st_uid != ::geteuid() &&
           st.st_uid != ::geteuid();
}

// Gives the new file the old one's owner, group and mode; false when the user may not (another
// user's file, a group the user is not in: only root gives those). An owner the new file has already
// is not asked for: a filesystem that keeps no owners of its own (FAT) refuses any change of owner.
bool keepOwnerAndMode(int fd, const struct stat& was) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) && ::fchown(fd, was.st_uid, was.st_gid) != 0)
        return false;
    return ::fchmod(fd, was.st_mode & 07777) == 0;
}

// Brings the folder's new entry onto the disk as well: without it, a power cut may leave the old file
// under the name, or no file at all, after a save that was reported done. A folder the user may not
// read cannot be synced; its entry reaches the disk with the next sync of the filesystem.
void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void keepUnfinishedFileRecordsIn(const QString& folder) {
    recordFolder() = folder;
}

void removeUnfinishedFiles(const QString& folder) {
    if (folder.isEmpty()) return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        QFile record(entry.filePath());
        // A record holds one path; anything larger is none of ours.
        if (entry.size() > 8192 || !record.open(QIODevice::ReadOnly)) continue;
        const QByteArray path = record.readAll();
        record.close();
        if (removeUnheld(path)) record.remove();
    }
}

void useNamedTemporaryFiles(bool named) {
    namedOnly = named;
}

bool ReplacingFile::fail(const QString& reason) {
    closeAll();
    error_ = reason;
    return false;
}

bool ReplacingFile::failWith(int error) {
    return fail(qt_error_string(error));
}

bool ReplacingFile::openFolder(const QString& fileName) {
    QByteArray path = QFile::encodeName(fileName);
    if (!path.startsWith('/')) path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    // Link by link as the system follows them: a relative link is taken from the folder it lies in as
    // the system reaches that folder, so "x/../f" through a linked folder x names the file the system
    // opens, which cleaning the path as text would not.
    for (int depth = 0;; ++depth) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
        const QByteArray name = path.mid(slash + 1);
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return failWith(errno);
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(fd, name.constData(), target, sizeof target);
        if (n < 0 || std::size_t(n) == sizeof target) {
            // No link (or nothing yet): this is the file to write.
            folder_ = fd;
            folderPath_ = folder;
            name_ = name;
            return true;
        }
        ::close(fd);
        if (depth == kMaxLinks) return failWith(ELOOP);
        const QByteArray link(target, n);
        path = link.startsWith('/') ? link : folder + '/' + link;
    }
}

bool ReplacingFile::openTarget(int flags) {
    // Without blocking: a name swapped for a pipe meanwhile is refused below, not waited on.
    fd_ = ::openat(folder_, name_.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | flags, 0666);
    if (fd_ < 0) return failWith(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return fail(QLatin1String(kNotARegularFile));
    inPlace_ = true;
    return true;
}

// 0, or the system's reason why no temporary file could be made.
int ReplacingFile::openTemporary() {
    // Until it has the old file's owner and mode, no one else may read it; a new file has what any
    // new file of the user's has.
    const mode_t mode = targetExisted_ ? 0600 : 0666;
    if (!namedOnly) {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) return 0;
        // Only a filesystem without unnamed files (NFS, FAT) leads on to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        tempName_ = temporaryName();
        record_ = writeRecord(folderPath_ + '/' + tempName_);
        fd_ = ::openat(folder_, tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode);
        if (fd_ >= 0) {
            // Held while it is written: a start of another copy of the program leaves it alone.
            ::flock(fd_, LOCK_EX);
            return 0;
        }
        const int error = errno;
        tempName_.clear();
        if (!record_.isEmpty()) QFile::remove(record_);
        record_.clear();
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

bool ReplacingFile::open(const QString& fileName) {
    cancel();
    error_.clear();
    if (!isReplaceableFile(fileName)) return fail(QLatin1String(kNotARegularFile));
    if (!openFolder(fileName)) return false;
    struct stat st {};
    targetExisted_ = ::fstatat(folder_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!targetExisted_ && errno != ENOENT) return failWith(errno);
    if (targetExisted_) {
        if (!S_ISREG(st.st_mode)) return fail(QLatin1String(kNotARegularFile));
        // A file the user made read-only stays as it is, as a plain save would leave it.
        if (::faccessat(folder_, name_.constData(), W_OK, AT_EACCESS) != 0) return failWith(errno);
        // Every name of the file sees the new content, and its owner stays.
        if (st.st_nlink > 1 || stickyKeepsOut(folder_, st)) return openTarget(O_TRUNC);
    }
    const int error = openTemporary();
    if (error == 0) {
        if (!targetExisted_ || keepOwnerAndMode(fd_, st)) return true;
        // A new file would take the file from its owner or its group: the file itself is written.
        dropTemporary();
        return openTarget(O_TRUNC);
    }
    // A folder the user may not write: the file, which the user may write, is written in place.
    if (targetExisted_ && (error == EACCES || error == EPERM)) return openTarget(O_TRUNC);
    return failWith(error);
}

bool ReplacingFile::openInPlace(const QString& fileName) {
    cancel();
    error_.clear();
    if (!isReplaceableFile(fileName)) return fail(QLatin1String(kNotARegularFile));
    return openFolder(fileName) && openTarget(O_CREAT | O_TRUNC);
}

bool ReplacingFile::write(QByteArrayView bytes) {
    if (fd_ < 0) {
        error_ = qt_error_string(EBADF);
        return false;
    }
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, next, std::size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write the disk cuts short returns what fitted; the next one says why.
            error_ = qt_error_string(n < 0 ? errno : ENOSPC);
            return false;
        }
        next += n;
        left -= n;
    }
    return true;
}

// 0, or the system's reason why the unnamed file could not be given name.
int ReplacingFile::linkUnnamed(const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    if (::linkat(AT_FDCWD, self.constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    // Without /proc: allowed to a program with CAP_DAC_READ_SEARCH only.
    return ::linkat(fd_, "", folder_, name.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// 0, or the system's reason why the new file could not take the target's place.
int ReplacingFile::replaceTarget() {
    if (tempName_.isEmpty()) {
        // A name no one has yet is given at once; an existing file is replaced in one step only by a
        // rename, so the unnamed file first gets a short name of its own.
        if (!targetExisted_) {
            const int error = linkUnnamed(name_);
            if (error != EEXIST) return error;
        }
        for (int attempt = 0; tempName_.isEmpty(); ++attempt) {
            if (attempt == kMaxAttempts) return EEXIST;
            const QByteArray name = temporaryName();
            const int error = linkUnnamed(name);
            if (error == 0)
                tempName_ = name;
            else if (error != EEXIST)
                return error;
        }
    }
    if (::renameat(folder_, tempName_.constData(), folder_, name_.constData()) != 0) return errno;
    tempName_.clear();
    return 0;
}

bool ReplacingFile::commit() {
    if (fd_ < 0) return failWith(EBADF);
    // On quota and network filesystems a full disk may show only when the data goes to the disk.
    if (::fsync(fd_) != 0) return failWith(errno);
    if (!inPlace_) {
        if (const int error = replaceTarget(); error != 0) return failWith(error);
        syncFolder(folder_);
    }
    closeAll();
    return true;
}

void ReplacingFile::cancel() {
    closeAll();
}

void ReplacingFile::dropTemporary() {
    // Removed while still held, so no start of the program takes it for a leftover meanwhile.
    if (!tempName_.isEmpty()) ::unlinkat(folder_, tempName_.constData(), 0);
    if (!record_.isEmpty()) QFile::remove(record_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    tempName_.clear();
    record_.clear();
}

void ReplacingFile::closeAll() {
    dropTemporary();
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
    inPlace_ = false;
    targetExisted_ = false;
}

}  // namespace qm764::win

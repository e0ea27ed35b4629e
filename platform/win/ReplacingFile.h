// A new content for a file the user has, written so that a failure or a killed program costs nothing:
// the bytes go into an unnamed file in the target's folder, which takes the target's place only once
// every byte is on the disk. Unnamed, it adds nothing to the name (any name the filesystem takes
// saves) and leaves nothing behind when the program is killed. It gets the target's owner, group and
// mode. Where a new file in the target's place would lose what the user has, the target itself is
// written, as a plain save would: a file with more than one name, another user's file or one of a
// group the user is not in (a new file could not have them back), a folder the user may not write.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qm764::win {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { cancel(); }

    // Begins the new content of fileName. Through links, the file the last link names is the one
    // written, made there when it does not exist yet. False when no file can be written: a folder that
    // is missing or refuses, a file the user made read-only, a name that is no regular file (a named
    // pipe would hold the open until something reads it); errorString() says why.
    bool open(const QString& fileName);
    // Writes fileName itself, made or emptied at once: a log that is never read back.
    bool openInPlace(const QString& fileName);
    bool isOpen() const { return fd_ >= 0; }
    // The target itself is written: a failure leaves it as far as it was written.
    bool writesInPlace() const { return inPlace_; }

    // Hands all the bytes to the operating system at once. False when a write fails (a full disk).
    bool write(QByteArrayView bytes);
    // Brings the content onto the disk and into the target's place. False when that fails: unless it
    // was written in place, the target then stays as it was. The file is closed either way.
    bool commit();
    // Closes without committing: the new content goes and the target stays as it was (written in
    // place, it keeps what was written).
    void cancel();

    // Why the last open, write or commit failed, in the system's words.
    QString errorString() const { return error_; }

private:
    bool fail(const QString& reason);
    bool failWith(int error);
    bool openFolder(const QString& fileName);
    bool openTarget(int flags);
    int openTemporary();
    int linkUnnamed(const QByteArray& name);
    int replaceTarget();
    void dropTemporary();
    void closeAll();

    int folder_ = -1;        // the target's folder (O_PATH): every name below is taken in it
    int fd_ = -1;            // what is written
    QByteArray folderPath_;  // absolute, for the record of a named temporary file
    QByteArray name_;        // the target's own name in its folder
    QByteArray tempName_;    // a temporary file's name in the folder; empty while it is unnamed
    QString record_;         // the record kept while a named temporary file exists
    bool targetExisted_ = false;
    bool inPlace_ = false;
    QString error_;
};

// While a named temporary file exists (a filesystem without unnamed files), a record of it is kept
// in folder, so that the next start of the program removes it if the program was killed meanwhile.
// Empty: no records are kept.
void keepUnfinishedFileRecordsIn(const QString& folder);
// Removes the temporary files that the records in folder name and that no writer holds any longer
// (one that another copy of the program is writing stays), and their records.
void removeUnfinishedFiles(const QString& folder);
// For tests: every temporary file is named, as on a filesystem without unnamed files.
void useNamedTemporaryFiles(bool named);

}  // namespace qm764::win

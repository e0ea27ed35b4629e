// Whole-file writes that replace a file only once the new content is safely on disk. QSaveFile alone
// is not enough: its commit() has reported success after its last flush failed (a full disk), and
// renamed a short file over the user's. Every whole-file writer goes through writeWholeFile.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace qm764::win {

// Writes the parts one after another as the new content of fileName. The old file, if any, stays as
// it was unless every byte was written and flushed. Returns an empty text on success, otherwise the
// plain-text sentence the user is shown: "Cannot create file ..." or "Cannot write file ...", with
// the file's name and the system's reason.
QString writeWholeFile(const QString& fileName, std::initializer_list<QByteArrayView> parts);

// Whether a write may put a new file in fileName's place: there is none yet, or it is a regular file
// (also through a link). A device, a pipe or a folder is never replaced: as root, a rename over
// /dev/full would take the device away.
bool isReplaceableFile(const QString& fileName);
inline constexpr char kNotARegularFile[] = "It is not a regular file.";

// The system's reason for the last failure of a Qt file: its own text, or errno's (saved right after
// the failing call) when Qt has none; a failed flush or a write the disk cut short leaves it as
// "Unknown error".
QString failureReason(const QString& qtReason, int savedErrno);

// The sentence of a failed open or write for the user, naming the file and the reason.
QString fileErrorText(const char* verb, const QString& fileName, const QString& reason);

}  // namespace qm764::win

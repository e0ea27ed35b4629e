// Whole-file writes that replace a file only once the new content is safely on disk. QSaveFile is not
// used: its commit() has reported success after its last flush failed (a full disk) and renamed a
// short file over the user's, and it refuses a long name over an existing file, a writable file in a
// folder the user may not write, and splits a file's hard links. Every whole-file writer goes through
// writeWholeFile.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace qm764::win {

// Writes the parts one after another as the new content of fileName, through a ReplacingFile: an old
// file stays as it was unless every byte reached the disk (or it is one written in place). Returns an
// empty text on success, otherwise the plain-text sentence the user is shown: "Cannot create file ..."
// or "Cannot write file ...", with the file's name and the system's reason.
QString writeWholeFile(const QString& fileName, std::initializer_list<QByteArrayView> parts);

// Whether a write may put a new file in fileName's place: there is none yet, or it is a regular file
// (also through a link). A device, a pipe or a folder is never replaced: as root, a rename over
// /dev/full would take the device away.
bool isReplaceableFile(const QString& fileName);
inline constexpr char kNotARegularFile[] = "It is not a regular file.";

// The sentence of a failed open or write for the user, naming the file and the reason.
QString fileErrorText(const char* verb, const QString& fileName, const QString& reason);

}  // namespace qm764::win

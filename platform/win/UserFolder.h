// Where the user's files go: <Documents>/QM764/, else <Documents>/ when that folder cannot be made,
// else empty, in which case callers use the program's folder. Paths use '/' and end with one.
#pragma once

#include <QString>

namespace qm764::win {

// The user's documents folder as the desktop reports it now; empty when there is none.
QString documentsFolder();

// The user folder for a given documents folder (empty documents: empty result).
QString userFolderFor(const QString& documents);

// The folder a file or folder name is appended to: the user folder, or the program's folder.
QString userOrProgramFolder(const QString& userFolder, const QString& programFolder);

// The program's folder with a trailing '/'.
QString programFolder();

}  // namespace qm764::win

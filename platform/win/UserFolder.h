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

// Where what the program only reads lies (the help page), for a program file in programDir: beside the
// program in a build tree, where the page is copied next to it; otherwise the installed data folder
// <prefix>/share/qm764/ (programDir being <prefix>/bin). Ends in '/'.
QString readOnlyFolderFor(const QString& programDir);

// readOnlyFolderFor the folder of the running program file.
QString programFolder();

// Where the program writes what it keeps beside itself (the chart template, the LEQ log): the user's
// data folder <XDG data home>/QM764/, since an installed program's folder is read-only for its users.
// Ends in '/'; the folder is not made here.
QString programDataFolder();

}  // namespace qm764::win

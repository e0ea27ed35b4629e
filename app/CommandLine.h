// The program's command line: qm764 [--simulate | --link CONNECTION | --link=CONNECTION] [FILE...].
// The link options choose the meter (vdlnk::chooseConnection reads them); every other argument names
// a file to open.
#pragma once

#include <QStringList>

namespace qm764::app {

// The files among the arguments (the program's name first), in their order. An argument starting with
// '-' is an option (--link takes the next one with it) unless it follows "--".
QStringList fileArguments(const QStringList& arguments);

}  // namespace qm764::app

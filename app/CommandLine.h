// The program's command line, read before any window is made:
//   qm764 [--simulate | --link CONNECTION] [FILE...]    qm764 --help    qm764 --version
// Qt's own options (-platform, -style, ...) pass through to the application object.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qm764::vdlnk {
class Link;
}

namespace qm764::app {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Help and Version: the text for standard output. Error: the message with the usage line, for standard
    // error.
    QString text;
    // The meter link chosen by --simulate, --link X or --link=X (the last one wins); none when not given.
    std::optional<QString> link;
    // The files to open, in their order (after "--" every argument is a file).
    QStringList files;
};

// The exit status of a command line that cannot be run.
inline constexpr int kUsageError = 2;

// Reads the arguments (the program's name first). Needs the application object for the program's name
// and version (QCoreApplication is enough: nothing here opens a display).
CommandLine parseCommandLine(const QStringList& arguments);

// The meter link the program runs with: the command line's (parseCommandLine has checked it), else
// QM764_LINK's, else the real meter. A QM764_LINK that no backend takes is said on standard error and
// gives a link without a meter, which tells the window why.
std::unique_ptr<vdlnk::Link> createMeterLink(const CommandLine& line);

}  // namespace qm764::app

// qm764: the desktop companion program of the QM764 sound level meter.
//   qm764 [--simulate | --link hid|hid:VVVV:PPPP|sim|tcp:HOST:PORT] [FILE...]
//   qm764 --help | --version
// Each FILE opens as File > Open opens it: .rec as a data-set collection, .ghf as a chart, .txt and
// .csv as a table.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "app/Artwork.h"
#include "app/CommandLine.h"
#include "app/Messages.h"
#include "app/Startup.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

namespace {

// The command line is read under a plain QCoreApplication, so --help, --version and a wrong option
// answer on a terminal without a display and never show a window.
app::CommandLine readCommandLine(int& argc, char** argv) {
    const QCoreApplication console(argc, argv);
    app::nameTheProgram(QM764_VERSION);
    return app::parseCommandLine(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = readCommandLine(argc, argv);
    switch (line.action) {
        case app::CommandLine::Action::Help:
        case app::CommandLine::Action::Version:
            std::fputs(line.text.toLocal8Bit().constData(), stdout);
            return 0;
        case app::CommandLine::Action::Error:
            std::fputs(line.text.toLocal8Bit().constData(), stderr);
            return app::kUsageError;
        case app::CommandLine::Action::Run:
            break;
    }

    QApplication app(argc, argv);
    app::nameTheProgram(QM764_VERSION);
    QApplication::setWindowIcon(app::programIcon());
    try {
        vdlnk::installLink(app::createMeterLink(line));

        const std::unique_ptr<TfrmMain> frmMain = app::startMainWindow();
        for (const QString& file : line.files) frmMain->OpenFile(file);
        return QApplication::exec();
    } catch (const std::exception& e) {
        app::ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

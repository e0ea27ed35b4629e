// qm764: the desktop companion program of the QM764 sound level meter.
//   qm764 [--simulate | --link hid|hid:VVVV:PPPP|sim|tcp:HOST:PORT] [FILE...]
// Each FILE opens as File > Open opens it: .rec as a data-set collection, .ghf as a chart, .txt and
// .csv as a table.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "app/Artwork.h"
#include "app/CommandLine.h"
#include "app/Messages.h"
#include "app/NoLink.h"
#include "app/Startup.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("QM764");
    QCoreApplication::setApplicationName("QM764");
    QApplication::setWindowIcon(app::programIcon());
    try {
        const std::string connection = vdlnk::chooseConnection(argc, argv);
        std::string error;
        auto link = vdlnk::createLink(connection, &error);
        if (!link) {
            std::fprintf(stderr, "qm764: %s; running without a meter\n", error.c_str());
            link = std::make_unique<app::UnavailableLink>();
        }
        vdlnk::installLink(std::move(link));

        const std::unique_ptr<TfrmMain> frmMain = app::startMainWindow();
        for (const QString& file : app::fileArguments(QCoreApplication::arguments())) frmMain->OpenFile(file);
        return QApplication::exec();
    } catch (const std::exception& e) {
        app::ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

// qm764: the desktop companion program of the QM764 sound level meter.
//   qm764 [--simulate | --link hid|hid:VVVV:PPPP|sim|tcp:HOST:PORT] [--open-chart FILE.ghf]
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "app/Artwork.h"
#include "app/Messages.h"
#include "app/NoLink.h"
#include "app/Startup.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/UGraph.h"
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
        // A chart file given on the command line opens in a graph window.
        const QStringList args = QCoreApplication::arguments();
        if (const qsizetype at = args.indexOf("--open-chart"); at > 0 && at + 1 < args.size()) {
            try {
                TfrmGraph::OpenChartFile(*frmMain, args.at(at + 1));
            } catch (const app::ChartFileError& e) {
                app::ShowError(frmMain.get(), QString::fromStdString(e.what()));
            }
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "QM764", QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

// qm764-screenshot OUTPUT.png [--simulate | --link X] [--wait MS] [--about ABOUT.png]: starts the main
// window like the program does, lets it run for a while (3 s by default) and saves a picture of it for
// the README; --about also saves one of the About box.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/NoLink.h"
#include "app/UMain.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("QM764");
    QCoreApplication::setApplicationName("QM764");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qm764-screenshot OUTPUT.png [--simulate | --link X] [--wait MS]\n");
        return 2;
    }
    const int wait = args.contains("--wait") ? args.value(args.indexOf("--wait") + 1).toInt() : 3000;
    auto link = vdlnk::createLink(vdlnk::chooseConnection(argc, argv));
    if (!link) link = std::make_unique<app::UnavailableLink>();
    vdlnk::installLink(std::move(link));

    TMainEnvironment environment;
    environment.settingsFile = QDir::temp().filePath("qm764-screenshot.conf");  // leave the user's alone
    TfrmMain window(environment);
    window.resize(900, 600);
    window.show();
    QTimer::singleShot(wait, &app, [&] {
        bool saved = window.grab().save(args.at(1));
        if (args.contains("--about")) {
            auto* about = new TfrmAbout(&window);
            saved = about->grab().save(args.value(args.indexOf("--about") + 1)) && saved;
            delete about;
        }
        if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return QApplication::exec();
}

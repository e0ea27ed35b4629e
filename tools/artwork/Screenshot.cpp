// qm764-screenshot OUTPUT.png [--simulate | --link X] [--wait MS] [--about ABOUT.png] [--minimise-panel]
// [--screen] [--datalogger | --realtime | --leq [SECONDS] | --table FILE]: starts the main window like the
// program does (maximised: run it under a window manager), lets it run for a while (3 s by default) and
// saves a picture of it for the README, every picture in the same (British English) locale; --about
// also saves one of the About box. --minimise-panel minimises the control panel first; --screen takes the
// picture from the screen, window manager's frame included, instead of letting the window draw itself.
// --datalogger then runs Data Logger > Load Data and pictures the DataLogger window instead, with the
// meter's sets listed and the first one drawn. --realtime instead runs Real Time > Run once the meter
// answers (2000 samples at the interval the settings hold, 0.5 s at first) and pictures the Real-Time
// Graph after the wait (40 s by default), while it records. --leq opens the LEQ window instead, starts a
// one-minute measurement and pictures the window once it has run for SECONDS (12 by default). --table
// opens the text table FILE from Documents/QM764 of a temporary home (titled as /home/ann), turns it
// into a graph and pictures the two side by side.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/NoLink.h"
#include "app/ULEQ.h"
#include "app/UMain.h"
#include "app/USetupRealTime.h"
#include "app/files/StringGridModel.h"
#include "app/graph/UGraph.h"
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
    const bool realTime = args.contains("--realtime");
    const int wait =
        args.contains("--wait") ? args.value(args.indexOf("--wait") + 1).toInt() : (realTime ? 40000 : 3000);
    auto link = vdlnk::createLink(vdlnk::chooseConnection(argc, argv));
    if (!link) link = std::make_unique<app::UnavailableLink>();
    vdlnk::installLink(std::move(link));

    TMainEnvironment environment;
    environment.settingsFile = QDir::temp().filePath("qm764-screenshot.conf");  // leave the user's alone
    QTemporaryDir documents;
    // A home of the picture's own, for files a picture shows as the user's.
    QTemporaryDir userFolder(QDir::temp().filePath("home-XXXXXX"));
    if (args.contains("--table"))
        environment.documentsFolder = [&userFolder] { return userFolder.filePath("Documents"); };
    // Every picture in one locale, the graph window's own included.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The measurement's log goes to the data folder, the download keeps its image under the documents
    // folder: neither is the user's.
    if (args.contains("--leq")) environment.programDataFolder = documents.path();
    if (args.contains("--datalogger"))
        environment.documentsFolder = [&documents] { return documents.path(); };
    const bool mainWindow =
        !realTime && !args.contains("--leq") && !args.contains("--table") && !args.contains("--datalogger");
    TfrmMain window(environment);
    if (mainWindow) {
        // As the program starts: maximised, which a window manager does after the window is shown.
        window.showMaximized();
    } else {
        // The Real-Time Graph takes its place from the window's size when the window is first shown.
        window.resize(QSize(1100, 720));
        window.show();
    }
    if (args.contains("--minimise-panel") && window.State.PanelWindow)
        window.State.PanelWindow->SpeedButton1Click();
    // Takes the picture of one child window's frame and ends the program.
    auto shoot = [&](QWidget* frame) {
        const QPoint at = frame->mapToGlobal(QPoint());
        const QPixmap shot =
            args.contains("--screen")
                ? frame->screen()->grabWindow(0, at.x(), at.y(), frame->width(), frame->height())
                : frame->grab();
        const bool saved = shot.save(args.at(1));
        if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        QCoreApplication::exit(saved ? 0 : 1);
    };
    if (args.contains("--leq")) {
        window.resize(1100, 720);
        const int seconds = args.value(args.indexOf("--leq") + 1).toInt();
        const int run = (seconds > 0 ? seconds : 12) * 1000;
        QTimer::singleShot(wait, &app, [&, run] {
            window.LEQ1Click();
            TfrmLEQ* leq = window.LEQWindow;
            leq->cmbTimeSelect->setCurrentIndex(1);  // 1 minute
            leq->btnLEQClick();
            QTimer::singleShot(run, &app, [&, leq] {
                if (leq->grid().dataRowCount() < 1) {
                    std::fprintf(stderr, "the measurement completed no second\n");
                    QCoreApplication::exit(1);
                    return;
                }
                shoot(leq->frameWindow());
            });
        });
        return QApplication::exec();
    }
    if (args.contains("--table")) {
        // A text table beside the graph made from it, the pair filling the client area, wide enough
        // for every field of the graph window. The file is opened from the user's folder, as a user
        // would open it (the windows' titles show where it lies), in a home of the picture's own.
        window.resize(1280, 781);
        const QString source = args.value(args.indexOf("--table") + 1);
        const QString file = userFolder.filePath("Documents/QM764/" + QFileInfo(source).fileName());
        if (!QDir().mkpath(QFileInfo(file).path()) || !QFile::copy(source, file)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(source), qPrintable(file));
            return 1;
        }
        QTimer::singleShot(wait, &app, [&, file] {
            if (TfrmGraph* realTimeGraph = window.State.RealTimeGraph) realTimeGraph->frameWindow()->close();
            if (window.State.PanelWindow) window.State.PanelWindow->SpeedButton1Click();
            window.OpenFile(file);
            QMdiSubWindow* table = window.ClientArea->currentSubWindow();
            window.btnOutputToGraphClick();
            QMdiSubWindow* graph = window.ClientArea->currentSubWindow();
            if (!table || !graph || table == graph) {
                std::fprintf(stderr, "no table or no graph from %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            // The titles name the file where it lies; the temporary home stands for a user's, under
            // one name for every retake (as the graph window's picture has it).
            for (QMdiSubWindow* frame : {table, graph}) {
                QWidget* child = frame->widget();
                child->setWindowTitle(child->windowTitle().replace(userFolder.path(), "/home/ann"));
            }
            const QSize area = window.ClientArea->size();
            table->setGeometry(0, 0, 420, area.height());
            graph->setGeometry(420, 0, area.width() - 420, area.height());
            QTimer::singleShot(500, &app, [&] { shoot(static_cast<QWidget*>(window.ClientArea)); });
        });
        return QApplication::exec();
    }
    if (args.contains("--datalogger")) {
        window.resize(1100, 720);
        QTimer::singleShot(wait, &app, [&] {
            window.LoadData1Click();
            TfrmGraph* logger = window.State.DataLoggerGraph;
            if (!logger || logger->Grid2->rowCount() < 1) {
                std::fprintf(stderr, "no data sets were downloaded\n");
                QCoreApplication::exit(1);
                return;
            }
            // Drawn and painted before the picture is taken.
            QTimer::singleShot(500, &app, [&, logger] { shoot(logger->frameWindow()); });
        });
        return QApplication::exec();
    }
    if (realTime) {
        // The meter answers within a second or two of the start.
        QTimer::singleShot(2000, &app, [&] {
            if (!window.Meter.Connected || !window.State.RealTimeGraph) {
                std::fprintf(stderr, "no meter to record from\n");
                QCoreApplication::exit(1);
                return;
            }
            // Start in the set-up dialog, as it opens: 2000 samples.
            QTimer::singleShot(0, &app, [] {
                if (auto* setup = qobject_cast<TfrmSetupRealTime*>(QApplication::activeModalWidget()))
                    setup->btnOpenSingleSet->click();
            });
            window.btnRunClick();
            QTimer::singleShot(wait, &app, [&] {
                TfrmGraph* graph = window.State.RealTimeGraph;
                if (!graph || !window.State.RealTimeRunning) {
                    std::fprintf(stderr, "the recording did not run\n");
                    QCoreApplication::exit(1);
                    return;
                }
                shoot(graph->frameWindow());
            });
        });
        return QApplication::exec();
    }
    QTimer::singleShot(wait, &app, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap picture =
            args.contains("--screen")
                ? window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                : window.grab();
        bool saved = picture.save(args.at(1));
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

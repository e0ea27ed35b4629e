// qm764-graph-screenshot OUTPUT.png [--data-sets | --running-leq]: a graph window for the README. It
// records ten minutes of a quiet office with a few events into a chart file, opens that file in a
// graph window as the program does, places the cursors around the loudest event and saves a picture
// of the window. --data-sets also shows the data logger's list of data sets, with made-up rows.
// --running-leq pictures the "LEQ" window that CAL Leq opens from it instead, with a cross and two
// texts placed by clicking as a user does.
#include <qcustomplot.h>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/NoLink.h"
#include "app/UMain.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/UAnnoEdit.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

namespace {

constexpr int kPoints = 600;  // ten minutes, one sample a second

// A quiet office: a murmur around 46 dB, speech, a door and a passing lorry.
std::vector<float> officeLevels() {
    std::mt19937 random(764);
    std::normal_distribution<double> noise(0.0, 1.3);
    std::vector<float> levels;
    double murmur = 46.0;
    for (int i = 0; i < kPoints; ++i) {
        murmur += 0.05 * (46.0 - murmur) + noise(random) * 0.6;
        double level = murmur + noise(random) * 0.8;
        if (i >= 90 && i < 170) level = std::max(level, 58.0 + 6.0 * std::sin(i * 0.9) + noise(random) * 2.5);
        if (i == 240) level = 86.4;
        if (i == 241) level = 71.0;
        if (i >= 360 && i < 470) {
            const double t = (i - 415) / 30.0;
            level = std::max(level, 49.0 + 27.0 * std::exp(-t * t) + noise(random));
        }
        levels.push_back(float(std::round(level * 10.0) / 10.0));
    }
    return levels;
}

QString writeChartFile(const QString& folder) {
    PESGraph chart;
    const double start = win::encodeDateTime(QDate(2026, 12, 13), QTime(14, 3, 0));
    const double second = 1.0 / 86400.0;
    app::InitChart(chart, 1, kPoints, start, start + (kPoints - 1) * second, app::kLevelMin, app::kLevelMax,
                   folder);
    const std::vector<float> levels = officeLevels();
    for (int i = 0; i < kPoints; ++i) {
        chart.setXDataII(0, i, start + i * second);
        chart.setYData(0, i, levels[std::size_t(i)]);
    }
    const QString file = QDir(folder).filePath("office.ghf");
    app::StoreChartFile(chart, file);
    return file;
}

// A click with a drawing tool that lands its mark on (time, level); a text tool's dialog gets the text.
void placeMark(TfrmMain& main, TfrmGraph& window, int tool, double time, double level, const QString& text) {
    main.State.Graph.ToolMode = tool;
    int x = 0, y = 0;
    window.PESGraph1->convertPoint(1, x, y, time, level);
    const QPoint offset = tool == tmCross ? QPoint(15, 15) : QPoint(1, 7);
    QCustomPlot* plot = window.PESGraph1->plot();
    const QPoint local = QPoint(x, y) - offset - plot->pos();
    if (tool == tmText) {
        QTimer::singleShot(0, [text] {
            if (auto* dialog = qobject_cast<TfrmAnnoEdit*>(QApplication::activeModalWidget())) {
                dialog->Edit1->setText(text);
                dialog->BitBtn1->click();
            }
        });
    }
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, local, plot->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    }
    main.State.Graph.ToolMode = tmNormal;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("QM764");
    QCoreApplication::setApplicationName("QM764");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qm764-graph-screenshot OUTPUT.png\n");
        return 2;
    }
    vdlnk::installLink(std::make_unique<app::UnavailableLink>());
    QTemporaryDir folder;

    TMainEnvironment environment;
    environment.settingsFile = folder.filePath("qm764.conf");
    environment.programFolder = folder.path();
    environment.programDataFolder = folder.path();
    environment.documentsFolder = [&] { return folder.path(); };
    environment.delay = [](unsigned) {};
    TfrmMain main(environment);
    main.resize(1200, 760);
    main.show();
    main.MainTimer->stop();

    TfrmGraph* window = TfrmGraph::OpenChartFile(main, writeChartFile(folder.path()));
    // Titled where a user's charts lie (the documents folder's QM764, where the save dialog starts), under
    // one home for every retake, as the table's picture has it.
    window->setWindowTitle(
        QDir(folder.path()).filePath("office.ghf").replace(folder.path(), "/home/ann/Documents/QM764"));
    if (args.contains("--data-sets")) {
        const QStringList rows[] = {{"1", "13/12/2026", "14:03:00", "1", "600", "A", "FAST", "30-130"},
                                    {"2", "13/12/2026", "15:20:10", "2", "1800", "A", "SLOW", "30-130"},
                                    {"3", "14/12/2026", "09:00:00", "60", "480", "C", "FAST", "50-100"}};
        window->Grid2->setRowCount(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c) window->Grid2->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        window->Grid2->selectRow(0);
        window->pnlDataSets->show();
        window->setWindowTitle(DataLoggerCaption);
    }
    const bool runningLeq = args.contains("--running-leq");
    if (runningLeq) {
        window->bunCalLEQ->click();
        for (QMdiSubWindow* frame : main.ClientArea->subWindowList())
            if (auto* leq = qobject_cast<TfrmGraph*>(frame->widget()); leq && leq->windowTitle() == "LEQ")
                window = leq;
    }
    window->frameWindow()->move(0, 0);
    main.ClientArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->frameWindow()));

    QTimer::singleShot(500, &app, [&] {
        // Cursors around the lorry, and the pointer resting on its peak.
        window->Slider1->SetValue1(372);
        window->Slider1->SetValue2(458);
        if (runningLeq) {
            const double start = win::encodeDateTime(QDate(2026, 12, 13), QTime(14, 3, 0));
            const double second = 1.0 / 86400.0;
            placeMark(main, *window, tmCross, start + 240 * second, 86.4, {});
            placeMark(main, *window, tmText, start + 246 * second, 88.0, "Door slammed");
            placeMark(main, *window, tmText, start + 425 * second, 80.0, "Lorry passing");
        }
        QCustomPlot* plot = window->PESGraph1->plot();
        int x = 0, y = 0;
        double time = win::encodeDateTime(QDate(2026, 12, 13), QTime(14, 10, 0)), level = 92.0;
        window->PESGraph1->convertPoint(1, x, y, time, level);
        const QPoint local = QPoint(x, y) - plot->pos();
        QMouseEvent move(QEvent::MouseMove, local, plot->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &move);
        QTimer::singleShot(300, &app, [&] {
            const bool saved = window->frameWindow()->grab().save(args.at(1));
            if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    return QApplication::exec();
}

// What opening a long text table costs the user: a file of a million lines (date, time, level, as a
// graph's export writes them) read into a table window with its progress window and messages let
// through, and that table turned into a graph. The peak resident size of the whole process is
// reported beside the times (maxrss_MB); run one benchmark at a time to read it for that one alone.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>

#include "app/UList.h"
#include "app/UMain.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;

namespace {

constexpr int kLines = 1'000'000;
constexpr double Second = 1.0 / 86400.0;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Program {
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> main;
    QString table;

    Program() {
        // Day-first dates and a decimal point: the user's formats the file is written in.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        main = std::make_unique<TfrmMain>(bench::quietEnvironment(dir));
        main->resize(1200, 800);
        main->show();

        table = dir.filePath("million.txt");
        files::TabularTextFile file;
        file.open(table);
        QStringList lines;
        const QLocale locale;
        for (int i = 0; i < kLines; ++i) {
            lines << files::ChartTextLine(46369.5 + i * Second, float(40.0 + (i % 600) / 10.0), files::kTab,
                                          locale);
            if (lines.size() == 10000 || i == kLines - 1) {
                file.writeLine(lines.join(QStringLiteral("\r\n")));
                lines.clear();
            }
        }
        file.close();
    }

    void closeAll() {
        main->ClientArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_OpenTextMillionLines(benchmark::State& state) {
    Program p;
    for (auto _ : state) {
        p.main->OpenFile(p.table);
        // Back in the event loop: the table reaches the screen.
        QCoreApplication::processEvents();
        state.PauseTiming();
        const QMdiSubWindow* frame = p.main->ClientArea->activeSubWindow();
        const auto* list = frame ? qobject_cast<const TfrmList*>(frame->widget()) : nullptr;
        if (!list || list->grid().RowCount() != kLines + 1) {
            state.SkipWithError("the table does not hold every line");
            break;
        }
        p.closeAll();
        state.ResumeTiming();
    }
    state.counters["maxrss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_OpenTextMillionLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TableToGraphMillionRows(benchmark::State& state) {
    Program p;
    p.main->OpenFile(p.table);
    QMdiSubWindow* table = p.main->ClientArea->activeSubWindow();
    for (auto _ : state) {
        p.main->btnOutputToGraphClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        QMdiSubWindow* graph = p.main->ClientArea->activeSubWindow();
        const auto* window = graph ? qobject_cast<const TfrmGraph*>(graph->widget()) : nullptr;
        if (!window || window->PESGraph1->Points() != kLines ||
            window->PESGraph1->XDataII(0, kLines - 1) == 0.0) {
            state.SkipWithError("the graph does not hold every row");
            break;
        }
        graph->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.main->ClientArea->setActiveSubWindow(table);
        state.ResumeTiming();
    }
    state.counters["maxrss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_TableToGraphMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

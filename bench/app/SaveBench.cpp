// What saving a long chart as text costs the user: a million points through the main window's
// export, with its range window answered "All", the progress window, messages let through and every
// line handed to the operating system as it is written; beside it the write-through alone and the
// line texts alone, which tell where the time goes. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>
#include <vector>

#include "app/UMain.h"
#include "app/UScope.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;

namespace {

constexpr double Second = 1.0 / 86400.0;

// OK on the range window as soon as it is up: all points.
void answerAll() {
    QTimer::singleShot(0, [] {
        if (auto* scope = qobject_cast<TfrmScope*>(QApplication::activeModalWidget()))
            scope->BitBtn1->click();
    });
}

constexpr double Start = 46369.5;

// A shown main window with a graph window whose chart is set up for n points a second apart.
struct ChartWindow {
    ChartWindow(const QString& caption, int n) {
        main.resize(1200, 800);
        main.show();
        auto* window = new TfrmGraph(main);
        window->setWindowTitle(caption);
        chart = window->PESGraph1;
        app::InitChart(*chart, 1, n, Start, Start + n * Second, 30.0f, 130.0f, dir.path());
    }
    QTemporaryDir dir;
    TfrmMain main{bench::quietEnvironment(dir)};
    PESGraph* chart = nullptr;
};

void BM_ExportChart1M(benchmark::State& state) {
    // A day and a half of one point a second: the date changes twice on the way.
    constexpr int n = 1'000'000;
    ChartWindow w("Leq", n);
    PESGraph& chart = *w.chart;
    std::vector<double> x(n);
    std::vector<float> y(n);
    for (int k = 0; k < n; ++k) {
        x[std::size_t(k)] = Start + k * Second;
        // The meter's levels come in tenths of a dB.
        y[std::size_t(k)] = float(std::round((55.0 + 20.0 * std::sin(k * 0.003)) * 10.0) / 10.0);
    }
    chart.setXDataBulk(x.data(), n);
    chart.setYDataBulk(y.data(), n);

    const QString fileName = w.dir.filePath("points.txt");
    for (auto _ : state) {
        answerAll();
        w.main.ExportChart(chart, fileName, files::kTab);
    }
    const qint64 bytes = QFile(fileName).size();
    if (bytes == 0) state.SkipWithError("nothing written");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ExportChart1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A recording of a million points stopped after its first thousand: the points never taken are passed
// over, so what they cost is the walk past them.
void BM_ExportUnfilledRecording1M(benchmark::State& state) {
    constexpr int n = 1'000'000;
    constexpr int taken = 1000;
    ChartWindow w("Real-Time Graph", n);
    for (int k = 0; k < taken; ++k) {
        w.chart->setXDataII(0, k, Start + k * Second);
        w.chart->setYData(0, k, 60.0f);
    }

    const QString fileName = w.dir.filePath("recording.txt");
    for (auto _ : state) {
        answerAll();
        w.main.ExportChart(*w.chart, fileName, files::kTab);
    }
    if (QFile(fileName).size() == 0) state.SkipWithError("nothing written");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExportUnfilledRecording1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor under the export: a million lines of its length, each handed to the operating system
// on its own, with no formatting and no window.
void BM_WriteThrough1M(benchmark::State& state) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath("lines.txt");
    const QString line = QStringLiteral("13/12/2026\t12:00:00\t61.3");
    for (auto _ : state) {
        files::TabularTextFile file;
        if (!file.open(fileName)) {
            state.SkipWithError("cannot open");
            break;
        }
        for (int k = 0; k < 1'000'000; ++k) file.writeLine(line);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_WriteThrough1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The line texts alone, the way the export makes them and one at a time.
void BM_ChartLineFormatter(benchmark::State& state) {
    files::ChartLineFormatter formatter(QLocale(), files::kTab);
    QString line;
    double x = 46369.5;
    int k = 0;
    for (auto _ : state) {
        formatter.format(x, float(400 + k % 500) / 10.0f, line);
        benchmark::DoNotOptimize(line.constData());
        x += Second;
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartLineFormatter);

// The line text alone, for the share of formatting in the export.
void BM_ChartTextLine(benchmark::State& state) {
    const QLocale locale;
    double x = 46369.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(files::ChartTextLine(x, 61.3f, files::kTab, locale));
        x += Second;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartTextLine);

}  // namespace

// What the graph window costs the user: filling the statistics and placing the cursors once a chart
// holds its series, one step of a cursor (fields, statistics between the cursors, chart redraw),
// the running-Leq window of CAL Leq, opening a chart file, and setting up a chart from a template saved from
// a long recording. Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cmath>

#include "app/NoLink.h"
#include "app/UMain.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;

namespace {

struct Setup {
    QTemporaryDir dir;
    app::UnavailableLink link;
    std::unique_ptr<TfrmMain> main;
    TfrmGraph* window = nullptr;

    explicit Setup(int points) {
        main = std::make_unique<TfrmMain>(bench::quietEnvironment(dir, &link));
        main->resize(1200, 800);
        main->show();
        main->MainTimer->stop();
        window = new TfrmGraph(*main);
        const double start = 46369.5, second = 1.0 / 86400.0;
        app::InitChart(*window->PESGraph1, 1, points, start, start + points * second, 30.0f, 130.0f,
                       dir.path());
        for (int i = 0; i < points; ++i) {
            window->PESGraph1->setXDataII(0, i, start + i * second);
            window->PESGraph1->setYData(0, i, float(60.0 + 15.0 * std::sin(i * 0.01)));
        }
        app::RedrawChart(*window->PESGraph1);
    }
};

void BM_UpdateGraphStatistics(benchmark::State& state) {
    Setup s(int(state.range(0)));
    for (auto _ : state) {
        // Back to a new window's slider, so every run moves both cursors as the first one does.
        s.window->Slider1->SetMax(100);
        s.window->Slider1->SetValue1(0);
        s.window->Slider1->SetValue2(100);
        s.window->UpdateGraphStatistics();
    }
}
BENCHMARK(BM_UpdateGraphStatistics)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_CursorStep(benchmark::State& state) {
    Setup s(int(state.range(0)));
    s.window->UpdateGraphStatistics();
    int step = 0;
    for (auto _ : state) s.window->Slider1->SetValue1(int(state.range(0)) / 3 + (++step % 2));
}
BENCHMARK(BM_CursorStep)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// CAL Leq on a long recording, as the user waits for it: the "LEQ" window made, set up, filled with
// both curves, its statistics and its first drawing.
void BM_CalLeq(benchmark::State& state) {
    Setup s(int(state.range(0)));
    for (auto _ : state) {
        s.window->bunCalLEQClick();
        state.PauseTiming();
        for (QMdiSubWindow* frame : s.main->ClientArea->subWindowList())
            if (frame->widget()->windowTitle() == "LEQ") delete frame;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalLeq)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The process's peak resident memory (VmHWM) in MB, and its reset to what is resident now (Linux 4.0 on).
double peakRssMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}
void resetPeakRss() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// File > Open of a chart file, up to the window showing its statistics. PeakGrowthMB: how far the
// first opening raised the process's peak memory above what was resident before it.
void BM_OpenChartFile(benchmark::State& state) {
    QTemporaryDir files;
    const QString file = files.filePath("recording.ghf");
    {
        Setup source(int(state.range(0)));
        app::StoreChartFile(*source.window->PESGraph1, file);
    }
    Setup s(1);
    resetPeakRss();
    const double before = peakRssMegabytes();
    double growth = -1;
    for (auto _ : state) {
        TfrmGraph* w = TfrmGraph::OpenChartFile(*s.main, file);
        if (growth < 0) growth = peakRssMegabytes() - before;
        state.PauseTiming();
        delete w->frameWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["PeakGrowthMB"] = growth;
}
BENCHMARK(BM_OpenChartFile)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new chart set up from the template saved (Graph Option, Yes) in a window holding n points.
void BM_InitChartFromTemplate(benchmark::State& state) {
    Setup s(int(state.range(0)));
    QDir(s.dir.path()).mkpath("template");
    app::StoreChartTemplate(*s.window->PESGraph1, app::templatePath(s.dir.path()));
    for (auto _ : state) {
        PESGraph chart;
        app::InitChart(chart, 1, 500, 46369.5, 46369.6, 30.0f, 130.0f, s.dir.path());
    }
}
BENCHMARK(BM_InitChartFromTemplate)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

// What one real-time sample costs, redraw included, once the Real-Time Graph holds a day of them at
// half a second (172,800 points): the clock must not fall behind however long a recording runs.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "app/UMain.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "platform/chart/PESGraph.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

namespace {

constexpr int kDay = 172800;  // samples a day at 0.5 s
constexpr int kTimedSamples = 500;
constexpr double kHalfSecond = 0.5 / 86400.0;

// A room with some life in it, so the line is no flat one that draws for nothing.
float level(int k) {
    return 60.0f + 12.0f * float(std::sin(k / 90.0)) + float((k * 7919) % 13) * 0.4f;
}

// One sample after a day of them; with paint, also the picture on the screen that follows.
void BM_RealTimeSampleAfterADay(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    QTemporaryDir dir;
    auto sim = vdlnk::createLink("sim");
    double now = 46369.5;
    TMainEnvironment env = bench::quietEnvironment(dir, sim.get());
    env.now = [&now] { return now; };
    TfrmMain main(env);
    main.resize(1280, 800);
    main.show();
    main.MainTimer->stop();

    main.Meter.CurrentLevel = level(0);
    main.StartRealTime(0.5f, kDay + kTimedSamples);
    main.RealTime_Timer->stop();
    // The day's samples straight through the rule and into the chart, drawn once.
    PESGraph& chart = *main.State.RealTimeGraph->PESGraph1;
    for (int k = 1; k < kDay; ++k) {
        now += kHalfSecond;
        const meter::RealTimeSample s = main.Recording.takeSample(level(k), now);
        chart.setXDataII(0, s.index, now);
        chart.setYData(0, s.index, s.level);
    }
    main.State.RealTimeCount = main.Recording.count();
    chart.setManualMaxX(now + 30.0 / 86400.0);
    app::RedrawChart(chart);
    QCoreApplication::processEvents();

    int k = kDay;
    for (auto _ : state) {
        now += kHalfSecond;
        main.Meter.CurrentLevel = level(k++);
        main.TakeSample();
        if (paint) chart.repaint();
    }
    state.counters["points"] = main.State.RealTimeCount;
}
BENCHMARK(BM_RealTimeSampleAfterADay)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedSamples / 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

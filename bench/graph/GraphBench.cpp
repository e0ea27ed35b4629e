// What the graph window costs the user: filling the statistics and placing the cursors once a chart
// holds its series, and one step of a cursor (fields, statistics between the cursors, chart redraw).
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>

#include "ChartSetup.h"
#include "NoLink.h"
#include "PESGraph.h"
#include "Slider2.h"
#include "UGraph.h"

using namespace qm764;

namespace {

struct Setup {
    QTemporaryDir dir;
    app::UnavailableLink link;
    std::unique_ptr<TfrmMain> main;
    TfrmGraph* window = nullptr;

    explicit Setup(int points) {
        TMainEnvironment env;
        env.settingsFile = dir.filePath("QM764.conf");
        env.documentsFolder = [this] { return dir.path(); };
        env.programFolder = dir.path();
        env.delay = [](unsigned) {};
        env.link = &link;
        main = std::make_unique<TfrmMain>(env);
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

}  // namespace

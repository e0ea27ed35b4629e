// What the data logger costs the user: showing a long data set (chart, fields, cursors and the drawing
// itself), and a whole download of a full logger memory through the main window (progress window,
// messages let through, parse, temporary file, first set drawn) against the same 4096 command-reply
// exchanges made bare on the sim backend. The difference is the program's own share of a download.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/UMain.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "bench/common/SimDump.h"
#include "meter/LoggerTransfer.h"
#include "platform/chart/PESGraph.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/SimLink.h"

using namespace qm764;

namespace {

constexpr double Second = 1.0 / 86400.0;

struct Program {
    QTemporaryDir dir;
    std::unique_ptr<vdlnk::SimLink> link;
    std::unique_ptr<TfrmMain> main;

    explicit Program(std::shared_ptr<simmeter::SimulatedMeter> meter) {
        link = std::make_unique<vdlnk::SimLink>(std::move(meter));
        main = std::make_unique<TfrmMain>(bench::quietEnvironment(dir, link.get()));
        main->resize(1200, 800);
        main->show();
        main->MainTimerTimer();  // identify
        main->OpenDataLoggerGraph(main->currentDateTime());
    }
};

// Two sets of 65536 samples one second apart; the user clicks from one to the other.
void BM_ShowDataSet64K(benchmark::State& state) {
    Program p(std::make_shared<simmeter::SimulatedMeter>());
    constexpr int n = 65536;
    meter::DataSetStore& store = p.main->State.DataSetStore;
    store = {};
    for (int set = 0; set < 2; ++set) {
        const double start = 46369.0 + set;
        for (int k = 0; k < n; ++k) {
            store.SampleLevels.push_back(float(55.0 + 20.0 * std::sin(k * 0.003 + set)));
            store.SampleTimes.push_back(start + k * Second);
        }
        store.DataSetStarts.push_back(start);
        store.DataSetIntervals.push_back(1);
        store.DataSetCounts.push_back(n);
        store.DataSetModes.push_back(0x03);
        store.DataSetStartOffsets.push_back(256);
        store.DataSetEndOffsets.push_back(256 + 17 + 2 * n);
        store.DataSetMaxIndexes.push_back(0);
        store.DataSetMinIndexes.push_back(0);
        store.DataSetMeans.push_back(55.0);
    }
    PESGraph& chart = *p.main->State.DataLoggerGraph->PESGraph1;
    int set = 0;
    for (auto _ : state) {
        p.main->ShowDataSet(set);
        set = 1 - set;
        // The picture on the screen, not only in the chart's buffers.
        chart.plot()->repaint();
    }
}
BENCHMARK(BM_ShowDataSet64K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadLoggerFullSim(benchmark::State& state) {
    Program p(bench::fullMeter());
    for (auto _ : state) {
        const meter::DownloadResult r = p.main->DownloadLogger();
        if (r.code != 0 || !r.folderError.isEmpty()) {
            state.SkipWithError("download failed");
            break;
        }
        // Back in the event loop: the list and the first set reach the screen.
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * protocol::dump::kMemorySize);
    state.counters["sets"] = p.main->State.DataSetStore.setCount();
}
BENCHMARK(BM_DownloadLoggerFullSim)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transfer alone: the blocks with the progress window and the messages let through, no parse,
// no file, nothing drawn.
void BM_TransferMemoryFullSim(benchmark::State& state) {
    Program p(bench::fullMeter());
    for (auto _ : state) {
        if (p.main->TransferMemory() != 0) {
            state.SkipWithError("transfer failed");
            break;
        }
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * protocol::dump::kMemorySize);
}
BENCHMARK(BM_TransferMemoryFullSim)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(bench::BM_BareExchangesSim)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

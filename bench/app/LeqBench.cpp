// What a 24-hour LEQ measurement costs as its table grows to 86,400 rows: the tick that completes a
// second (poll, log line, row, boxes) and the 24 readings a second that only keep the last row in
// view, on an empty table and on a full day's; the table's memory at a day's rows; and Graph on it.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/ULEQ.h"
#include "app/UMain.h"
#include "app/files/StringGridModel.h"
#include "app/graph/UGraph.h"
#include "bench/common/QuietEnvironment.h"
#include "meter/LeqMeasurement.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

namespace {

constexpr int kDay = 86400;

// A meter that answers every poll at once, at a level and clock second the benchmark sets.
class InstantMeter : public vdlnk::Link {
public:
    std::uint8_t second = 0;
    std::uint16_t tenths = 650;

    int VdlnkClose() override { return 0; }
    int VdlnkFlush() override { return 0; }
    int VdlnkGetSerial(int, char* buffer, int size) override {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    int VdlnkOpen(std::uint16_t, std::uint16_t) override { return 0; }
    int VdlnkRead(int size, std::uint8_t* buffer) override {
        protocol::TMeterReply r{};
        r[0] = protocol::STX;
        r[5] = std::uint8_t(tenths >> 8);
        r[6] = std::uint8_t(tenths & 0xFF);
        r[15] = protocol::toBcd(second % 60);
        r[16] = 0x15;
        r[17] = 0x14;
        r[19] = 0x03;
        r[20] = 0x27;
        r[21] = 0x26;
        r[31] = protocol::ETX;
        std::copy_n(r.begin(), std::min(size, protocol::kReplySize), buffer);
        return 0;
    }
    int VdlnkSetTimeouts(int, int) override { return 0; }
    int VdlnkWrite(int, const std::uint8_t*) override { return 0; }
    int VdlnkWriteBlock(int, const std::uint8_t*) override { return 0; }
};

// The main window with its LEQ window open and a "24 hours" measurement started.
struct LeqProgram {
    QTemporaryDir dir;
    InstantMeter meter;
    std::unique_ptr<TfrmMain> main;

    LeqProgram() {
        main = std::make_unique<TfrmMain>(bench::quietEnvironment(dir, &meter));
        main->resize(1200, 800);
        main->show();
        main->LEQ1Click();
        window().cmbTimeSelect->setCurrentIndex(8);  // 24 hours
        window().btnLEQClick();
        main->LEQTimerTimer();  // the opening reading of the first second
    }
    TfrmLEQ& window() { return *main->LEQWindow; }

    // Rows as the measurement adds them, without the polls: a day's table in a few seconds.
    void fillRows(int rows) {
        meter::LeqSecond s;
        s.dateText = "27 Mar 2026";
        s.splText = "65.0";
        s.leqText = "65.0";
        s.spl = s.leq = 65.0f;
        for (int r = 0; r < rows; ++r) {
            s.row = r + 1;
            s.timeText = QStringLiteral("%1:%2:%3")
                             .arg(r / 3600, 2, 10, QChar('0'))
                             .arg(r / 60 % 60, 2, 10, QChar('0'))
                             .arg(r % 60, 2, 10, QChar('0'));
            window().AddSecond(s);
        }
    }
};

void BM_LeqCompletedSecond(benchmark::State& state) {
    LeqProgram p;
    p.fillRows(int(state.range(0)));
    for (auto _ : state) {
        ++p.meter.second;  // each poll opens a new second and completes the one before
        p.main->LEQTimerTimer();
    }
    if (!p.main->State.LeqRunning) state.SkipWithError("the measurement ended early");
    state.counters["rows"] = p.window().grid().dataRowCount();
}
BENCHMARK(BM_LeqCompletedSecond)->Arg(0)->Arg(kDay)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The same with what follows on screen: the next reading scrolls, and the window paints.
void BM_LeqCompletedSecondShown(benchmark::State& state) {
    LeqProgram p;
    p.fillRows(int(state.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ++p.meter.second;
        p.main->LEQTimerTimer();
        p.main->LEQTimerTimer();
        QCoreApplication::processEvents();
    }
    if (!p.main->State.LeqRunning) state.SkipWithError("the measurement ended early");
}
BENCHMARK(BM_LeqCompletedSecondShown)->Arg(0)->Arg(kDay)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_LeqReadingWithinASecond(benchmark::State& state) {
    LeqProgram p;
    p.fillRows(int(state.range(0)));
    for (auto _ : state) p.main->LEQTimerTimer();
}
BENCHMARK(BM_LeqReadingWithinASecond)->Arg(0)->Arg(kDay)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Bytes the program holds on the heap: what it allocated and has not freed, wherever that lies. Unlike
// the resident size, this does not depend on what earlier benchmarks left free in the heap.
double heldMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The memory a day's table takes in the window (model, view and header together).
void BM_LeqTableMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LeqProgram p;
        const double before = heldMegabytes();
        state.ResumeTiming();
        p.fillRows(kDay);
        state.PauseTiming();
        state.counters["HeldMB"] = heldMegabytes() - before;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeqTableMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Graph on a day's table: every row's texts read back into the two curves.
void BM_LeqGraphOfADay(benchmark::State& state) {
    LeqProgram p;
    p.fillRows(kDay);
    for (auto _ : state) {
        TfrmGraph* graph = p.window().Button3Click();
        state.PauseTiming();
        delete graph->frameWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeqGraphOfADay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

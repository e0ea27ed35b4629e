// libFuzzer target for the chart state block reader: PegrpLoad must refuse what it does not understand
// without touching the chart, and a chart it took must store and draw without fault.
#include <QApplication>
#include <cstdint>
#include <cstdlib>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

namespace {
// Both live until the process ends: tearing widgets down in exit handlers crashes inside Qt.
QApplication* app = nullptr;
PESGraph* chart = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    chart = new PESGraph;
    chart->resize(200, 150);
    chart->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView block(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray before = PegrpStore(*chart);
    if (!PegrpLoad(*chart, block)) {
        if (PegrpStore(*chart) != before) std::abort();  // a refused block changed the chart
        return 0;
    }
    // What was taken stores to a block that loads back to the same chart.
    const QByteArray stored = PegrpStore(*chart);
    const std::optional<qm764::chart::ChartState> again = qm764::chart::decodeChartState(stored);
    if (!again || qm764::chart::encodeChartState(*again) != stored) std::abort();
    if (chart->state().data.x.size() <= 100000) {
        chart->setPEactions(qm764::chart::sgReinitAndReset);
        chart->setPEactions(qm764::chart::sgInvalidateImage);
    }
    return 0;
}

// libFuzzer target for the chart state block reader: PegrpLoad must refuse what it does not understand
// without touching the chart, and a chart it took must store and draw without fault, and give the
// graph window's statistics, cursor read-outs, running Leq and text export lines of its series as a
// chart file opened in a graph window gives them.
#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sanitizer/lsan_interface.h>

#include "app/files/TextLines.h"
#include "app/graph/RunningLeq.h"
#include "app/graph/SeriesStatistics.h"
#include "platform/chart/ChartBlock.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

namespace {
// Both live until the process ends: tearing widgets down in exit handlers crashes inside Qt.
QApplication* app = nullptr;
PESGraph* chart = nullptr;

// Fontconfig, which the chart reaches for each font family its labels name, keeps blocks that no
// pointer leads to for the life of the process. Their stacks, taken through a library without frame
// pointers, are at times too short for the suppression to know them, and the leak check after an
// input would report them: the chart draws with leak checking off, the other sanitizers still on.
template <class Draw>
void drawing(Draw draw) {
    const __lsan::ScopedDisabler fontconfig;
    draw();
}

// What the graph window and File > Save make of the chart's first series, whatever its times and
// levels hold (infinities, NaN, days beyond any calendar).
void readOut(const PESGraph& c, int points) {
    using namespace qm764;
    const graph::GraphSeries series{points, [&c](int i) { return c.XDataII(0, i); },
                                    [&c](int i) { return c.YData(0, i); }, c.NullDataValueY()};
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        graph::seriesStatistics(series, locale);
        const graph::SliderScale scale = graph::sliderScale(points);
        if (points > 0) {
            graph::rangeStatistics(series, scale.value1, scale.value2, locale);
            graph::cursorUpdate(series, scale.value1, scale.value2, scale.maximum, locale);
            graph::mouseReadoutText(series.y(0), series.x(points - 1), locale);
        }
        files::ChartLineFormatter formatter(locale, u',', series.nullLevel);
        QString line;
        for (int i = 0; i < points; ++i) formatter.format(series.x(i), series.y(i), line);
    }
    std::vector<float> levels(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) levels[std::size_t(i)] = series.y(i);
    for (const bool discard : {false, true}) graph::runningLeq(levels, discard, series.nullLevel);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    drawing([] { chart = new PESGraph; });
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
        drawing([] {
            chart->setPEactions(qm764::chart::sgReinitAndReset);
            chart->setPEactions(qm764::chart::sgInvalidateImage);
        });
        readOut(*chart, std::min(chart->Points(), 2000));
    }
    return 0;
}

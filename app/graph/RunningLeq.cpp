#include "app/graph/RunningLeq.h"

#include <cmath>
#include <cstddef>

namespace qm764::graph {

namespace {

// Each step is done in double. The meter's own program forms the exponent and the sum in the x87's
// extended precision; over millions of levels (measured series, random levels and levels deep enough
// to give subnormal powers) that never changed one stored 32-bit result, since a double rounds half a
// billion times finer than the float the result is kept in. In double a million-point curve takes a
// fifth less time.
inline double powerOfTen(float level) {
    return std::pow(10.0, 0.1 * static_cast<double>(level));
}

}  // namespace

std::vector<float> runningLeq(std::span<const float> levels, bool discardFloatError) {
    std::vector<float> leq(levels.size());
    if (levels.empty()) return leq;
    leq[0] = levels[0];
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const double i = static_cast<double>(k + 1);
        // The weights are stored as 32-bit values before they are used.
        const float w1 = static_cast<float>(1.0 / i);
        const float w2 = static_cast<float>((i - 1.0) / i);
        const double a = powerOfTen(leq[k - 1]) * static_cast<double>(w2);
        const double b = powerOfTen(levels[k]) * static_cast<double>(w1);
        const float next = static_cast<float>(10.0 * std::log10(a + b));
        // Overflow, a log of zero and an invalid operation all end in a result that is not finite.
        leq[k] = discardFloatError || std::isfinite(next) ? next : leq[k - 1];
    }
    return leq;
}

QString statisticsExportText(const StatisticFields& f) {
    const auto line = [](const char* label, const QString& text) { return label + text + u'\n'; };
    const auto atLine = [](const char* label, const QString& value, const QString& time) {
        return label + value + u'@' + time + u'\n';
    };
    return line("Start Time:", f.txtStartTime) + line("Sampling Rate:", f.txtSamplingRate) +
           line("DataNo:", f.txtDataNo) + line("Avg.:", f.txtAvgAll) +
           atLine("Maximum:", f.txtMax, f.txtMaxTime) + atLine("Minimum:", f.txtMin, f.txtMinTime) +
           atLine("Cursor A:", f.txtCursorA, f.txtCursorATime) +
           atLine("Cursor B:", f.txtCursorB, f.txtCursorBTime) +
           atLine("Max.Between A and B:", f.txtMaxAB, f.txtMaxABTime) +
           atLine("Min.Between A and B:", f.txtMinAB, f.txtMinABTime) +
           line("Avg. Between A and B:", f.txtAvgAB);
}

}  // namespace qm764::graph

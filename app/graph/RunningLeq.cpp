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

std::vector<float> runningLeq(std::span<const float> levels, bool discardFloatError, double nullLevel) {
    std::vector<float> leq(levels.size());
    std::size_t count = 0;  // levels so far
    float previous = 0.0f;  // the Leq after the last of them
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (isNullLevel(levels[k], nullLevel)) {
            leq[k] = static_cast<float>(nullLevel);
            continue;
        }
        if (++count == 1) {
            previous = leq[k] = levels[k];
            continue;
        }
        const double i = static_cast<double>(count);
        // The weights are stored as 32-bit values before they are used.
        const float w1 = static_cast<float>(1.0 / i);
        const float w2 = static_cast<float>((i - 1.0) / i);
        const double a = powerOfTen(previous) * static_cast<double>(w2);
        const double b = powerOfTen(levels[k]) * static_cast<double>(w1);
        const float next = static_cast<float>(10.0 * std::log10(a + b));
        // Overflow, a log of zero and an invalid operation all end in a result that is not finite.
        if (discardFloatError || std::isfinite(next)) previous = next;
        leq[k] = previous;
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

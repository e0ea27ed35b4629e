// The chart's null value (its NullDataValueY, 9999 unless the template or a chart file says
// otherwise) marks a point that holds no level: a second without a reading, a row whose level did
// not convert, the room of a recording not yet taken. The chart leaves such a point out of its line;
// the statistics, the cursors, the running Leq and the text export leave it out too, so 9999 never
// reads as a level.
#pragma once

#include <limits>

namespace qm764::graph {

// For a series that has no null value: no level equals it.
inline constexpr double kNoNullLevel = std::numeric_limits<double>::quiet_NaN();

inline bool isNullLevel(float level, double nullLevel) {
    return double(level) == nullLevel;
}

}  // namespace qm764::graph

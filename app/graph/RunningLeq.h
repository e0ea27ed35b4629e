// The "CAL Leq" curve and the "Export Statistic" text of a graph window, without widgets.
#pragma once

#include <QString>

#include "app/graph/NullLevel.h"

#include <span>
#include <vector>

namespace qm764::graph {

// The running equivalent continuous level: for every point, the energy average of all levels from
// the first point up to that one, each point weighing the same whatever its spacing in time.
// Each point folds its level into the previous point's stored 32-bit result, as the meter's own
// program does, so long series round the same way it does.
//
// A point whose result is no finite number (overflow, log of zero, a level that is itself infinite
// or NaN) takes the previous point's Leq while float errors are reported; once "discard float
// error" has masked them they are not, and infinities and NaN pass into that point and the
// following ones.
//
// A point holding the null value has no level: it adds nothing and weighs nothing, and its own Leq
// is the null value, so the curve breaks where the levels do. The count of levels, not of points,
// makes the weights.
std::vector<float> runningLeq(std::span<const float> levels, bool discardFloatError,
                              double nullLevel = kNoNullLevel);

// The texts of a graph window's statistics fields, as they show.
struct StatisticFields {
    QString txtStartTime;
    QString txtSamplingRate;
    QString txtDataNo;
    QString txtAvgAll;
    QString txtMax;
    QString txtMaxTime;
    QString txtMin;
    QString txtMinTime;
    QString txtCursorA;
    QString txtCursorATime;
    QString txtCursorB;
    QString txtCursorBTime;
    QString txtMaxAB;
    QString txtMaxABTime;
    QString txtMinAB;
    QString txtMinABTime;
    QString txtAvgAB;
};

// The clipboard text of "Export Statistic": eleven labelled lines, each ended by a line feed only.
QString statisticsExportText(const StatisticFields& fields);

}  // namespace qm764::graph

/*
 * Works out, from a GraphSeries alone, the texts and numbers a graph window shows: the
 * whole-series statistics, the statistics between two cursor indices, each cursor's read-out and
 * line label, the slider's range and on-screen place, and the mouse caption. A GraphSeries reads
 * points through two callbacks, so the same functions serve any storage; fromSpans builds one over
 * two arrays. Points whose level equals the series' null level are skipped by every statistic.
 * cursorUpdate checks the cursor indices before calling cursorReadout, which does not check them
 * itself.
 */
#include "app/graph/SeriesStatistics.h"

#include <algorithm>
#include <cmath>

#include "platform/win/DateTimeValue.h"

namespace qm764::graph {

// The lambdas copy the spans, not the data they view. The length is the smaller size, so neither
// callback reads past its array for an index below the length.
GraphSeries GraphSeries::fromSpans(std::span<const double> x, std::span<const float> y, double nullLevel) {
    return {static_cast<int>(std::min(x.size(), y.size())), [x](int i) { return x[i]; },
            [y](int i) { return y[i]; }, nullLevel};
}

SeriesStatistics seriesStatistics(const GraphSeries& series, const QLocale& locale) {
    SeriesStatistics s;
    const int n = series.points;
    int first = -1, last = -1;
    // Strict comparisons: of equal extremes the first point wins.
    double sum = 0.0;
    // One pass finds the first and last level-holding indices, the count, the sum and both
    // extremes together.
    for (int i = 0; i < n; ++i) {
        const float y = series.y(i);
        if (isNullLevel(y, series.nullLevel)) continue;
        if (first < 0) first = i;
        last = i;
        ++s.levels;
        sum += y;
        if (y > s.maximum) {
            s.maximum = y;
            s.maximumIndex = i;
        }
        if (y < s.minimum) {
            s.minimum = y;
            s.minimumIndex = i;
        }
    }
    s.dataNo = QString::number(s.levels);
    // Without levels there is no mean (nought by nought) nor extreme, and those fields stay empty.
    // A level that is infinite or no number makes the mean so, and it reads "INF" or "NAN" as the
    // other fields do.
    s.mean = std::nan("");
    if (s.levels == 0) return s;
    // The time span runs from the first level to the last, so leading and trailing null points do
    // not widen it.
    const double start = series.x(first);
    const double end = series.x(last);
    // x is in days, so the day span times kSecondsPerDay gives seconds. For example, 5 levels
    // spread over 10 seconds give 10 / 5 = 2.0 seconds.
    s.meanIntervalSeconds = (end - start) * win::kSecondsPerDay / s.levels;
    s.startTime = dateTimeText(start, locale);
    s.samplingRate = oneDecimalText(s.meanIntervalSeconds, locale);
    s.mean = sum / s.levels;
    s.avgAll = oneDecimalText(s.mean, locale);
    s.max = oneDecimalText(s.maximum, locale);
    // The index stays -1 only when no level beats the starting extreme, and then the time text
    // stays empty.
    if (s.maximumIndex >= 0) s.maxTime = dateTimeText(series.x(s.maximumIndex), locale);
    s.min = oneDecimalText(s.minimum, locale);
    if (s.minimumIndex >= 0) s.minTime = dateTimeText(series.x(s.minimumIndex), locale);
    return s;
}

SliderScale sliderScale(int points) {
    // Without points the range stays 0 to 0, so no thumb ever names a point that does not exist.
    if (points <= 0) return {};
    // For 7 points this gives {0, 6, 2, 4}. The product is taken in long long, so 2 * points
    // cannot overflow int for large counts before the division.
    return {0, points - 1, points / 3, static_cast<int>(2LL * points / 3)};
}

SliderPlacement sliderPlacement(const PlotRect& plot, std::optional<PointColumns> points, int thumbLength) {
    // The axis's end value lies one column past the plot area's last, on its border.
    const bool inside = points && points->first < points->last && points->first >= plot.left &&
                        points->last <= plot.right + 1;
    // Example: with a plot area from column 50 to 549, no usable points and a 4-pixel thumb, half
    // is 2, so left is 48 and width is 499 + 4 = 503. With points from 60 to 500, left is 58 and
    // width is 444.
    const PointColumns ends = inside ? *points : PointColumns{plot.left, plot.right};
    const int half = thumbLength / 2;
    return {ends.first - half, ends.last - ends.first + thumbLength};
}

QString cursorLineText(double x, float y, const QLocale& locale) {
    // The text is "|t", the time, ':', millisecondCount(x), two blanks, the level to one decimal,
    // and "dB".
    return QStringLiteral("|t") + timeText(x, locale) + u':' + QString::number(millisecondCount(x)) +
           QStringLiteral("  ") + oneDecimalText(y, locale) + QStringLiteral("dB");
}

// The index is not checked here. x and y are filled even for a null point, so the caller can still
// place the line.
CursorReadout cursorReadout(const GraphSeries& series, int index, const QLocale& locale) {
    CursorReadout c;
    c.x = series.x(index);
    c.y = series.y(index);
    if (isNullLevel(c.y, series.nullLevel)) return c;
    c.level = oneDecimalText(c.y, locale);
    c.time = dateTimeText(c.x, locale);
    c.lineText = cursorLineText(c.x, c.y, locale);
    return c;
}

RangeStatistics rangeStatistics(const GraphSeries& series, int cursorA, int cursorB, const QLocale& locale) {
    RangeStatistics r;
    // Ordering the cursors lets A stand right of B. Both ends are read, so each must be a valid
    // index.
    r.lo = std::min(cursorA, cursorB);
    r.hi = std::max(cursorA, cursorB);
    double sum = 0.0;
    for (int i = r.lo; i <= r.hi; ++i) {
        const float y = series.y(i);
        if (isNullLevel(y, series.nullLevel)) continue;
        ++r.levels;
        sum += y;
        if (y > r.maximum) {
            r.maximum = y;
            r.maximumTime = series.x(i);
        }
        if (y < r.minimum) {
            r.minimum = y;
            r.minimumTime = series.x(i);
        }
    }
    // The texts stay empty here, and only the mean shows that there was nothing to average.
    if (r.levels == 0) {
        r.mean = std::nan("");
        return r;
    }
    r.mean = sum / r.levels;
    r.avg = oneDecimalText(r.mean, locale);
    r.max = oneDecimalText(r.maximum, locale);
    r.maxTime = dateTimeText(r.maximumTime, locale);
    r.min = oneDecimalText(r.minimum, locale);
    r.minTime = dateTimeText(r.minimumTime, locale);
    return r;
}

std::optional<CursorUpdate> cursorUpdate(const GraphSeries& series, int cursorA, int cursorB,
                                         int sliderMaximum, const QLocale& locale) {
    // A zero slider maximum is tested before the indices, so an unset slider leaves the fields as
    // they are.
    if (sliderMaximum == 0) return std::nullopt;
    const auto inSeries = [&](int i) { return i >= 0 && i < series.points; };
    if (!inSeries(cursorA) || !inSeries(cursorB)) return std::nullopt;
    return CursorUpdate{cursorReadout(series, cursorA, locale), cursorReadout(series, cursorB, locale)};
}

// Each edge is included, so a point on the plot border counts as inside.
bool insidePlotRect(const PlotRect& plot, int x, int y) {
    return plot.left <= x && x <= plot.right && plot.top <= y && y <= plot.bottom;
}

QString mouseReadoutText(double level, double dateTime, const QLocale& locale) {
    return oneDecimalText(level, locale) + QStringLiteral("dB@") + timeText(dateTime, locale);
}

}  // namespace qm764::graph

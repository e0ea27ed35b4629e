// What a graph window shows about its series: the statistics of the whole series, the two cursors
// with the statistics between them, the slider's scale and place, and the mouse read-out. Worked
// out from the series alone, so the window only copies the texts into its fields.
#pragma once

#include "app/graph/GraphTextForms.h"
#include "app/graph/NullLevel.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace qm764::graph {

// The levels over time of subset 0, read point by point from wherever the chart keeps them.
struct GraphSeries {
    int points = 0;
    std::function<double(int)> x;     // time: days since 30 December 1899
    std::function<float(int)> y;      // level, dB
    double nullLevel = kNoNullLevel;  // the chart's null value: a point holding it has no level

    // A view of two arrays, which must outlive the series; the shorter one sets the length.
    static GraphSeries fromSpans(std::span<const double> x, std::span<const float> y,
                                 double nullLevel = kNoNullLevel);
};

// The fields above the chart: txtStartTime, txtSamplingRate, txtDataNo, txtAvgAll, txtMax,
// txtMaxTime, txtMin, txtMinTime. Only the points that hold a level count, from the first of them
// to the last: a series without any shows as an empty one.
struct SeriesStatistics {
    int levels = 0;                    // points holding a level, what txtDataNo shows
    double meanIntervalSeconds = 0.0;  // span over the number of levels, not over the gaps
    double mean = 0.0;
    float maximum = -9999.0f;
    int maximumIndex = -1;  // -1: no level above -9999
    float minimum = 9999.0f;
    int minimumIndex = -1;  // -1: no level below 9999

    QString startTime;
    QString samplingRate;
    QString dataNo;
    QString avgAll;   // empty without levels
    QString max;      // empty without levels
    QString maxTime;  // empty without a maximum point
    QString min;      // empty without levels
    QString minTime;  // empty without a minimum point
};

SeriesStatistics seriesStatistics(const GraphSeries& series, const QLocale& locale);

// Slider1's range and thumbs for a series: 0 to N - 1, thumbs at N / 3 and 2N / 3. Assign them in
// this order: Minimum, Maximum, Value1, Value2.
struct SliderScale {
    int minimum = 0;
    int maximum = 0;
    int value1 = 0;
    int value2 = 0;
};

SliderScale sliderScale(int points);

// The chart's plot area in chart pixels, edges included.
struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The pixel columns, in chart pixels, of the points at the two ends of the slider's range.
struct PointColumns {
    int first = 0;
    int last = 0;
};

// Slider1's Left and Width in chart pixels, so that its track spans the plot area with each thumb's
// tip (the middle of its `thumbLength` pixels) standing on its cursor's line: the tips travel from the
// first point's column to the last's, and the control reaches half a thumb beyond them on either side.
// Where the time axis reaches beyond the points (the Real-Time Graph's runs from the start to the
// stop, a data set's one interval past its last sample) that is less than the plot area. Points that
// do not lie in order within the plot area (zoomed in, nothing to place) leave the tips travelling
// over the whole plot area.
struct SliderPlacement {
    int left = 0;
    int width = 0;
};

SliderPlacement sliderPlacement(const PlotRect& plot, std::optional<PointColumns> points, int thumbLength);

// One cursor: its fields (txtCursorA / txtCursorATime, or the B pair) and its chart line. On a point
// without a level the texts are empty and the line stands at the point's time unlabelled.
struct CursorReadout {
    double x = 0.0;  // where the vertical line goes
    float y = 0.0f;
    QString level;
    QString time;
    QString lineText;  // "|t" time ":" milliseconds, two blanks, level "dB"
};

CursorReadout cursorReadout(const GraphSeries& series, int index, const QLocale& locale);

// The label of a cursor line, e.g. "|t14:03:27:500  65.3dB".
QString cursorLineText(double x, float y, const QLocale& locale);

// The fields between the cursors: txtAvgAB, txtMaxAB / txtMaxABTime, txtMinAB / txtMinABTime.
struct RangeStatistics {
    int lo = 0;
    int hi = 0;
    int levels = 0;  // points between the cursors that hold a level
    double mean = 0.0;
    float maximum = -99999.0f;
    double maximumTime = 0.0;
    float minimum = 99999.0f;
    double minimumTime = 0.0;

    QString avg;
    QString max;
    QString maxTime;
    QString min;
    QString minTime;
};

// Points from the smaller to the larger cursor index, both included; the cursors may stand in
// either order. Both indices must lie within the series. Points without a level are passed over;
// with none left between the cursors every field is empty.
RangeStatistics rangeStatistics(const GraphSeries& series, int cursorA, int cursorB, const QLocale& locale);

// The two cursors a change of either thumb writes; the fields between them are rangeStatistics'.
struct CursorUpdate {
    CursorReadout a;
    CursorReadout b;
};

// Nothing when the slider's Maximum is 0 (the fields keep their texts), and nothing when a cursor
// lies outside the series, which only a writer that set a wrong slider range can cause.
std::optional<CursorUpdate> cursorUpdate(const GraphSeries& series, int cursorA, int cursorB,
                                         int sliderMaximum, const QLocale& locale);

// The read-out follows the mouse only over the plot area, its border included.
bool insidePlotRect(const PlotRect& plot, int x, int y);

// Panel12's caption for a level and time under the mouse, e.g. "65.3dB@14:03:27".
QString mouseReadoutText(double level, double dateTime, const QLocale& locale);

}  // namespace qm764::graph

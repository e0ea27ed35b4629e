// Everything a chart holds, without any widget: settings, the series and the annotations. The widget
// draws from it, the state block stores and restores it whole.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/chart/PEVocabulary.h"

namespace qm764::chart {

// Limits that keep a mistyped index or a hostile block from asking for gigabytes.
//
// Subsets: the program draws one or two; beyond a few hundred no window can tell the lines apart or
// list them in its legend, and each one more costs a plottable and a legend entry, whose layout
// grows with the count. Labels (subset styles) are held to the same number.
inline constexpr int kMaxSubsets = 256;
inline constexpr std::int64_t kMaxValues = 64LL * 1024 * 1024;  // subsets x points

// Every annotation slot and every character is drawn on each redraw, and the cursors redraw the chart
// at every step (100,000 annotations: half a second a step; a 4 MB title: seconds a redraw).
// The program uses vertical lines 0 and 1 for its cursors and graph annotations from slot 2 on, one
// more per mark the user places, and its list of marks names 255 of them: these limits leave room
// for many times that.
inline constexpr int kMaxVertLines = 256;
inline constexpr int kMaxGraphAnnotations = 1024;
// Texts in UTF-16 units: titles, axis labels and the font name; and the per-slot texts (subset
// labels, vertical-line texts, graph annotation texts), which are drawn once per slot.
inline constexpr int kMaxTextLength = 1024;
inline constexpr int kMaxLabelLength = 256;

// A text as a chart keeps it: at most `max` UTF-16 units, without half a surrogate pair at the end.
QString fittedText(QString text, qsizetype max);

struct ChartSettings {
    bool prepareImages = true;
    bool subsetByPoint = false;
    bool usingXDataII = true;
    double nullDataValueY = 9999.0;

    int manualScaleControlX = sgNoManualScale;
    int manualScaleControlY = sgNoManualScale;
    double manualMinX = 0.0, manualMaxX = 1.0;
    double manualMinY = 0.0, manualMaxY = 100.0;

    int dateTimeMode = sgNoDateTimeMode;
    bool dateTimeShowSeconds = false;
    bool dateTimeMilliSeconds = false;

    QString mainTitle, subTitle, xAxisLabel, yAxisLabel;
    std::uint32_t deskColor = PEargb(255, 240, 240, 240);
    std::uint32_t graphBackColor = PEargb(255, 255, 255, 255);
    std::uint32_t textColor = PEargb(255, 0, 0, 0);
    std::uint32_t xAxisColor = PEargb(255, 0, 0, 0);
    std::uint32_t yAxisColor = PEargb(255, 0, 0, 0);
    std::uint32_t gridColor = PEargb(255, 160, 160, 160);
    std::uint32_t annotationColor = PEargb(255, 0, 0, 128);
    int gridStyle = sgThin;
    int viewingStyle = sgColor;
    bool showLegend = true;
    QString fontFamily;  // empty: the application's font
    int fontSizePercent = 100;

    int workingAxis = 0;
    bool allowPopup = true;
    bool noHelp = false;
    int allowZooming = sgNoZooming;
    bool scrollingHorzZoom = false;
    bool scrollingVertZoom = false;
    int allowDataLabels = sgNoDataLabels;
    int arrowCursor = 1;

    bool allowCustomization = true;
    bool allowPage1 = true, allowPage2 = true, allowSubsetsPage = true, allowFontPage = true;

    bool showVertLineAnnotations = false;
    bool allowVertLineAnnotHotSpots = false;
    int lineAnnotationTextSize = 100;
    bool showGraphAnnotations = false;
    bool allowGraphAnnotHotSpots = false;
    int graphAnnotationTextSize = 100;
    bool allowDataHotSpots = false;

    bool operator==(const ChartSettings&) const = default;

    // Holds the texts to kMaxTextLength.
    void fitTexts();
};

struct SubsetStyle {
    QString label;
    std::uint32_t color = 0;  // alpha 0: the kit's colour for that subset
    int lineType = kLineThinSolid;

    bool operator==(const SubsetStyle&) const = default;
};

struct VertLineAnnotation {
    double x = 0.0;
    QString text;
    int type = kLineThinSolid;
    std::uint32_t color = 0;  // alpha 0: the kit's colour for that slot
};

struct GraphAnnotation {
    double x = 0.0, y = 0.0;
    int type = kAnnotNoSymbol;
    QString text;
    std::uint32_t color = 0;  // alpha 0: the chart's annotation colour
};

// Point p of subset s lives at index s * points + p.
struct ChartData {
    int subsets = 1;
    int points = 0;
    std::vector<double> x;
    std::vector<float> y;

    // Changes the layout and keeps every (s, p) that still exists; new points are zero.
    void resize(int newSubsets, int newPoints);
    std::size_t index(int s, int p) const { return std::size_t(s) * std::size_t(points) + std::size_t(p); }
    bool contains(int s, int p) const { return s >= 0 && s < subsets && p >= 0 && p < points; }
};

struct ChartState {
    ChartSettings settings;
    ChartData data;
    std::vector<SubsetStyle> subsetStyles;
    std::vector<VertLineAnnotation> vertLines;
    std::vector<GraphAnnotation> graphAnnotations;
};

}  // namespace qm764::chart

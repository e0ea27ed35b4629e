// The chart vocabulary: enumerations, property ids and the colour helper shared by the chart kit and
// its callers. The numeric values are part of the stored chart state, so they never change.
#pragma once

#include <cstdint>

namespace qm764::chart {

enum eManualScaleControl : int {
    sgNoManualScale = 0,
    sgManualMin = 1,
    sgManualMax = 2,
    sgManualMinAndMax = 3
};
enum eDateTimeMode : int { sgNoDateTimeMode = 0, sgVBDateTime = 1 };
enum eGridStyle : int { sgThin = 0, sgThick = 1, sgDot = 2, sgDash = 3, sgNoGrid = 4 };
enum eAllowZooming : int {
    sgNoZooming = 0,
    sgHorzZooming = 1,
    sgVertZooming = 2,
    sgHorzPlusVertZooming = 3,
};
enum eAllowDataLabels : int { sgNoDataLabels = 0, sgDataLabels = 1 };
enum eViewingStyle : int { sgColor = 0, sgMonochrome = 1 };

// Writing one of these to PEactions performs it.
enum ePEactions : int {
    sgReinitAndReset = 0,
    sgResetImage = 2,
    sgInvalidateImage = 3,
    sgCustomize = 5,
    sgPrintDialog = 8,
    sgUndoZoom = 19,
};

// Property ids of the bulk entry points.
inline constexpr int kPropXDataII = 3013;         // XDataII, doubles
inline constexpr int kPropYData = 2140;           // YData, floats
inline constexpr int kPropLastMousePoint = 2637;  // PropLastMousePoint: two ints
inline constexpr int kPropPlotRect = 3049;        // PropPlotRect: four ints (left, top, right, bottom)
inline constexpr int kPropDialogResult = 2981;    // DialogResult

// Graph annotation types the program uses.
inline constexpr int kAnnotNoSymbol = 0;
inline constexpr int kAnnotPlus = 1;
inline constexpr int kAnnotCross = 2;
inline constexpr int kAnnotDot = 3;

// Subset line types.
enum LineType : int {
    kLineThinSolid = 0,
    kLineDash = 1,
    kLineDot = 2,
    kLineDashDot = 3,
    kLineDashDotDot = 4,
    kLineMediumSolid = 5,
    kLineThickSolid = 6,
};
inline constexpr int kLastLineType = kLineThickSolid;

// alpha << 24 | blue << 16 | green << 8 | red, as the program's colour values are built.
constexpr std::uint32_t PEargb(int alpha, int red, int green, int blue) {
    return (std::uint32_t(alpha & 0xFF) << 24) | (std::uint32_t(blue & 0xFF) << 16) |
           (std::uint32_t(green & 0xFF) << 8) | std::uint32_t(red & 0xFF);
}
constexpr int PEalpha(std::uint32_t c) {
    return int(c >> 24);
}
constexpr int PEred(std::uint32_t c) {
    return int(c & 0xFF);
}
constexpr int PEgreen(std::uint32_t c) {
    return int((c >> 8) & 0xFF);
}
constexpr int PEblue(std::uint32_t c) {
    return int((c >> 16) & 0xFF);
}

}  // namespace qm764::chart

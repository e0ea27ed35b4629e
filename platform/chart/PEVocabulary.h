// The chart vocabulary: enumerations, property ids and the colour helper shared by the chart kit and
// its callers. The numeric values are part of the stored chart state, so they never change.
#pragma once

#include <cstdint>

namespace pe {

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
inline constexpr int PEP_faXDATAII = 3013;        // XDataII, doubles
inline constexpr int PEP_faYDATA = 2140;          // YData, floats
inline constexpr int PEP_ptLASTMOUSEMOVE = 2637;  // PropLastMousePoint: two ints
inline constexpr int PEP_rectGRAPH = 3049;        // PropPlotRect: four ints (left, top, right, bottom)
inline constexpr int PEP_nDIALOGRESULT = 2981;    // DialogResult

// Graph annotation types the program uses.
inline constexpr int PEGAT_NOSYMBOL = 0;
inline constexpr int PEGAT_PLUS = 1;
inline constexpr int PEGAT_CROSS = 2;
inline constexpr int PEGAT_DOT = 3;

// Subset line types.
enum eLineType : int {
    PELT_THINSOLID = 0,
    PELT_DASH = 1,
    PELT_DOT = 2,
    PELT_DASHDOT = 3,
    PELT_DASHDOTDOT = 4,
    PELT_MEDIUMSOLID = 5,
    PELT_THICKSOLID = 6,
};
inline constexpr int PELT_LAST = PELT_THICKSOLID;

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

}  // namespace pe

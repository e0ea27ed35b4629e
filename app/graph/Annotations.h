// The marks a user places on a graph window's chart, without widgets: which slot a new mark takes,
// where a click puts it, what the data-point marker reads and what the Erase Annotation list shows.
// The window reads the chart's slots through a SlotReader and writes back what these return.
//
// Graph-annotation slots of a chart: 2 is the data-point marker, 3 only ever holds what Clear moved
// away, user marks take the slots above AnnotationCount, which all graph windows share.
#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm764::graph {

inline constexpr int kMarkerSlot = 2;
// The list starts here: 4 is a user slot only after a Clear.
inline constexpr int kFirstListedSlot = 5;

// The chart's annotation types that the program places: the text alone, and a cross.
inline constexpr int kTextAlone = 0;
inline constexpr int kCross = 2;

// What the program reads of one graph-annotation slot.
struct AnnotationSlot {
    int type = kTextAlone;
    QString text;
    double x = 0.0;  // date-time
    double y = 0.0;  // dB
};
using SlotReader = std::function<AnnotationSlot(int slot)>;

// Pixels from the mouse to where the tool's mark lands: the text tool's caret, the middle of the
// cross cursor. None for the pointer, which places nothing.
struct PixelOffset {
    int dx = 0;
    int dy = 0;
};
std::optional<PixelOffset> toolOffset(int toolMode);

// A slot holds something the user sees: a symbol or a text, not moved away to nought by Clear.
bool holdsMark(const AnnotationSlot& slot);

// The slot a new mark takes: the one after annotationCount. After a Clear has lowered the count, a
// slot that still holds a mark in this chart is passed over rather than overwritten. The count is
// every window's, so it reaches the chart's last slot long before one chart is full: from there on
// the mark takes the lowest listed slot that holds nothing in this chart (never one above the
// count, so the list still finds it). None when every slot of this chart from kFirstListedSlot
// holds a mark: the chart is full.
std::optional<int> nextAnnotationSlot(int annotationCount, int capacity, const SlotReader& slotAt);

// What the user is told when the chart holds as many marks as it can.
inline constexpr char kAnnotationsFull[] =
    "This graph holds as many annotations as it can. Erase some to add new ones.";

// The data-point marker's text: the point's time, "\r", the level with one decimal and " dB".
QString markerText(double dateTime, float level, const QLocale& locale);

// One row of the Erase Annotation list.
struct AnnotationRow {
    int slot = 0;
    QString no;  // the row's number, from 1
    QString time;
    QString contents;  // "X" for a cross, else the text
};

// The rows for slots kFirstListedSlot to annotationCount, in slot order: every cross, and every other
// slot whose text is not empty. Nothing caps the count.
std::vector<AnnotationRow> annotationRows(int annotationCount, const SlotReader& slotAt,
                                          const QLocale& locale);

}  // namespace qm764::graph

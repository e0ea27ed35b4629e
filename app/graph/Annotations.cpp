/*
 * Works out where a new mark goes and what the Erase list shows, reading each chart slot through
 * the SlotReader. holdsMark decides whether a slot counts as taken, and both nextAnnotationSlot
 * and annotationRows rely on it.
 */
#include "app/graph/Annotations.h"

#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphTextForms.h"

#include <algorithm>

namespace qm764::graph {

std::optional<PixelOffset> toolOffset(int toolMode) {
    switch (toolMode) {
        case tmText:
            return PixelOffset{1, 7};
        case tmCross:
            return PixelOffset{15, 15};
        default:
            return std::nullopt;
    }
}

bool holdsMark(const AnnotationSlot& slot) {
    // A text-only slot with no text shows nothing, wherever it sits.
    if (slot.type == kTextAlone && slot.text.isEmpty()) return false;
    // A slot that Clear moved to x 0, y 0 counts as free.
    return slot.x != 0.0 || slot.y != 0.0;
}

std::optional<int> nextAnnotationSlot(int annotationCount, int capacity, const SlotReader& slotAt) {
    // First pass: e.g. count 4 and capacity 10 try slots 5 to 9, skipping any this chart still
    // shows.
    for (int slot = annotationCount + 1; slot < capacity; ++slot)
        if (!holdsMark(slotAt(slot))) return slot;
    // Second pass, once the shared count has run past this chart: only listed slots up to the
    // count, never beyond the chart's last slot.
    for (int slot = kFirstListedSlot; slot <= std::min(annotationCount, capacity - 1); ++slot)
        if (!holdsMark(slotAt(slot))) return slot;
    return std::nullopt;
}

QString markerText(double dateTime, float level, const QLocale& locale) {
    return timeText(dateTime, locale) + u'\r' + oneDecimalText(level, locale) + QStringLiteral(" dB");
}

std::vector<AnnotationRow> annotationRows(int annotationCount, const SlotReader& slotAt,
                                          const QLocale& locale) {
    std::vector<AnnotationRow> rows;
    for (int slot = kFirstListedSlot; slot <= annotationCount; ++slot) {
        const AnnotationSlot s = slotAt(slot);
        if (s.type != kCross && s.text.isEmpty()) continue;
        // The number comes from the rows kept so far, so skipped slots leave no gap in the
        // numbering.
        rows.push_back({slot, QString::number(rows.size() + 1), dateTimeText(s.x, locale),
                        s.type == kCross ? QStringLiteral("X") : s.text});
    }
    return rows;
}

}  // namespace qm764::graph

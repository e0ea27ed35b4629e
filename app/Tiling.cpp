/*
 * Splits an area into a near-square grid of whole-pixel rectangles, laid out row by row.
 */
#include "app/Tiling.h"

#include <cmath>

namespace qm764::app {

std::vector<QRect> tileRects(const QRect& area, int count) {
    std::vector<QRect> rects;
    if (count <= 0 || area.isEmpty()) return rects;
    // Columns are the ceiling of the square root and rows the ceiling of count over columns: a
    // count of 5 gives 3 columns and 2 rows.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    rects.reserve(std::size_t(count));
    // Edges are cut at whole pixels so neighbours meet without gaps or overlaps.
    auto edge = [](int start, int length, int parts, int i) { return start + length * i / parts; };
    for (int row = 0; row < rows; ++row) {
        // The last row holds the remainder: 5 - 3 * 1 = 2 windows, each half the width.
        const int inRow = row == rows - 1 ? count - columns * (rows - 1) : columns;
        const int top = edge(area.top(), area.height(), rows, row);
        const int bottom = edge(area.top(), area.height(), rows, row + 1);
        for (int column = 0; column < inRow; ++column) {
            const int left = edge(area.left(), area.width(), inRow, column);
            const int right = edge(area.left(), area.width(), inRow, column + 1);
            // QRect's corner form includes both corners, so the right and bottom edges step back
            // one pixel.
            rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
        }
    }
    return rects;
}

}  // namespace qm764::app

/*
 * Lays out a grid row as one line of fixed-width fields: each cell is followed by blanks up to its
 * column's width, and column 2 is wider than the others. The span overload does the padding, and
 * the grid overload gathers one row's cells, leaving out the last column.
 */
#include "app/files/GridPrintLine.h"

#include <algorithm>
#include <vector>

#include "app/files/StringGridModel.h"

namespace qm764::files {

namespace {

constexpr int kTimeColumn = 2;
constexpr int kTimeFieldWidth = 17;
constexpr int kFieldWidth = 10;

}  // namespace

int printFieldWidth(int col) {
    return col == kTimeColumn ? kTimeFieldWidth : kFieldWidth;
}

QString gridPrintLine(std::span<const QString> cells) {
    QString line;
    line.reserve(int(cells.size()) * 2 * kTimeFieldWidth);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const QString& cell = cells[c];
        line += cell;
        const int missing = printFieldWidth(int(c)) - int(cell.size());
        // Each missing character adds two blanks: "ab" in column 0 gets 2 × (10 − 2) = 16. A cell
        // as long as its width or longer is written whole, neither padded nor cut.
        if (missing > 0) line.resize(line.size() + 2 * missing, u' ');
    }
    return line;
}

QString gridPrintLine(const StringGridModel& grid, int row) {
    std::vector<QString> cells;
    // The last column is not printed, so a grid with zero or one column gives an empty line.
    const int printed = grid.ColCount() - 1;
    cells.reserve(std::size_t(std::max(printed, 0)));
    for (int c = 0; c < printed; ++c) cells.push_back(grid.Cells(c, row));
    return gridPrintLine(cells);
}

}  // namespace qm764::files

// The printed line of a grid row. A grid is printed as plain text in a fixed-pitch font, one row a
// line: each cell is followed by two spaces for every character it falls short of its field's width,
// so a short cell leaves a field of 2W - L characters and a cell of W characters or more runs straight
// into the next one. The grid's last column is not printed.
#pragma once

#include <QString>

#include <span>

namespace qm764::files {

class StringGridModel;

// The width in characters of a printed column's field: 17 for the time column (2), 10 elsewhere.
int printFieldWidth(int col);

// The line for the cells of columns 0, 1, ... in turn.
QString gridPrintLine(std::span<const QString> cells);

// The line of grid row `row` (0 is the header): its columns 0 to ColCount() - 2.
QString gridPrintLine(const StringGridModel& grid, int row);

}  // namespace qm764::files

// The printout of a table window's or the LEQ window's grid: its rows as lines of fixed-pitch text,
// header first, one row a line, as one print job. Pages hold as many rows as print whole.
#pragma once

#include <QFont>

class QFontMetrics;
class QPagedPaintDevice;
class QPaintDevice;

namespace qm764::files {
class StringGridModel;
}

namespace qm764::app {

// A 10-point fixed-pitch face that our install scripts provide; any fixed-pitch face when it is missing.
QFont gridPrintFont();

// Where the lines go, in device pixels of the printable area.
struct GridPrintLayout {
    int textHeight = 0;   // the height of a text in the printing font
    int lineHeight = 0;   // the line pitch: that height plus 4
    int pageHeight = 0;   // the printable height
    int rowsPerPage = 0;  // rows whose text lies wholly inside the printable height
};

// Row n of a page (from 0) has its top at (n + 1) * lineHeight: the rows whose text then ends within
// the page, and at least one, so a page too short for any row still moves the printout on.
int gridRowsPerPage(int pageHeight, int lineHeight, int textHeight);

GridPrintLayout gridPrintLayout(const QFontMetrics& metrics, int pageHeight);
// The layout on a device in the printing font.
GridPrintLayout gridPrintLayout(QPaintDevice& device);

// Prints every row of the grid onto the device as one job, ended after the last row. The grid is only
// read. False when the job could not begin.
bool printGrid(QPagedPaintDevice& device, const files::StringGridModel& grid);

}  // namespace qm764::app

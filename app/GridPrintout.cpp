#include "app/GridPrintout.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "app/files/GridPrintLine.h"
#include "app/files/StringGridModel.h"

namespace qm764::app {

namespace {

constexpr int kLineX = 1;
constexpr int kLineGap = 4;

}  // namespace

QFont gridPrintFont() {
    // DejaVu Sans Mono is in every Debian desktop and in our install scripts; the hints pick another
    // fixed-pitch face where it is missing, so the columns still line up.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // 10 points on any printer: the lines' pitch is measured in this very font, so they never overlap.
    font.setPointSize(10);
    return font;
}

int gridRowsPerPage(int pageHeight, int lineHeight, int textHeight) {
    if (lineHeight <= 0) return 1;
    return std::max(1, (pageHeight - textHeight) / lineHeight);
}

GridPrintLayout gridPrintLayout(const QFontMetrics& metrics, int pageHeight) {
    GridPrintLayout layout;
    // A text's height is the font's, whatever the text: ascent and descent, so no two lines touch.
    layout.textHeight = metrics.height();
    layout.lineHeight = layout.textHeight + kLineGap;
    layout.pageHeight = pageHeight;
    layout.rowsPerPage = gridRowsPerPage(pageHeight, layout.lineHeight, layout.textHeight);
    return layout;
}

GridPrintLayout gridPrintLayout(QPaintDevice& device) {
    return gridPrintLayout(QFontMetrics(gridPrintFont(), &device), device.height());
}

bool printGrid(QPagedPaintDevice& device, const files::StringGridModel& grid) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // A printer's engine can carry the transform of its last job (a chart scaled onto the page) into
    // this one until it is given another: give it ours before the first line.
    painter.resetTransform();
    painter.setFont(gridPrintFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const GridPrintLayout layout = gridPrintLayout(metrics, device.height());
    const int ascent = metrics.ascent();
    int onPage = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (onPage == layout.rowsPerPage) {
            device.newPage();
            onPage = 0;
        }
        QString line = files::gridPrintLine(grid, row);
        // Spaces at the end put no ink on paper, but laying them out took a fifth of the time.
        qsizetype inked = line.size();
        while (inked > 0 && line[inked - 1] == u' ') --inked;
        line.truncate(inked);
        // The line's top lies one pitch below the previous one's; text is drawn from its baseline.
        painter.drawText(kLineX, (onPage + 1) * layout.lineHeight + ascent, line);
        ++onPage;
    }
    painter.end();
    return true;
}

}  // namespace qm764::app

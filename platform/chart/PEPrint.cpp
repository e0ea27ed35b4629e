// The chart's two dialogs: customisation and printing.
#include <qcustomplot.h>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "platform/chart/PECustomizeDialog.h"
#include "platform/chart/PESGraph.h"

void PESGraph::customize() {
    dialogResult_ = 0;
    if (!AllowCustomization()) return;
    qm764::chart::PECustomizeDialog dialog(*this, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        dialog.applyTo(*this);
        dialogResult_ = 1;
        resetImage();
    }
    emit OnCustomizeDlg();
}

void PESGraph::printDialog() {
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = printer_;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    QPrintDialog dialog(printer, this);
    if (runDialog(dialog) == QDialog::Accepted) printTo(*printer);
}

void PESGraph::printTo(QPrinter& printer) {
    if (dataDirty_) syncData();
    syncLook();
    syncRanges();
    // Lay the chart out for the page, whatever the window's size or state: a window shrunk by Tile or
    // minimised would otherwise leave a strip of axis labels on the paper. The page is measured at the
    // recording's resolution, which is the screen's: the plot measures its texts with screen metrics,
    // so drawn straight onto a printer of 600 or 1200 dots per inch its fonts would come out many
    // times too large for the layout. Played back, the recording grows to the printer's resolution.
    QPicture picture;
    const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
    const int w = std::max(1, int(inches.width() * picture.logicalDpiX()));
    const int h = std::max(1, int(inches.height() * picture.logicalDpiY()));
    {
        QCPPainter recorder(&picture);
        recorder.setMode(QCPPainter::pmVectorized);
        recorder.setMode(QCPPainter::pmNoCaching);
        // Hairlines of one device pixel would all but vanish at printer resolution.
        recorder.setMode(QCPPainter::pmNonCosmetic);
        plot_->toPainter(&recorder, w, h);
    }
    // The plot keeps the layout it was last drawn with: lay it out for the window again.
    plot_->replot(QCustomPlot::rpImmediateRefresh);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(page.width() / w, page.height() / h);
    // The printer's engine keeps the last transform it was given into its next job, so the scaling is
    // undone before the job ends; else a table printed next would come out at this scale.
    painter.save();
    painter.scale(scale * picture.logicalDpiX() / printer.logicalDpiX(),
                  scale * picture.logicalDpiY() / printer.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
    painter.end();
}

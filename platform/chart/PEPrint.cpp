// The chart's two dialogs: customisation and printing.
#include <qcustomplot.h>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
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
    // Lay the chart out at screen size and record it at the screen's resolution: the plot measures
    // its texts with screen metrics, so drawn straight onto a printer of 600 or 1200 dots per inch
    // its fonts would come out many times too large for the layout. Played back, the recording keeps
    // every proportion and is scaled onto the page.
    const int w = plot_->width() > 50 ? plot_->width() : 1000;
    const int h = plot_->height() > 50 ? plot_->height() : 600;
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        recorder.setMode(QCPPainter::pmVectorized);
        recorder.setMode(QCPPainter::pmNoCaching);
        // Hairlines of one device pixel would all but vanish at printer resolution.
        recorder.setMode(QCPPainter::pmNonCosmetic);
        plot_->toPainter(&recorder, w, h);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(page.width() / w, page.height() / h);
    // Played back, a recording already grows from its resolution to the printer's.
    painter.scale(scale * picture.logicalDpiX() / printer.logicalDpiX(),
                  scale * picture.logicalDpiY() / printer.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.end();
}

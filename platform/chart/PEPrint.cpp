// The chart's two dialogs: customisation and printing.
#include <qcustomplot.h>
#include <QPrintDialog>
#include <QPrinter>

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
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (runDialog(dialog) == QDialog::Accepted) printTo(printer);
}

void PESGraph::printTo(QPrinter& printer) {
    if (dataDirty_) syncData();
    syncLook();
    syncRanges();
    QCPPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // Lay the chart out at screen size, then scale it onto the page so fonts keep their proportions.
    const int w = plot_->width() > 50 ? plot_->width() : 1000;
    const int h = plot_->height() > 50 ? plot_->height() : 600;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(page.width() / w, page.height() / h);
    painter.scale(scale, scale);
    plot_->toPainter(&painter, w, h);
    painter.end();
}

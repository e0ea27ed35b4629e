// The chart's two dialogs: customisation and printing.
#include <qcustomplot.h>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/chart/PECustomizeDialog.h"
#include "platform/chart/PESGraph.h"

void PESGraph::customize() {
    m_dialogResult = 0;
    if (!AllowCustomization()) return;
    PECustomizeDialog dialog(*this, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        dialog.applyTo(*this);
        m_dialogResult = 1;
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
    if (m_dataDirty) syncData();
    syncLook();
    syncRanges();
    QCPPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // Lay the chart out at screen size, then scale it onto the page so fonts keep their proportions.
    const int w = m_plot->width() > 50 ? m_plot->width() : 1000;
    const int h = m_plot->height() > 50 ? m_plot->height() : 600;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(page.width() / w, page.height() / h);
    painter.scale(scale, scale);
    m_plot->toPainter(&painter, w, h);
    painter.end();
}

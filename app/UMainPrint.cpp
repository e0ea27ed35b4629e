// File > Print and File > Printer Setup: the active child window prints by its kind, a table or the
// LEQ table as fixed-pitch text lines, a graph window through its chart's own dialogs.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "app/GridPrintout.h"
#include "app/GridWindow.h"
#include "app/UMain.h"
#include "app/graph/UGraph.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;

namespace {

// The four customisation pages printing hides, so its dialog offers only what concerns the printout.
void allowCustomizationPages(PESGraph& chart, bool allow) {
    chart.setAllowFontPage(allow);
    chart.setAllowPage1(allow);
    chart.setAllowPage2(allow);
    chart.setAllowSubsetsPage(allow);
}

// Lends the main window's printer to a chart for one print dialog.
class LentPrinter {
public:
    LentPrinter(PESGraph& chart, QPrinter& printer) : chart_(&chart) { chart.setPrinter(&printer); }
    ~LentPrinter() {
        if (chart_) chart_->setPrinter(nullptr);
    }
    LentPrinter(const LentPrinter&) = delete;
    LentPrinter& operator=(const LentPrinter&) = delete;

private:
    QPointer<PESGraph> chart_;
};

void printChart(PESGraph& target, QPrinter& printer) {
    // The dialogs run their own message loops: the window may go meanwhile.
    QPointer<PESGraph> chart(&target);
    allowCustomizationPages(*chart, false);
    chart->setPEactions(chart::sgCustomize);
    if (!chart) return;
    // Allowed again whatever the user did, so Graph Option shows every page afterwards.
    allowCustomizationPages(*chart, true);
    const LentPrinter lent(*chart, printer);
    chart->setPEactions(chart::sgPrintDialog);
}

}  // namespace

QPrinter& TfrmMain::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TfrmMain::btnPrintClick() {
    // The child that is current in the client area, even while another program has the focus.
    QMdiSubWindow* frame = ClientArea->currentSubWindow();
    QWidget* child = frame ? frame->widget() : nullptr;
    if (!child) return;  // nothing to print

    if (const auto* gridWindow = dynamic_cast<const TGridWindow*>(child)) {
        QPointer<QWidget> guard(child);
        const bool print = env_.printDialog ? env_.printDialog(Printer()) : [this] {
            QPrintDialog dialog(&Printer(), this);
            // The printout is one run over all rows: no page ranges or selection to honour.
            dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                              QAbstractPrintDialog::PrintCollateCopies);
            return dialog.exec() == QDialog::Accepted;
        }();
        if (print && guard) app::printGrid(Printer(), gridWindow->grid());
        return;
    }
    if (auto* graph = qobject_cast<TfrmGraph*>(child)) printChart(*graph->PESGraph1, Printer());
    // The control panel and the service window have nothing to print.
}

void TfrmMain::PrinterSetup1Click() {
    // The choices stay in the printer for the printouts that follow; the answer itself is not used.
    if (env_.printerSetup) {
        env_.printerSetup(Printer());
        return;
    }
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

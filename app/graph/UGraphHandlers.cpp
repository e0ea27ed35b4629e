// The graph window's life cycle, drawing tools, zoom, Clear, the sampling-interval box and the chart
// template.
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/Artwork.h"
#include "app/Messages.h"
#include "app/ProgramState.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/SamplingRateItems.h"
#include "app/graph/UGraph.h"
#include "meter/RealTimeRules.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;
using namespace qm764::chart;

namespace {

// Thirty seconds as a day fraction, in the single precision the Real-Time Graph's span is kept in.
constexpr float kThirtySeconds = 0.00034722223f;
constexpr int kClearPoints = 200;

const QStringList DataSetHeader{"Set", "DATE", "TIME", "Rate", "Nums", "A/C", "Fa/Sl", "LEVEL"};
constexpr int kDataSetColumnWidths[] = {25, 60, 60, 40, 40, 40, 40, 60};

// One save question of a closing window. Cancel keeps the window; Yes clears the mark and runs
// File > Save, which saves the active child window, and the window closes whatever that did; No
// clears the mark only where noClears says so.
bool askToSave(QWidget* window, const QString& question, bool& unsaved, bool noClears, TChildHost& host) {
    switch (app::Confirm(window, question, app::TButtons::YesNoCancel)) {
        case app::TAnswer::Cancel:
            return false;
        case app::TAnswer::Yes:
            unsaved = false;
            host.saveActiveChild();
            return true;
        case app::TAnswer::No:
            if (noClears) unsaved = false;
            return true;
    }
    return true;
}

}  // namespace

TfrmGraph* TfrmGraph::OpenChartFile(TChildHost& host, const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Read and decoded before any window exists: a file that is no chart file leaves none.
    chart::ChartState state = app::readChartFile(path);
    auto* window = new TfrmGraph(host);
    window->setWindowTitle(QDir::toNativeSeparators(path));
    window->PESGraph1->adoptState(std::move(state));
    window->PESGraph1->setPEactions(sgReinitAndReset);
    window->UpdateGraphStatistics();
    return window;
}

void TfrmGraph::FormCreate() {
    Grid2->setHorizontalHeaderLabels(DataSetHeader);
    for (int c = 0; c < Grid2->columnCount(); ++c) Grid2->setColumnWidth(c, kDataSetColumnWidths[c]);
    for (int c = 0; c < Grid2->columnCount(); ++c) Grid2->setItem(0, c, new QTableWidgetItem());
}

void TfrmGraph::FormShow() {
    showingColor_ = true;
    ToolButton6->setChecked(true);
    showingColor_ = false;
    PESGraph1->setArrowCursor(1);
    state_.Graph.ToolMode = tmNormal;
    // Some charts divide by zero on their way to a level; with the option on they get inf or NaN.
    if (state_.DiscardFloatError) {
        if (state_.FloatPolicy.discard())
            state_.FloatPolicy.reapply();
        else
            state_.FloatPolicy.setDiscard(true);
    }
    const QStringList items = graph::samplingRateItems(QLocale());
    for (int i = 0; i < items.size() && i < txtSamplingRate->count(); ++i)
        txtSamplingRate->setItemText(i, items[i]);
}

void TfrmGraph::FormActivate() {
    // Output Tabular to graph belongs to the table windows.
    host_.nonTableActivated();
}

bool TfrmGraph::FormCloseQuery() {
    bool canClose = true;
    const QString caption = windowTitle();
    // A download still fills this window's list and chart once its blocks are in.
    if (state_.DataLoggerBusy && caption == DataLoggerCaption) return false;
    // The data logger's mark goes when any graph window closes, so No leaves it to FormClose.
    if (state_.DataLoggerUnsaved && caption == DataLoggerCaption)
        canClose = askToSave(this, "Save DataLogger Data ?", state_.DataLoggerUnsaved, false, host_);
    if (state_.RealTimeUnsaved && caption == RealTimeGraphCaption)
        canClose = askToSave(this, "Save Real-Time Graph ?", state_.RealTimeUnsaved, true, host_);
    return canClose;
}

void TfrmGraph::FormClose() {
    state_.DataLoggerUnsaved = false;
    const QString caption = windowTitle();
    if (caption == DataLoggerCaption) {
        state_.DataLoggerGraph = nullptr;
    } else if (caption == RealTimeGraphCaption) {
        host_.realTimeGraphClosed();
    }
}

void TfrmGraph::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

int TfrmGraph::selectedDataSet() const {
    const QList<QTableWidgetSelectionRange> ranges = Grid2->selectedRanges();
    if (ranges.isEmpty()) return -1;
    int top = ranges.front().topRow();
    for (const auto& r : ranges) top = std::min(top, r.topRow());
    const QTableWidgetItem* date = Grid2->item(top, 1);
    // A row without a date stands for no data set.
    return date && !date->text().isEmpty() ? top : -1;
}

void TfrmGraph::Grid2Click() {
    if (markingShownSet_) return;
    if (const int index = selectedDataSet(); index >= 0) emit ShowDataSet(index);
}

void TfrmGraph::markShownDataSet(int index) {
    if (index < 0 || index >= Grid2->rowCount() || selectedDataSet() == index) return;
    const QScopedValueRollback quiet(markingShownSet_, true);
    Grid2->selectRow(index);
}

void TfrmGraph::ChangeDateTime1Click() {
    if (const int index = selectedDataSet(); index >= 0) emit ChangeSetStart(index);
}

void TfrmGraph::ToolButton4Click() {
    PESGraph1->setArrowCursor(1);
    state_.Graph.ToolMode = tmNormal;
}

void TfrmGraph::ToolButton5Click() {
    PESGraph1->setArrowCursor(app::crossCursor());
    state_.Graph.ToolMode = tmCross;
}

void TfrmGraph::ToolButton9Click() {
    PESGraph1->setArrowCursor(2);
    state_.Graph.ToolMode = tmText;
}

void TfrmGraph::ToolButton7Click() {
    PESGraph1->setViewingStyle(ToolButton7->isChecked() ? sgMonochrome : sgColor);
    redraw();
}

void TfrmGraph::PESGraph1ZoomIn() {
    UndoZoom->setEnabled(true);
}

void TfrmGraph::UndoZoomClick() {
    PESGraph1->setPEactions(sgUndoZoom);
    try {
        PESGraph1->setPEnarg1(0);
        PESGraph1->setPEnarg2(0);
        PESGraph1->setPEactions(sgResetImage);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
    UndoZoom->setEnabled(false);
}

void TfrmGraph::tbntClrClick() {
    if (TfrmGraph* realTime = state_.RealTimeGraph) {
        realTime->setWindowTitle(RealTimeGraphCaption);
        host_.realTimeGraphCleared();
        realTime->tbntSep3->setVisible(true);
        realTime->tbntClr->setVisible(true);
    }
    const double now = host_.currentDateTime();
    app::ResetChart(*PESGraph1, 1, kClearPoints, now, now + double(kThirtySeconds), app::kLevelMin,
                    app::kLevelMax);
    PESGraph1->setXDataII(0, -1, 0.0);
    PESGraph1->setYData(0, -1, 0.0f);
    state_.RealTimeCount = 0;
    for (int i = 3; i <= state_.Graph.AnnotationCount; ++i) {
        PESGraph1->setGraphAnnotationX(i, 0.0);
        PESGraph1->setGraphAnnotationY(i, 0.0);
    }
    // The next annotation, in any graph window, takes slot 4.
    state_.Graph.AnnotationCount = 3;
    redraw();
}

void TfrmGraph::txtSamplingRateChange() {
    if (state_.RealTimeRunning) {
        if (const std::optional<int> item = meter::samplingRateItemIndex(state_.RealTimeRate))
            txtSamplingRate->setCurrentIndex(*item);
        app::ShowMessage(this, "Can not change Sampling Rate while Real-Time is running.");
        return;
    }
    if (const std::optional<float> rate = meter::realTimeRateFromText(txtSamplingRate->currentText()))
        state_.RealTimeRate = *rate;
}

void TfrmGraph::Button1Click() {
    PESGraph1->setPEactions(sgCustomize);
}

void TfrmGraph::PESGraph1CustomizeDlg() {
    if (PESGraph1->DialogResult() != 1) return;
    if (app::Confirm(this, "Do you want to save the changes ?", app::TButtons::YesNo) != app::TAnswer::Yes)
        return;
    const QString file = app::templatePath(host_.programDataFolder());
    const QString folder = QFileInfo(file).path() + '/';
    // The user's data folder itself may not exist yet on a fresh account.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        app::ShowError(this, "Cannot create " + QDir::toNativeSeparators(folder) + " directory.");
        return;
    }
    try {
        app::StoreChartTemplate(*PESGraph1, file);
    } catch (const app::ChartFileError& e) {
        app::ShowError(this, QString::fromStdString(e.what()));
    }
}

void TfrmGraph::redraw() {
    try {
        app::RedrawChart(*PESGraph1);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
}

// The main window's side of the data logger: Load Data and Erase Memory as thin adapters over the
// meter library, the "DataLogger" window they fill, and the data set it shows.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/BusyLoop.h"
#include "app/ChildPlacement.h"
#include "app/Messages.h"
#include "app/UDateTime.h"
#include "app/UMain.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/SeriesStatistics.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "meter/DataSetsTemp.h"
#include "meter/MemoryImage.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/DateTimeValue.h"

using namespace qm764;

namespace {

// The new window's chart until the first set arrives: 500 points over 500 seconds from now.
constexpr int kFirstChartPoints = 500;

// The data-set list: one row per set, the first one selected.
void fillDataSetList(QTableWidget& grid, const meter::DataSetStore& store) {
    const std::vector<meter::DataSetRow> rows = meter::dataSetRows(store, QLocale());
    grid.setUpdatesEnabled(false);
    // No row stands for the set on the chart until one of the new sets is shown.
    grid.clearSelection();
    grid.clearContents();
    grid.setRowCount(int(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.setItem(int(r), int(c), new QTableWidgetItem(rows[r][c]));
    // The columns keep their widths where the texts fit; a font wider than the one they were laid
    // out for would otherwise cut dates and times short.
    for (int c = 0; c < grid.columnCount(); ++c) {
        const int laidOut = grid.columnWidth(c);
        grid.resizeColumnToContents(c);
        if (grid.columnWidth(c) < laidOut) grid.setColumnWidth(c, laidOut);
    }
    grid.setUpdatesEnabled(true);
}

void setCell(QTableWidget& grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
}

// A set without samples has no level to show, nor a point for a cursor to stand on: the fields that
// would describe its samples are emptied rather than left to tell of the set shown before.
void clearSampleFields(TfrmGraph& window) {
    for (QLineEdit* field :
         {window.txtAvgAll, window.txtMax, window.txtMaxTime, window.txtMin, window.txtMinTime,
          window.txtCursorA, window.txtCursorATime, window.txtCursorB, window.txtCursorBTime, window.txtMaxAB,
          window.txtMaxABTime, window.txtMinAB, window.txtMinABTime, window.txtAvgAB})
        field->clear();
    for (int line = 0; line < 2; ++line) {
        window.PESGraph1->setVertLineAnnotation(line, 0.0);
        window.PESGraph1->setVertLineAnnotationText(line, QString());
    }
}

// A level and its time as the chart holds them, at a point index of the set shown.
void showExtreme(const PESGraph& chart, int point, QLineEdit& level, QLineEdit& time) {
    if (point < 0 || point >= chart.Points()) {
        level.clear();
        time.clear();
        return;
    }
    const QLocale locale;
    level.setText(graph::oneDecimalText(chart.YData(0, point), locale));
    time.setText(graph::dateTimeText(chart.XDataII(0, point), locale));
}

}  // namespace

void TfrmMain::LoadData1Click() {
    if (State.LeqRunning) {
        app::ShowMessage(this, TProgramState::kMeterBusyWithLeq);
        return;
    }
    if (State.DataLoggerBusy) return;  // the guard keeps the commands off; this keeps direct calls out
    const double now = currentDateTime();
    if (!Meter.Connected) {
        app::ShowMessage(this, "There is no connection with meter !");
        return;
    }
    if (Meter.MeterRecording) {
        app::ShowMessage(this, "The meter is recording data, please stop recording before loading data.");
        return;
    }
    OpenDataLoggerGraph(now);

    // Polling resumes whatever happens below; the transfer has stopped it.
    const auto resumePolling = qScopeGuard([this] { MainTimer->start(); });
    // Until the abort is written the meter is still in its dump: nothing else may reach for it, and
    // the window being filled stays; Save would copy or draw the memory the blocks are replacing.
    const app::BusyGuard guard({LoadData1, EraseMemory1, Open1, Save1},
                               {btnDataLogger, SpeedButton1, SpeedButton2});
    const QScopedValueRollback busy(State.DataLoggerBusy, true);

    const meter::DownloadResult result = DownloadLogger();
    if (!result.folderError.isEmpty()) {
        app::ShowError(this, QDir::toNativeSeparators(result.folderError));
        return;
    }
    const meter::DownloadOutcome outcome = meter::downloadOutcome(result.code);
    if (outcome.unsaved) State.DataLoggerUnsaved = true;
    if (!outcome.message.isEmpty()) app::ShowMessage(this, outcome.message);
    if (outcome.abort) logger_->AbortDownload();
}

meter::TransferProgress TfrmMain::downloadProgress(app::MessagePump& pump) {
    meter::TransferProgress progress;
    progress.ShowTransferProgress = [this](int total) { ShowTransferProgress(total); };
    progress.blockReceived = [this, &pump](int received, int) {
        if (!frmScope) return false;
        // The count reaches the screen only when messages are handed over, so the window is brought
        // up to date just then: its bar would otherwise paint itself at once on every visible step.
        if (!pump.due()) return true;
        frmScope->ShowBytesReceived(received);
        pump.letThroughNow();
        // Only this window's owner can take it away; then there is no one left to report to.
        return bool(frmScope);
    };
    progress.closeProgress = [this] { frmScope.reset(); };
    return progress;
}

meter::DownloadResult TfrmMain::DownloadLogger() {
    app::MessagePump pump;
    meter::DownloadSteps steps;
    steps.ParseMemoryImage = [this] { return ParseMemoryImage(); };
    steps.showFirstSet = [this] { ShowDataSet(0); };
    steps.tempFolder = DataSetsTempFolder();
    meter::DownloadResult result =
        logger_->DownloadLogger(MemoryImage, State.ImageEndAddress, steps, downloadProgress(pump));
    keepCollectionImage(result);
    return result;
}

void TfrmMain::keepCollectionImage(meter::DownloadResult& result) {
    if (result.collectionImage) State.CollectionImage = std::move(result.collectionImage);
    if (!result.tempError.isEmpty())
        app::ShowError(
            this, result.tempError + QStringLiteral("\nThe data sets are shown all the same, and File > Save "
                                                    "still saves them."));
}

int TfrmMain::TransferMemory() {
    app::MessagePump pump;
    return logger_->TransferMemory(MemoryImage, State.ImageEndAddress, downloadProgress(pump));
}

void TfrmMain::ShowTransferProgress(int total) {
    // Nothing of the main window needs painting again for it: the window system keeps what the
    // progress window covers.
    frmScope = app::showDownloadProgress(this, total);
}

int TfrmMain::ParseMemoryImage() {
    const int result =
        meter::ParseMemoryImage(MemoryImage, State.ImageEndAddress, nowDateTime(), State.DataSetStore);
    if (meter::keepsDownloadedImage(result) && State.DataLoggerGraph)
        fillDataSetList(*State.DataLoggerGraph->Grid2, State.DataSetStore);
    return result;
}

QString TfrmMain::DataSetsTempFolder() const {
    // The program's own folder is read-only once installed; what it writes for itself goes to its
    // data folder.
    return meter::dataSetsTempFolder(UserFolder, programDataFolder());
}

QDateTime TfrmMain::nowDateTime() const {
    if (const auto now = win::decodeDateTime(currentDateTime())) return QDateTime(now->date, now->time);
    return QDateTime::currentDateTime();
}

TfrmGraph* TfrmMain::OpenDataLoggerGraph(double now, bool settle) {
    if (TfrmGraph* existing = State.DataLoggerGraph) {
        if (QMdiSubWindow* frame = frameOf(existing)) frame->showNormal();
        return existing;
    }
    auto* window = new TfrmGraph(*this, this);
    State.DataLoggerGraph = window;
    window->setWindowTitle(DataLoggerCaption);
    window->pnlDataSets->setVisible(true);
    QMdiSubWindow* frame = frameOf(window);
    frame->showNormal();
    // The main window's client area is what lies below its menu bar; the window leaves room at the
    // bottom for the tool bar and status bar that share it, and stays inside what is visible.
    placeChild(*frame, [this](QMdiSubWindow& f) {
        app::placeInside(f, QRect(0, 0, width(), height() - menuBar()->height() - 60));
    });
    try {
        app::InitChart(*window->PESGraph1, 1, kFirstChartPoints, now,
                       now + kFirstChartPoints / win::kSecondsPerDay, app::kLevelMin, app::kLevelMax,
                       programDataFolder());
    } catch (const app::ChartFileError& e) {
        // A template that cannot be read: the window goes on with the chart as made, and the user
        // hears why.
        app::ShowError(this, QString::fromStdString(e.what()));
    }
    window->PESGraph1->setAllowGraphAnnotHotSpots(true);
    connect(window, &TfrmGraph::ShowDataSet, this, &TfrmMain::ShowDataSet);
    connect(window, &TfrmGraph::ChangeSetStart, this, &TfrmMain::ChangeSetStart);
    if (settle) {
        window->repaint();
        Delay(300);
    }
    return window;
}

void TfrmMain::ShowDataSet(int index) {
    TfrmGraph* window = State.DataLoggerGraph;
    const meter::DataSetStore& store = State.DataSetStore;
    if (!window || index < 0 || index >= store.setCount()) return;
    const std::size_t first = store.firstSample(index);
    const int n = store.DataSetCounts[std::size_t(index)];
    if (n < 0 || first + std::size_t(n) > store.SampleLevels.size()) return;
    const double start = store.DataSetStarts[std::size_t(index)];
    const int interval = store.DataSetIntervals[std::size_t(index)];
    const double dt = interval / win::kSecondsPerDay;
    window->markShownDataSet(index);

    // Up to one interval beyond the last sample.
    PESGraph& chart = *window->PESGraph1;
    app::ResetChart(chart, 1, n, start, start + n * dt, app::kLevelMin, app::kLevelMax);
    PegrpSetData(chart, chart::kPropXDataII, store.SampleTimes.data() + first, n);
    PegrpSetData(chart, chart::kPropYData, store.SampleLevels.data() + first, n);

    const QLocale locale;
    window->txtStartTime->setText(graph::dateTimeText(start, locale));
    window->txtSamplingRate->setEditText(QString::number(interval));
    window->txtDataNo->setText(QString::number(n));
    if (n == 0) {
        clearSampleFields(*window);
    } else {
        showExtreme(chart, store.DataSetMaxIndexes[std::size_t(index)], *window->txtMax, *window->txtMaxTime);
        showExtreme(chart, store.DataSetMinIndexes[std::size_t(index)], *window->txtMin, *window->txtMinTime);
        window->txtAvgAll->setText(graph::oneDecimalText(store.DataSetMeans[std::size_t(index)], locale));
    }

    // Range first, then the thumbs, so no thumb ever stands outside the range; without samples the
    // range stays 0 to 0 and no thumb names a point. The cursors follow once, from where the thumbs
    // end: a run for each change would only draw the chart again and again on the way there, and a
    // set as long as the one before (or the same set at corrected times) would change no thumb and
    // leave the cursors showing the old levels and times. A set of one sample has the range 0 to 0,
    // on which the thumbs move no cursor: both stand on its sample, so no field tells of the set
    // shown before.
    window->scaleSliderQuietly(n);
    if (n == 1)
        window->showSinglePointCursors();
    else
        window->Slider1ValueChange1();

    // The cursors have drawn the chart, unless a set without samples gave them nothing to do.
    if (n != 0) return;
    try {
        app::RedrawChart(chart);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
}

void TfrmMain::ChangeSetStart(int index) {
    if (!State.DataLoggerGraph || index < 0 || index >= State.DataSetStore.setCount()) return;
    const app::DateTimeAnswer answer = app::askDateTime(this, nowDateTime());
    if (answer.result != app::mrOk) return;
    // The dialog ran a message loop of its own; what it was asked for must still be there.
    meter::DataSetStore& store = State.DataSetStore;
    TfrmGraph* window = State.DataLoggerGraph;
    if (!window || index >= store.setCount()) return;

    const double start = win::encodeDateTime(answer.date, answer.time);
    const double dt = store.DataSetIntervals[std::size_t(index)] / win::kSecondsPerDay;
    store.DataSetStarts[std::size_t(index)] = start;
    const QLocale locale;
    setCell(*window->Grid2, index, 1, meter::setDateText(answer.date, locale));
    setCell(*window->Grid2, index, 2, meter::setTimeText(answer.time));
    const std::size_t first = store.firstSample(index);
    const int n = store.DataSetCounts[std::size_t(index)];
    for (int k = 0; k < n && first + std::size_t(k) < store.SampleTimes.size(); ++k)
        store.SampleTimes[first + std::size_t(k)] = start + k * dt;
    ShowDataSet(index);
}

void TfrmMain::EraseMemory1Click() {
    if (State.LeqRunning) {
        app::ShowMessage(this, TProgramState::kMeterBusyWithLeq);
        return;
    }
    if (State.DataLoggerBusy) return;
    // The connection is not asked: without a meter the erase fails at the open.
    if (Meter.MeterRecording) {
        app::ShowMessage(this, "The meter is recording data, please stop recording before erasing data.");
        return;
    }
    if (app::Confirm(this, "Are you sure to erase memory ?", app::TButtons::YesNo) != app::TAnswer::Yes)
        return;
    if (const QString message = meter::eraseMessage(EraseMemory()); !message.isEmpty())
        app::ShowMessage(this, message);
}

int TfrmMain::EraseMemory() {
    return logger_->EraseMemory();
}

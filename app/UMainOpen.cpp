// The main window's side of File > Open (collections, chart files, text tables into table windows),
// files named on the command line, and Output Tabular to graph.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <new>

#include "app/BusyLoop.h"
#include "app/ChildPlacement.h"
#include "app/Messages.h"
#include "app/UList.h"
#include "app/UMain.h"
#include "app/UOpenSave.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "app/files/TextValues.h"
#include "app/graph/UGraph.h"
#include "meter/CollectionFile.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/ReadableFile.h"
#include "platform/win/WholeFile.h"

using namespace qm764;

namespace {

const QString kCollectionFilter = QStringLiteral("Data Sets Collection (*.REC)|*.REC");
const QString kSingleFilter =
    QStringLiteral("Graph file(*.ghf,only for QM764)|*.GHF|TXT file(*.txt,data seperated by tab)|*.TXT");
const QString kCsvFilter = QStringLiteral("|EXCEL file format(*.CSV,seperated by comma)|*.CSV");
const QString kNoDataToGraph = QStringLiteral("No data to graph !");

// The single-file open offers comma-separated files only where a comma cannot stand in the numbers.
QString singleFilter(const QString& decimalSeparator) {
    return decimalSeparator == u"," ? kSingleFilter : kSingleFilter + kCsvFilter;
}

// The message of a date and time that does not convert, naming the text.
QString notADateTime(QStringView date, QStringView time) {
    return u'\'' + date.toString() + u' ' + time.toString() +
           QStringLiteral("' is not a valid date and time");
}

// A child window closed while a loop let messages through: gone, or hidden until it is freed.
bool closed(QWidget* child) {
    return !child || !child->parentWidget() || child->parentWidget()->isHidden();
}

// After this many rows, the rest of a long file is judged by them.
constexpr int kRowsForEstimate = 256;

// Room for as many rows as the file holds at the length of the lines read so far: growing a table
// of a million rows step by step would copy it again and again, and take twice its memory meanwhile.
void reserveForFile(files::StringGridModel& grid, const QFile& file, int rows) {
    if (file.isSequential() || file.pos() <= 0) return;
    const qint64 estimate = file.size() / file.pos() * rows + rows;
    try {
        grid.reserveRows(
            int(std::min<qint64>(estimate + estimate / 32, std::numeric_limits<int>::max() / 8)));
    } catch (const std::bad_alloc&) {
        // then the table grows as the rows come
    }
}

int yearOf(double dateTime) {
    const auto decoded = win::decodeDateTime(dateTime);
    return decoded ? decoded->date.year() : QDate::currentDate().year();
}

}  // namespace

QString TfrmMain::openFolder() const {
    return UserFolder.isEmpty() ? ProgramFolder() : UserFolder;
}

void TfrmMain::Open1Click() {
    const int choice = app::askOpenChoice(this, QLocale().decimalPoint());
    if (choice == app::mrOk)
        OpenCollection();
    else if (choice == app::mrNo)
        OpenSingle();
}

void TfrmMain::OpenCollection() {
    // A download fills the same window and image while it lets messages through.
    if (State.DataLoggerBusy) return;
    const double now = currentDateTime();
    OpenDataLoggerGraph(now, false);
    openDefaultSuffix_ = QStringLiteral("REC");
    const QString fileName =
        env_.openFileName({kCollectionFilter, openDefaultSuffix_, openFolder()}).fileName;
    if (fileName.isEmpty()) return;
    openCollectionFile(fileName);
}

void TfrmMain::openCollectionFile(const QString& fileName) {
    QString refusal;
    if (!meter::readCollectionFile(fileName, MemoryImage, &refusal)) {
        if (!refusal.isEmpty()) app::ShowError(this, refusal);
        return;
    }
    meter::DownloadSteps steps;
    steps.ParseMemoryImage = [this] { return ParseMemoryImage(); };
    steps.showFirstSet = [this] { ShowDataSet(0); };
    steps.tempFolder = DataSetsTempFolder();
    // No result is reported, and whether the logger's data are saved stays as it was: a file's sets
    // are saved already.
    meter::DownloadResult result = meter::openCollectionImage(MemoryImage, State.ImageEndAddress, steps);
    keepCollectionImage(result);
    if (!result.folderError.isEmpty()) app::ShowError(this, QDir::toNativeSeparators(result.folderError));
}

void TfrmMain::OpenSingle() {
    const QString fileName =
        env_.openFileName({singleFilter(QLocale().decimalPoint()), openDefaultSuffix_, openFolder()})
            .fileName;
    if (fileName.isEmpty()) return;
    openSingleFile(fileName);
}

void TfrmMain::openSingleFile(const QString& fileName) {
    // The extension alone decides, whatever the dialog's filter offered.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"ghf")
        openChartFile(fileName);
    else if (extension == u"txt")
        openTableFile(fileName, files::kTab);
    else if (extension == u"csv")
        openTableFile(fileName, files::kComma);
}

void TfrmMain::OpenFile(const QString& fileName) {
    if (QFileInfo(fileName).suffix().toLower() == u"rec") {
        if (State.DataLoggerBusy) return;
        OpenDataLoggerGraph(currentDateTime(), false);
        openCollectionFile(fileName);
        return;
    }
    openSingleFile(fileName);
}

void TfrmMain::openChartFile(const QString& fileName) {
    TfrmGraph* window = nullptr;
    try {
        window = TfrmGraph::OpenChartFile(*this, fileName);
    } catch (const app::ChartFileError& e) {
        app::ShowError(this, QString::fromStdString(e.what()));
        return;
    }
    if (QMdiSubWindow* frame = frameOf(window))
        placeChild(*frame, [this](QMdiSubWindow& f) {
            app::placeInside(f, QRect(0, 0, width(), height() - menuBar()->height() - 40));
        });
}

void TfrmMain::openTableFile(const QString& fileName, QChar separator) {
    QFile file(fileName);
    QString reason;
    switch (win::openForReading(file, &reason)) {
        case win::ReadOpen::Opened:
            break;
        case win::ReadOpen::NotAFile:
            app::ShowError(this, win::fileErrorText("open", fileName, reason));
            return;
        case win::ReadOpen::Failed:
            return;  // passed over without a word, as a file that is not there
    }

    const QPointer<TfrmList> window = new TfrmList(*this);
    // Where the client area puts it, at its own size as far as what is visible holds it.
    if (QMdiSubWindow* frame = frameOf(window))
        placeChild(*frame, [](QMdiSubWindow& f) {
            f.resize(TfrmList::kFrameSize);
            app::keepInside(f);
        });
    window->setWindowTitle(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
    // The grid is drawn once, when the last line is in.
    window->Grid1->setUpdatesEnabled(false);
    app::ScopedWindow<TfrmScope> progress = app::showOpenProgress(this);
    {
        // Another open or a graph of the table would start a loop inside this one.
        const app::BusyGuard guard({Open1}, {SpeedButton1, btnOutputToGraph});
        app::MessagePump pump(env_.pumpClock);
        files::TabularTextReader reader(file, separator);
        int row = 0;
        while (const auto fields = reader.nextFields()) {
            ++row;
            // A click on Cancel is seen after the messages of the line before: this line is not placed.
            if (progress && progress->cancelled()) break;
            if (pump.due()) {
                if (progress) progress->ShowLinesRead(row);
                window->model().publish();
                pump.letThroughNow();
                // Closed meanwhile: there is nowhere left to put the line.
                if (closed(window)) break;
            }
            window->model().appendRow(*fields);
            if (row == kRowsForEstimate) reserveForFile(window->model(), file, row);
        }
    }
    progress.reset();
    file.close();
    if (closed(window)) return;

    files::StringGridModel& grid = window->model();
    grid.publish();
    window->Grid1->setUpdatesEnabled(true);
    // A table saved from the LEQ window holds a Leq beside each level.
    if (!grid.Cells(4, 1).isEmpty()) {
        grid.setHeader(3, QStringLiteral("SPL"));
        grid.setHeader(4, QStringLiteral("Leq"));
    }
    window->fitColumns();
    window->Grid1->viewport()->update();
}

void TfrmMain::btnOutputToGraphClick() {
    QMdiSubWindow* active = ClientArea->activeSubWindow();
    const QPointer<TfrmList> table = active ? qobject_cast<TfrmList*>(active->widget()) : nullptr;
    if (!table) return;
    const files::StringGridModel& cells = table->model();
    if (cells.Cells(1, 1).isEmpty()) {
        app::ShowMessage(this, kNoDataToGraph);
        return;
    }
    const int n = cells.RowCount() - 1;
    const QPointer<TfrmGraph> graph = new TfrmGraph(*this, this);
    graph->setWindowTitle(table->windowTitle());

    const QLocale locale;
    const files::DateTimeReader dates(locale, yearOf(currentDateTime()));
    const files::NumberReader numbers(locale);
    double ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int r = i == 0 ? 1 : n;
        const QString date = cells.Cells(1, r), time = cells.Cells(2, r);
        const std::optional<double> x = dates.read(date, time);
        if (!x) {
            // The window stays as it was made, its chart not set up.
            app::ShowError(this, notADateTime(date, time));
            return;
        }
        ends[i] = *x;
    }
    PESGraph& chart = *graph->PESGraph1;
    try {
        app::InitChart(chart, 1, n, ends[0], ends[1], app::kLevelMin, app::kLevelMax, programDataFolder());
    } catch (const app::ChartFileError& e) {
        // A template that cannot be read: the window stays as it was made, as for an end row that
        // is no date and time.
        app::ShowError(this, QString::fromStdString(e.what()));
        return;
    }

    // A table saved from the LEQ window is drawn as its running Leq.
    const int valueColumn = cells.Cells(4, 0) == u"Leq" ? 4 : 3;
    app::ScopedWindow<TfrmScope> progress = app::showGraphingProgress(this, n);
    {
        const app::BusyGuard guard({Open1}, {SpeedButton1, btnOutputToGraph});
        app::MessagePump pump(env_.pumpClock);
        for (int r = 1; r <= n; ++r) {
            if (progress && progress->cancelled()) break;
            if (pump.due()) {
                if (progress) progress->Progress1->setValue(r);
                pump.letThroughNow();
                // Either window closed meanwhile: the table has no more rows to give, or the graph
                // no place for them.
                if (closed(table) || closed(graph)) break;
            }
            // A row that does not convert keeps the point as the set-up left it, a value that does
            // not convert keeps its y.
            const files::StringGridModel& grid = table->model();
            const std::optional<double> x = dates.read(grid.Cells(1, r), grid.Cells(2, r));
            if (!x) continue;
            chart.setXDataII(0, r - 1, *x);
            const std::optional<double> y = numbers.read(grid.Cells(valueColumn, r));
            // A level beyond the chart's single precision would be drawn as an infinity.
            if (!y || !std::isfinite(float(*y))) continue;
            chart.setYData(0, r - 1, float(*y));
        }
    }
    progress.reset();
    if (closed(graph)) return;

    if (QMdiSubWindow* frame = frameOf(graph)) {
        frame->showNormal();
        ClientArea->setActiveSubWindow(frame);
    }
    graph->UpdateGraphStatistics();
    chart.setPEactions(chart::sgReinitAndReset);
    try {
        app::RedrawChart(chart);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
}

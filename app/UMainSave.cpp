// File > Save: what the active child window shows goes to a file. A graph window's chart as a chart
// file or its points as text, a table's rows as text, and the data logger's window also all its data
// sets at once, as a copy of the last memory image.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>

#include "app/BusyLoop.h"
#include "app/GridWindow.h"
#include "app/Messages.h"
#include "app/UMain.h"
#include "app/UOpenSave.h"
#include "app/UScope.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "app/graph/UGraph.h"
#include "meter/DataSetsTemp.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/ReadableFile.h"
#include "platform/win/WholeFile.h"

using namespace qm764;

namespace {

const QString kCollectionFilter = QStringLiteral("Data Set Collection file(*.rec,only for QM764)|*.REC");
// Where the decimal separator is a comma, a comma cannot also part the cells: no .csv is offered then.
const QString kGraphFilterComma =
    QStringLiteral("Graph file(*.ghf,only for QM764)|*.GHF|TXT file(*.txt,data seperated by tab)|*.TXT");
const QString kGraphFilter =
    kGraphFilterComma + QStringLiteral("|EXCEL file format(*.CSV,seperated by comma)|*.CSV");
const QString kGridFilterComma = QStringLiteral(" TXT file(*.txt,data seperated by tab)|*.TXT");
const QString kGridFilter = QStringLiteral(
    "TXT file(*.txt,data seperated by tab)|*.TXT|EXCEL file format(*.csv,seperated by comma) |*.CSV");

bool decimalComma() {
    return QLocale().decimalPoint() == u",";
}

// Every save dialog starts in the user folder; without one, where the program keeps what it writes.
QString saveFolder(const TfrmMain& main) {
    return main.UserFolder.isEmpty() ? main.programDataFolder() : main.UserFolder;
}

// What the export does with item k: writes the line lineAt made, passes over the item, or ends there.
enum class LineStep { Write, Skip, End };

// Writes the lines lineAt makes for 0, 1, ... count - 1 under the saving progress window. Messages
// are let through between lines, so Cancel and the main window's timers stay live; each line has reached the
// operating system before the next is made. The lines go into a new file beside the chosen one, which takes
// its place when the export ends, cancelled too (with every line written): a failed write (a full disk) or a
// killed program leaves the user's old file as it was. A file that cannot be created or written is reported:
// the user, or the close question that asked for the save, would otherwise take it as saved.
template <class LineAt>
void exportLines(TfrmMain& main, const QString& fileName, int count, LineAt lineAt) {
    app::ScopedWindow<TfrmScope> progress = app::showSavingProgress(&main, count);
    files::TabularTextFile file;
    if (!file.openReplacing(fileName)) {
        progress.reset();
        app::ShowError(&main, win::fileErrorText("create", fileName, file.errorString()));
        return;
    }
    // Another export, a download or an open would run its own loop inside this one's.
    const app::BusyGuard guard(
        {main.Save1, main.Open1, main.LoadData1},
        {main.SpeedButton2, main.SpeedButton1, main.btnDataLogger, main.btnOutputToGraph});
    app::MessagePump pump(main.environment().pumpClock);
    bool failed = false;
    QString line;
    for (int k = 0; k < count; ++k) {
        const LineStep step = lineAt(k, line);
        if (step == LineStep::End) break;
        if (step == LineStep::Write && !file.writeLine(line)) {
            failed = true;
            break;
        }
        // The bar is brought up to date only when it can be painted: moving it paints it at once.
        if (!pump.due()) continue;
        if (progress) progress->Progress1->setValue(k + 1);
        pump.letThroughNow();
        if (progress && progress->cancelled()) break;
    }
    progress.reset();
    if (!failed && file.finish()) return;
    const QString error = file.errorString();
    file.close();
    app::ShowError(&main, win::fileErrorText("write", fileName, error));
}

// A byte-for-byte copy that replaces the target only once it is whole.
void copyFile(QWidget* owner, const QString& source, const QString& target) {
    QFile in(source);
    QString reason;
    if (win::openForReading(in, &reason) != win::ReadOpen::Opened) {
        app::ShowError(owner, win::fileErrorText("open", source, reason));
        return;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        app::ShowError(owner, win::fileErrorText("read", source, in.errorString()));
        return;
    }
    const QString failure = win::writeWholeFile(target, {bytes});
    if (!failure.isEmpty()) app::ShowError(owner, failure);
}

}  // namespace

void TfrmMain::Save1Click() {
    // The current child rather than the active one: the close question of a graph window and the
    // message boxes before it may have taken the focus from the main window.
    QMdiSubWindow* frame = ClientArea->currentSubWindow();
    QWidget* child = frame ? frame->widget() : nullptr;
    if (!child) return;
    if (auto* table = dynamic_cast<TGridWindow*>(child)) {
        ExportGrid(table->grid());
        return;
    }
    auto* graph = qobject_cast<TfrmGraph*>(child);
    if (!graph) return;  // the control panel, the service window: nothing to save
    if (graph->windowTitle() != DataLoggerCaption) {
        SaveGraph(*graph->PESGraph1);
        return;
    }
    const QPointer<TfrmGraph> window(graph);
    const int choice = app::askSaveChoice(this);
    if (choice == app::mrOk)
        SaveCollection();
    else if (choice == app::mrNo && window)
        SaveGraph(*window->PESGraph1);  // the data set it shows now
}

void TfrmMain::SaveCollection() {
    const QString fileName = app::askSaveFileName(
        env_.saveFileName, {kCollectionFilter, QStringLiteral("REC"), saveFolder(*this)});
    if (fileName.isEmpty()) return;
    // The image behind the listed sets, not the temporary file: that may lag behind it after a full
    // disk, or hold what another copy of the program wrote since.
    if (const auto& image = State.CollectionImage) {
        const QString failure = win::writeWholeFile(
            fileName,
            {QByteArrayView(reinterpret_cast<const char*>(image->data()), qsizetype(image->size()))});
        if (!failure.isEmpty()) app::ShowError(this, failure);
        return;
    }
    // Nothing listed in this run: the last image an earlier run downloaded or opened, if any.
    const QString source = meter::dataSetsTempPath(DataSetsTempFolder());
    if (!QFileInfo(source).isFile()) return;
    copyFile(this, source, fileName);
}

void TfrmMain::SaveGraph(PESGraph& chart) {
    const QPointer<PESGraph> target(&chart);
    const QString fileName = app::askSaveFileName(
        env_.saveFileName,
        {decimalComma() ? kGraphFilterComma : kGraphFilter, QStringLiteral("GHF"), saveFolder(*this)});
    if (fileName.isEmpty() || !target) return;
    // The name decides, whichever entry of the filter it was chosen under.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"ghf") {
        try {
            app::StoreChartFile(*target, fileName);
        } catch (const app::ChartFileError& e) {
            app::ShowError(this, QString::fromStdString(e.what()));
        }
    } else if (extension == u"txt") {
        ExportChart(*target, fileName, files::kTab);
    } else if (extension == u"csv") {
        ExportChart(*target, fileName, files::kComma);
    } else {
        // A name typed with a dot of its own keeps it and gets no type's extension; said, since the
        // question before a reset or a close takes the graph as saved otherwise.
        app::ShowError(this,
                       win::fileErrorText("write", fileName,
                                          QStringLiteral("Its extension is none of .ghf, .txt and .csv, "
                                                         "so nothing was saved.")));
    }
}

void TfrmMain::ExportChart(PESGraph& chart, const QString& fileName, QChar separator) {
    const QPointer<PESGraph> source(&chart);
    const app::RangeAnswer range = app::askRange(this, chart.Points());
    if (range.result != app::mrOk || !source) return;
    // Read again: the chart may have been reset while the range was asked.
    const files::SpanResult chosen = files::spanRule(range.all, range.from, range.to, source->Points());
    if (!chosen.span) {
        app::ShowMessage(this, chosen.message);
        return;
    }
    const files::Span span = *chosen.span;
    files::ChartLineFormatter formatter(QLocale(), separator, source->NullDataValueY());
    exportLines(*this, fileName, span.lineCount(), [&](int k, QString& line) {
        if (!source) return LineStep::End;  // its window closed meanwhile
        const int point = span.first - 1 + k;
        const double x = source->XDataII(0, point);
        // A point without a time has nothing to write: the room of a recording not yet taken, or a
        // table row whose date did not convert, with points after it that have one.
        if (x == 0.0) return LineStep::Skip;
        formatter.format(x, source->YData(0, point), line);
        return LineStep::Write;
    });
}

void TfrmMain::ExportGrid(const files::StringGridModel& grid) {
    const QPointer<const files::StringGridModel> source(&grid);
    // Only rows that hold data: the grid keeps an empty row below its header while it has none.
    const int rows = grid.dataRowCount();
    const int lastColumn = grid.ColCount() - 1;
    const QString fileName = app::askSaveFileName(
        env_.saveFileName,
        {decimalComma() ? kGridFilterComma : kGridFilter, QStringLiteral("TXT"), saveFolder(*this)});
    if (fileName.isEmpty() || !source) return;
    const app::RangeAnswer range = app::askRange(this, rows);
    if (range.result != app::mrOk || !source) return;
    const files::SpanResult chosen = files::spanRule(range.all, range.from, range.to, rows);
    if (!chosen.span) {
        app::ShowMessage(this, chosen.message);
        return;
    }
    const files::Span span = *chosen.span;
    const QChar separator = fileName.right(3).toLower() == u"csv" ? files::kComma : files::kTab;
    QStringList cells;
    exportLines(*this, fileName, span.lineCount(), [&](int k, QString& line) {
        if (!source) return LineStep::End;  // its window closed meanwhile
        const int row = span.first + k;
        cells.clear();
        for (int column = 1; column <= lastColumn; ++column) cells.append(source->Cells(column, row));
        line = files::GridTextLine(cells, separator);
        return LineStep::Write;
    });
}

// File > Save from the main window: which window saves what, the dialogs' filters, the chart's points
// and a table's rows as text with the range and progress windows, the collection copy and the chart
// file that reads back as the same chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include <deque>
#include <ostream>

#include "AnswerModal.h"
#include "DroppedCapabilities.h"
#include "FileSizeLimit.h"
#include "KilledChild.h"
#include "MainFixture.h"
#include "UserFileCases.h"
#include "app/BusyLoop.h"
#include "app/GridWindow.h"
#include "app/UOpenSave.h"
#include "app/UScope.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/graph/UGraph.h"
#include "meter/DataSetsTemp.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/ReplacingFile.h"

using namespace qm764;
using namespace qm764::app::testing;
using qm764::app::TAnswer;
using qm764::app::TButtons;

namespace {

// 14:03:00 on 13 December 2026, one point a second.
constexpr double Start = 46369.0 + (14.0 * 3600 + 3 * 60) / 86400.0;
constexpr double Second = 1.0 / 86400.0;

const QString GraphFilter =
    "Graph file(*.ghf,only for QM764)|*.GHF|TXT file(*.txt,data seperated by tab)|*.TXT|"
    "EXCEL file format(*.CSV,seperated by comma)|*.CSV";
const QString GraphFilterComma =
    "Graph file(*.ghf,only for QM764)|*.GHF|TXT file(*.txt,data seperated by tab)|*.TXT";
const QString GridFilter =
    "TXT file(*.txt,data seperated by tab)|*.TXT|EXCEL file format(*.csv,seperated by comma) |*.CSV";
const QString GridFilterComma = " TXT file(*.txt,data seperated by tab)|*.TXT";
const QString CollectionFilter = "Data Set Collection file(*.rec,only for QM764)|*.REC";

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

// The level of point k: whole dB and a half, so one decimal writes it exactly.
float level(int k) {
    return float(40 + k % 50) + 0.5f;
}

// Point k (0-based) as the British user reads it.
QString pointLine(int k, QChar separator) {
    return QString("13/12/2026%1%2%1%3.5")
        .arg(separator)
        .arg(QTime(14, 3).addSecs(k).toString("HH:mm:ss"))
        .arg(40 + k % 50);
}

QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList pointLines(int first, int last, QChar separator) {
    QStringList lines;
    for (int k = first - 1; k < last; ++k) lines << pointLine(k, separator);
    return lines;
}

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// A table window as File > Save sees one: a widget in the client area with a text grid.
class TestTable : public QWidget, public TGridWindow {
public:
    TestTable(const QStringList& header, int minRowCount) : model(header, minRowCount) {}
    const files::StringGridModel& grid() const override { return model; }
    files::StringGridModel model;
};

const QStringList TableHeader{"No", "Date", "Time", "Value", "", "", ""};
const QStringList LeqHeader{"No", "Date", "TIME", "SPL", "Leq"};

// What the user does with the range window.
struct Range {
    bool ok = true;
    bool all = true;
    QString from, to;
};

class Save : public MainFixture {
protected:
    std::unique_ptr<TfrmMain> main;
    qint64 pumpMs = 0;
    const QLocale userLocale;

    void SetUp() override {
        MainFixture::SetUp();
        // The expected texts are written with a decimal point and day-first dates.
        QLocale::setDefault(British);
        answerQuestions(false);
        TMainEnvironment env = environment();
        // Every line of an export hands messages over, so a test sees each step.
        env.pumpClock = [this] { return pumpMs += app::MessagePump::kIntervalMs; };
        main = std::make_unique<TfrmMain>(env);
        main->resize(900, 600);
        main->show();
    }
    void TearDown() override {
        main.reset();
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void makeCurrent(QWidget* child) {
        main->ClientArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        ASSERT_EQ(main->ClientArea->currentSubWindow()->widget(), child);
    }

    // A graph window of n points one second apart; from point zeroFrom (0-based) on, never filled.
    TfrmGraph* graph(const QString& caption, int n, int zeroFrom = -1) {
        auto* w = new TfrmGraph(*main);
        w->setWindowTitle(caption);
        PESGraph& chart = *w->PESGraph1;
        app::InitChart(chart, 1, n, Start, Start + n * Second, 30.0f, 130.0f, dir.filePath("program"));
        for (int k = 0; k < n; ++k) {
            const bool filled = zeroFrom < 0 || k < zeroFrom;
            chart.setXDataII(0, k, filled ? Start + k * Second : 0.0);
            chart.setYData(0, k, filled ? level(k) : 0.0f);
        }
        makeCurrent(w);
        return w;
    }

    TestTable* table(const QStringList& header, const std::vector<QStringList>& rows, int minRowCount = 2) {
        auto* t = new TestTable(header, minRowCount);
        for (const QStringList& row : rows) t->model.appendRow(row);
        t->model.publish();
        QMdiSubWindow* frame = main->ClientArea->addSubWindow(t);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        makeCurrent(t);
        return t;
    }

    // The range window's answer, then what follows it once the export has begun.
    static void answerRange(const Range& r, std::function<void()> then = {}) {
        answerNextModal<TfrmScope>([r, then](TfrmScope& scope) {
            if (!r.all) {
                scope.radNo->setChecked(true);
                scope.edtSelFrom->setText(r.from);
                scope.edtSelTo->setText(r.to);
            }
            (r.ok ? scope.BitBtn1 : scope.BitBtn2)->click();
            if (then) QTimer::singleShot(0, then);
        });
    }

    // The data logger's choice, then what follows it.
    static void answerChoice(int result, std::function<void()> then = {}) {
        answerNextModal<TfrmOpenSave>([result, then](TfrmOpenSave& choice) {
            (result == app::mrOk   ? choice.btnOpenSets
             : result == app::mrNo ? choice.btnOpenSingleSet
                                   : choice.Button1)
                ->click();
            if (then) then();
        });
    }

    void save(const QString& fileName) {
        saveAnswers = {fileName};
        main->Save1->trigger();
    }

    bool progressWindowLeft() const { return !main->findChildren<TfrmScope*>().isEmpty(); }
};

// ---- Which window saves what, and the dialogs' filters ----

struct DialogCase {
    const char* name;
    QLocale locale;
    const char* window;  // "graph", "table", "logger"
    QString filter;
    QString suffix;
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(Save, EachWindowAsksWithItsOwnFilter) {
    const DialogCase cases[] = {
        {"graph, decimal point", QLocale::c(), "graph", GraphFilter, "GHF"},
        {"graph, decimal comma", German, "graph", GraphFilterComma, "GHF"},
        {"table, decimal point", QLocale::c(), "table", GridFilter, "TXT"},
        {"table, decimal comma", German, "table", GridFilterComma, "TXT"},
        {"collection", QLocale::c(), "logger", CollectionFilter, "REC"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        saveRequests.clear();
        QWidget* child = nullptr;
        if (QString(c.window) == "graph") child = graph("Leq", 10);
        if (QString(c.window) == "table") child = table(TableHeader, {{"a", "b", "c"}});
        if (QString(c.window) == "logger") {
            child = graph(DataLoggerCaption, 10);
            answerChoice(app::mrOk);
        }
        // The tool button does what the menu item does; the user cancels the dialog.
        main->SpeedButton2->click();
        ASSERT_EQ(saveRequests.size(), 1u);
        EXPECT_EQ(saveRequests[0].filter, c.filter);
        EXPECT_EQ(saveRequests[0].defaultSuffix, c.suffix);
        EXPECT_EQ(saveRequests[0].folder, main->UserFolder);
        EXPECT_TRUE(messages.empty());
        delete child->parentWidget();
    }
}

TEST_F(Save, NothingToSaveDoesNothing) {
    // The control panel is the only child; then there is none.
    for (QMdiSubWindow* frame : main->ClientArea->subWindowList())
        if (frame != main->frameOf(main->State.PanelWindow)) delete frame;
    for (const bool panel : {true, false}) {
        SCOPED_TRACE(panel);
        if (!panel) qDeleteAll(main->ClientArea->subWindowList());
        main->Save1->trigger();
        EXPECT_TRUE(saveRequests.empty());
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(Save, DataLoggerChoice) {
    // The last memory image, as a download leaves it.
    const QString tempFolder = main->DataSetsTempFolder();
    const std::vector<std::uint8_t> image{0x04, 0x00, 0xA5, 0x5A, 0x12, 0x00, 0x5A, 0xA5, 0x0D, 0x0A, 0x1A};
    const struct {
        const char* name;
        bool tempFile;
        int choice;
        QString fileName;
        std::optional<QByteArray> written;
    } cases[] = {
        {"collection", true, app::mrOk, "sets.rec",
         QByteArray(reinterpret_cast<const char*>(image.data()), 11)},
        {"collection without an image", false, app::mrOk, "none.rec", std::nullopt},
        {"cancelled", true, app::mrCancel, "cancelled.rec", std::nullopt},
    };
    TfrmGraph* w = graph(DataLoggerCaption, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(meter::dataSetsTempPath(tempFolder));
        if (c.tempFile) {
            ASSERT_EQ(meter::writeDataSetsTemp(tempFolder, image, 0), meter::TempImageWrite::Written);
        }
        answerChoice(c.choice);
        save(path(c.fileName));
        EXPECT_EQ(fileBytes(path(c.fileName)), c.written);
        EXPECT_TRUE(messages.empty());
    }
    // The single set goes the way of any chart.
    answerChoice(app::mrNo);
    save(path("set.ghf"));
    PESGraph loaded;
    ASSERT_TRUE(app::LoadChartFile(loaded, path("set.ghf")));
    EXPECT_EQ(loaded.Points(), w->PESGraph1->Points());
}

// ---- A chart's points as text ----

struct ChartCase {
    const char* name;
    int points;
    int zeroFrom;  // 0-based, -1 for none
    Range range;
    QString fileName;
    QStringList lines;
    friend void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }
};

class ChartExport : public Save, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(ChartExport, WritesTheSpan) {
    const ChartCase& c = GetParam();
    graph(RealTimeGraphCaption, c.points, c.zeroFrom);
    answerRange(c.range);
    save(path(c.fileName));
    EXPECT_EQ(fileBytes(path(c.fileName)), crlfLines(c.lines));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(progressWindowLeft());
}

INSTANTIATE_TEST_SUITE_P(
    , ChartExport,
    ::testing::Values(
        // Three cells split by TAB, no header, nothing after the level.
        ChartCase{"All500", 500, -1, {}, "all.txt", pointLines(1, 500, '\t')},
        ChartCase{"StopsAtTheFirstPointNeverFilled", 500, 120, {}, "filled.txt", pointLines(1, 120, '\t')},
        ChartCase{
            "NegativeFromIsExchanged", 10, -1, {true, false, "-5", "3"}, "span.csv", pointLines(3, 5, ',')},
        ChartCase{
            "ToCappedAtTheLastPoint", 10, -1, {true, false, "8", "25"}, "cap.txt", pointLines(8, 10, '\t')},
        ChartCase{
            "FromZeroIsTheFirstPoint", 10, -1, {true, false, "0", "4"}, "zero.txt", pointLines(1, 4, '\t')},
        // The extension decides, upper case too.
        ChartCase{"CsvInCapitals", 3, -1, {}, "CAPS.CSV", pointLines(1, 3, ',')},
        ChartCase{"NoPoints", 0, -1, {}, "empty.txt", {}}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

// A point that holds the chart's null value (a second without readings, a row whose level did not
// convert) keeps its date and time and leaves its level cell empty.
TEST_F(Save, APointWithoutALevelLeavesItsLevelCellEmpty) {
    TfrmGraph* w = graph("Graph", 4);
    for (const int k : {1, 3}) w->PESGraph1->setYData(0, k, float(w->PESGraph1->NullDataValueY()));
    for (const QChar separator : {QChar(u'\t'), QChar(u',')}) {
        const QString name = separator == u',' ? "levels.csv" : "levels.txt";
        QStringList lines = pointLines(1, 4, separator);
        for (const int k : {1, 3}) lines[k].truncate(lines[k].lastIndexOf(separator) + 1);
        answerRange({});
        save(path(name));
        EXPECT_EQ(fileBytes(path(name)), crlfLines(lines)) << name.toStdString();
    }
    EXPECT_TRUE(messages.empty());
}

// A point without a time between points that have one (a table row whose date does not exist, drawn
// as table to graph leaves it) is passed over, not taken for the end: every point with a time is
// written, and the room of a recording not yet taken at the end still writes nothing.
TEST_F(Save, APointWithoutATimeInBetweenIsPassedOver) {
    TfrmGraph* w = graph("Graph", 10, 8);
    w->PESGraph1->setXDataII(0, 2, 0.0);
    w->PESGraph1->setYData(0, 2, float(w->PESGraph1->NullDataValueY()));
    for (const QChar separator : {QChar(u'\t'), QChar(u',')}) {
        const QString name = separator == u',' ? "holes.csv" : "holes.txt";
        QStringList lines = pointLines(1, 8, separator);
        lines.removeAt(2);
        answerRange({});
        save(path(name));
        EXPECT_EQ(fileBytes(path(name)), crlfLines(lines)) << name.toStdString();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Save, NoFileWhenNothingIsChosen) {
    const struct {
        const char* name;
        QString fileName;
        std::optional<Range> range;     // none: no range window comes
        std::vector<QString> messages;  // one naming the file where it holds no name
    } cases[] = {
        {"letters in From", "letters.txt", Range{true, false, "abc", "3"}, {"invalid integer"}},
        {"empty From", "empty.txt", Range{true, false, "", "3"}, {"invalid integer"}},
        {"range cancelled", "cancelled.txt", Range{false, true, "", ""}, {}},
        {"unknown extension", "points.dat", std::nullopt, {""}},
        {"no extension", "points", std::nullopt, {""}},
    };
    graph("Leq", 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.range) answerRange(*c.range);
        save(path(c.fileName));
        EXPECT_FALSE(QFile::exists(path(c.fileName)));
        if (c.messages == std::vector<QString>{""}) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].contains(path(c.fileName))) << messages[0].toStdString();
        } else {
            EXPECT_EQ(messages, c.messages);
        }
        EXPECT_FALSE(progressWindowLeft());
    }
}

// ---- A table's rows as text ----

struct GridCase {
    const char* name;
    QStringList header;
    std::vector<QStringList> rows;
    int minRowCount;
    Range range;
    QString fileName;
    QStringList lines;
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class GridExport : public Save, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridExport, WritesTheRows) {
    const GridCase& c = GetParam();
    table(c.header, c.rows, c.minRowCount);
    answerRange(c.range);
    save(path(c.fileName));
    EXPECT_EQ(fileBytes(path(c.fileName)), crlfLines(c.lines));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(progressWindowLeft());
}

const std::vector<QStringList> ThreeRows{{"13/12/2026", "14:03:00", "40.5"},
                                         {"13/12/2026", "14:03:01", "41.5"},
                                         {"13/12/2026", "14:03:02", "42.5"}};

INSTANTIATE_TEST_SUITE_P(
    , GridExport,
    ::testing::Values(
        // Six cells, each followed by the separator; neither the header nor the row numbers.
        GridCase{
            "TableToCsv",
            TableHeader,
            ThreeRows,
            2,
            {},
            "rows.CSV",
            {"13/12/2026,14:03:00,40.5,,,,", "13/12/2026,14:03:01,41.5,,,,", "13/12/2026,14:03:02,42.5,,,,"}},
        GridCase{"LeqWindowToTxt",
                 LeqHeader,
                 {{"13/12/2026", "14:03:00", "60.1", "60.1"}, {"13/12/2026", "14:03:01", "", ""}},
                 2,
                 {},
                 "leq.txt",
                 {"13/12/2026\t14:03:00\t60.1\t60.1\t", "13/12/2026\t14:03:01\t\t\t"}},
        GridCase{"ASpanOfRows",
                 TableHeader,
                 ThreeRows,
                 2,
                 {true, false, "3", "2"},
                 "span.txt",
                 {"13/12/2026\t14:03:01\t41.5\t\t\t\t", "13/12/2026\t14:03:02\t42.5\t\t\t\t"}},
        // The separator follows the name's last three letters, not its extension.
        GridCase{"NameEndingInCsv", TableHeader, {{"a", "b"}}, 2, {}, "rowscsv", {"a,b,,,,,"}},
        // The empty row a table keeps below its header holds nothing to write.
        GridCase{"EmptyTable", TableHeader, {}, 2, {}, "empty.txt", {}},
        GridCase{"HeaderRowOnly", LeqHeader, {}, 1, {}, "header.txt", {}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(Save, CancelKeepsTheRowsWrittenUpToThePress) {
    std::vector<QStringList> rows;
    for (int r = 0; r < 10; ++r) rows.push_back({QString::number(r + 1)});
    table(TableHeader, rows);
    // At the first hand-over: the window, and Cancel pressed as the bar reaches the third row.
    QString caption, text;
    int maximum = 0;
    bool saveHeldOff = false;
    answerRange({}, [&] {
        TfrmScope* progress = main->findChild<TfrmScope*>();
        ASSERT_NE(progress, nullptr);
        caption = progress->windowTitle();
        text = progress->SText1->text();
        maximum = progress->Progress1->maximum();
        saveHeldOff = !main->Save1->isEnabled() && !main->SpeedButton2->isEnabled();
        QObject::connect(progress->Progress1, &QProgressBar::valueChanged, [progress](int value) {
            if (value == 3) progress->BitBtn2->click();
        });
    });
    save(path("rows.txt"));
    EXPECT_EQ(fileBytes(path("rows.txt")), crlfLines({"1\t\t\t\t\t\t", "2\t\t\t\t\t\t", "3\t\t\t\t\t\t"}));
    EXPECT_EQ(caption, "Saving Progress");
    EXPECT_EQ(text, "saving.....");
    EXPECT_EQ(maximum, 10);
    EXPECT_TRUE(saveHeldOff);
    EXPECT_TRUE(main->Save1->isEnabled());
    EXPECT_FALSE(progressWindowLeft());
}

TEST_F(Save, AWindowClosedDuringTheExportEndsIt) {
    const struct {
        const char* name;
        bool chart;
    } cases[] = {{"chart", true}, {"table", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> rows(50, QStringList{"x"});
        QWidget* child = c.chart ? static_cast<QWidget*>(graph("Leq", 50)) : table(TableHeader, rows);
        // Freed at the first hand-over, after the first line.
        answerRange({}, [child] { delete child->parentWidget(); });
        save(path(QString(c.name) + ".txt"));
        EXPECT_EQ(fileBytes(path(QString(c.name) + ".txt")),
                  crlfLines({c.chart ? pointLine(0, '\t') : QString("x\t\t\t\t\t\t")}));
        EXPECT_FALSE(progressWindowLeft());
    }
}

// A decimal comma takes the .csv entries off the filters; a name typed with .csv is still written with
// commas, the level keeping its own comma.
TEST_F(Save, CsvTypedUnderADecimalComma) {
    QLocale::setDefault(German);
    // With its century, though German's short date format writes the year with two digits.
    const QString date = "13.12.2026";
    graph("Leq", 2);
    answerRange({});
    save(path("points.csv"));
    EXPECT_EQ(saveRequests.back().filter, GraphFilterComma);
    EXPECT_EQ(fileBytes(path("points.csv")), crlfLines({date + ",14:03:00,40,5", date + ",14:03:01,41,5"}));

    table(TableHeader, {{date, "14:03:00", "40,5"}});
    answerRange({});
    save(path("rows.csv"));
    EXPECT_EQ(saveRequests.back().filter, GridFilterComma);
    EXPECT_EQ(fileBytes(path("rows.csv")), crlfLines({date + ",14:03:00,40,5,,,,"}));
}

// A name typed without an extension is written as the type picked in the save dialog says; the chart
// type, the one the dialog comes up with, keeps its "GHF".
TEST_F(Save, ANameWithoutExtensionIsSavedAsThePickedType) {
    const struct {
        const char* name;
        const char* window;
        int picked;
        QString typed;
        QString saved;
        QStringList lines;  // of a text file
    } cases[] = {
        {"chart type", "graph", 0, "set2b", "set2b.GHF", {}},
        {"TXT", "graph", 1, "set2b", "set2b.txt", pointLines(1, 3, '\t')},
        {"CSV", "graph", 2, "set2b", "set2b.csv", pointLines(1, 3, ',')},
        {"table CSV", "table", 1, "rows", "rows.csv", {"a,b,,,,,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* child = QString(c.window) == "graph" ? static_cast<QWidget*>(graph("Leq", 3))
                                                      : table(TableHeader, {{"a", "b"}});
        if (!c.lines.isEmpty()) answerRange({});
        saveAnswers = {{path(c.typed), c.picked}};
        main->Save1->trigger();
        if (c.lines.isEmpty()) {
            PESGraph loaded;
            EXPECT_TRUE(app::LoadChartFile(loaded, path(c.saved)));
        } else {
            EXPECT_EQ(fileBytes(path(c.saved)), crlfLines(c.lines));
        }
        EXPECT_FALSE(QFile::exists(path(c.typed)));
        EXPECT_TRUE(messages.empty());
        delete child->parentWidget();
    }
}

// A name with an extension of its own that is none of the chart's types saves nothing: the user is
// told so, whichever type was picked.
TEST_F(Save, ANameWithAnotherExtensionSavesNothingAndSaysSo) {
    QWidget* child = graph("Leq", 3);
    for (int picked : {0, 1, 2}) {
        SCOPED_TRACE(picked);
        messages.clear();
        saveAnswers = {{path("noise.2026"), picked}};
        main->Save1->trigger();
        EXPECT_TRUE(QDir(path("")).entryList({"noise.2026*"}).isEmpty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(path("noise.2026"))) << messages[0].toStdString();
    }
    delete child->parentWidget();
}

// A file that cannot be made or written is said so: the user, or the close question that asked for
// the save, would otherwise take the data as saved.
TEST_F(Save, AFileThatCannotBeWrittenIsReported) {
    const QString missing = path("no such folder/");
    const QString tempFolder = main->DataSetsTempFolder();
    const std::vector<std::uint8_t> image(300, 0x00);
    ASSERT_EQ(meter::writeDataSetsTemp(tempFolder, image, 43), meter::TempImageWrite::Written);
    const struct {
        const char* name;
        const char* window;
        QString fileName;
    } cases[] = {
        {"chart as text", "graph", missing + "points.txt"},
        {"chart file", "graph", missing + "chart.ghf"},
        {"table", "table", missing + "rows.txt"},
        {"collection", "logger", missing + "sets.rec"},
        // A device, not a file: refused before anything is written, and never replaced by a file.
        {"table onto a device", "table", "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(c.fileName) && c.fileName.startsWith("/dev/")) continue;
        messages.clear();
        QWidget* child = nullptr;
        if (QString(c.window) == "graph") child = graph("Leq", 3);
        if (QString(c.window) == "table") child = table(TableHeader, {{"a"}});
        if (QString(c.window) == "logger") {
            child = graph(DataLoggerCaption, 3);
            answerChoice(app::mrOk);
        } else if (!c.fileName.endsWith(".ghf")) {
            answerRange({});
        }
        save(c.fileName);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(c.fileName)) << messages[0].toStdString();
        EXPECT_FALSE(progressWindowLeft());
        delete child->parentWidget();
    }
}

// Over a file the user has, a disk that fills up costs nothing: every writer of File > Save leaves the
// old file as it was, says which file and why, and leaves nothing beside it.
TEST_F(Save, AFullDiskKeepsTheFileTheUserHad) {
    const QString tempFolder = main->DataSetsTempFolder();
    const std::vector<std::uint8_t> image(300, 0x5A);
    ASSERT_EQ(meter::writeDataSetsTemp(tempFolder, image, 43), meter::TempImageWrite::Written);
    const struct {
        const char* name;
        const char* window;
        QString fileName;
        bool heldImage = false;
    } cases[] = {
        {"chart as text", "graph", "points.txt"},
        {"chart as csv", "graph", "points.csv"},
        {"chart file", "graph", "chart.ghf"},
        {"table", "table", "rows.csv"},
        {"collection from the temporary file", "logger", "copied.rec"},
        {"collection from the listed image", "logger", "listed.rec", true},
    };
    const QByteArray old(4096, 'o');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString fileName = path(c.fileName);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        main->State.CollectionImage.reset();
        if (c.heldImage) main->State.CollectionImage = image;
        QWidget* child = nullptr;
        if (QString(c.window) == "graph") child = graph("Leq", 40);
        if (QString(c.window) == "table")
            child = table(TableHeader, std::vector<QStringList>(40, {"a", "b", "c"}));
        if (QString(c.window) == "logger") {
            child = graph(DataLoggerCaption, 3);
            answerChoice(app::mrOk);
        } else if (!c.fileName.endsWith(".ghf")) {
            answerRange({});
        }
        {
            FileSizeLimit limit(100);
            save(fileName);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith("Cannot write file \"" + fileName + "\". "))
            << messages[0].toStdString();
        EXPECT_EQ(fileBytes(fileName), old);
        EXPECT_EQ(QDir(dir.path()).entryList({c.fileName + "*"}, QDir::Files), QStringList{c.fileName});
        EXPECT_FALSE(progressWindowLeft());
        delete child->parentWidget();
    }
}

// ---- Wherever the user's file is ----

// Any name the filesystem takes saves, and so does a file the user may write in a folder the user may
// not write (it is written in place): every writer of File > Save, over a file the user has, with no
// message and nothing left beside it.
TEST_F(Save, WhereverTheUsersFileIsItSaves) {
    const std::vector<std::uint8_t> image(300, 0x5A);
    main->State.CollectionImage = image;
    const struct {
        const char* name;
        const char* window;
        const char* extension;
    } kinds[] = {
        {"chart as text", "graph", "txt"},
        {"chart file", "graph", "ghf"},
        {"collection", "logger", "rec"},
    };
    const struct {
        const char* name;
        int nameLength;  // in bytes, with the extension
        bool lockedFolder;
    } places[] = {
        {"a name of 250 bytes", 250, false},
        {"a name of 255 bytes", 255, false},
        {"a folder the user may not write", 12, true},
    };
    int n = 0;
    for (const auto& kind : kinds) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(kind.name) + ", " + place.name);
            messages.clear();
            const QString folder = path(QString::number(++n));
            ASSERT_TRUE(QDir().mkdir(folder));
            const QString name = QString(place.nameLength - 4, u'n') + '.' + kind.extension;
            const QString fileName = folder + '/' + name;
            userfiles::makeFile(fileName, "old", 0666);
            if (place.lockedFolder) {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            }
            TfrmGraph* child = graph(QString(kind.window) == "logger" ? DataLoggerCaption : "Leq", 5);
            std::optional<QByteArray> expected;
            if (QString(kind.extension) == "txt") {
                answerRange({});
                expected = crlfLines(pointLines(1, 5, '\t'));
            } else if (QString(kind.extension) == "rec") {
                answerChoice(app::mrOk);
                expected = QByteArray(300, 0x5A);
            } else {
                app::StoreChartFile(*child->PESGraph1, path("same.ghf"));
                expected = fileBytes(path("same.ghf"));
            }
            {
                // The folder's mode applies to a test run as root too.
                const DroppedCapabilities user;
                save(fileName);
            }
            EXPECT_EQ(messages, std::vector<QString>());
            EXPECT_EQ(fileBytes(fileName), expected);
            EXPECT_EQ(userfiles::namesIn(folder), QStringList{name});
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            delete child->parentWidget();
        }
    }
}

// An export killed on a filesystem without unnamed files leaves its named temporary file beside the
// user's file; the next start of the program removes it.
TEST_F(Save, AStartRemovesWhatAKilledExportLeft) {
    const QString folder = path("exports");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fileName = folder + "/good.txt";
    userfiles::makeFile(fileName, "good\tfile\r\n");
    KilledChild save([&](const auto& standStill) {
        win::useNamedTemporaryFiles(true);
        files::TabularTextFile file;
        if (!file.openReplacing(fileName)) return;
        for (int k = 0; k < 1000; ++k) file.writeLine(pointLine(k, '\t'));
        standStill();
    });
    ASSERT_TRUE(save.reached());
    ASSERT_TRUE(save.kill());
    ASSERT_EQ(userfiles::namesIn(folder).size(), 2);

    main.reset();
    main = std::make_unique<TfrmMain>(environment());
    EXPECT_EQ(userfiles::namesIn(folder), QStringList{"good.txt"});
    EXPECT_EQ(fileBytes(fileName), "good\tfile\r\n");
}

// ---- The chart file ----

TEST_F(Save, AChartFileReadsBackAsTheSameChart) {
    TfrmGraph* w = graph("Leq", 20);
    PESGraph& chart = *w->PESGraph1;
    chart.setMainTitle("Hall 3");
    chart.setSubTitle("north wall");
    chart.setXAxisLabel("Time");
    chart.setYAxisLabel("dB(A)");
    chart.setSubsetLabels(0, "SPL");
    chart.setManualMinY(35.0);
    chart.setManualMaxY(95.0);
    save(path("hall.GHF"));

    TfrmGraph* opened = TfrmGraph::OpenChartFile(*main, path("hall.GHF"));
    const PESGraph& back = *opened->PESGraph1;
    EXPECT_EQ(back.Subsets(), chart.Subsets());
    ASSERT_EQ(back.Points(), chart.Points());
    for (int k = 0; k < chart.Points(); ++k) {
        EXPECT_EQ(back.XDataII(0, k), chart.XDataII(0, k)) << k;
        EXPECT_EQ(back.YData(0, k), chart.YData(0, k)) << k;
    }
    EXPECT_EQ(back.MainTitle(), "Hall 3");
    EXPECT_EQ(back.SubTitle(), "north wall");
    EXPECT_EQ(back.XAxisLabel(), "Time");
    EXPECT_EQ(back.YAxisLabel(), "dB(A)");
    EXPECT_EQ(back.SubsetLabels(0), "SPL");
    EXPECT_EQ(back.ManualMinX(), chart.ManualMinX());
    EXPECT_EQ(back.ManualMaxX(), chart.ManualMaxX());
    EXPECT_EQ(back.ManualMinY(), 35.0);
    EXPECT_EQ(back.ManualMaxY(), 95.0);
    EXPECT_TRUE(messages.empty());
}

// ---- The close question of a graph window ----

TEST_F(Save, YesToTheCloseQuestionSavesTheWindow) {
    const struct {
        const char* name;
        QString caption;
        bool TProgramState::*unsaved;
        QString fileName;
        int lines;  // of a text file; -1 for a chart file
    } cases[] = {
        {"real-time graph as text", RealTimeGraphCaption, &TProgramState::RealTimeUnsaved, "rt.txt", 30},
        {"data logger's set as chart file", DataLoggerCaption, &TProgramState::DataLoggerUnsaved, "set.ghf",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TfrmGraph> w = graph(c.caption, 30);
        if (c.caption == RealTimeGraphCaption) main->State.RealTimeGraph = w;
        if (c.caption == DataLoggerCaption) main->State.DataLoggerGraph = w;
        main->State.*c.unsaved = true;
        answers = {TAnswer::Yes};
        if (c.lines < 0)
            answerChoice(app::mrNo);
        else
            answerRange({});
        saveAnswers = {path(c.fileName)};
        w->frameWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        if (c.lines >= 0) {
            EXPECT_EQ(fileBytes(path(c.fileName)), crlfLines(pointLines(1, c.lines, '\t')));
        } else {
            PESGraph loaded;
            ASSERT_TRUE(app::LoadChartFile(loaded, path(c.fileName)));
            EXPECT_EQ(loaded.Points(), 30);
            EXPECT_EQ(loaded.YData(0, 29), level(29));
        }
        EXPECT_FALSE(main->State.*c.unsaved);
    }
}

}  // namespace

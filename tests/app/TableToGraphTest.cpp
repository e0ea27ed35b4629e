// Output Tabular to graph: the active table window turned into a graph window, and a chart's points
// written as text, read into a table and graphed again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "AnswerModal.h"
#include "OpenFixture.h"
#include "app/UScope.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;
using namespace qm764::app::testing;

namespace {

constexpr double Second = 1.0 / 86400.0;
constexpr double Null = app::kNullLevel;

// Written apart from the code under test: days since 30 December 1899 plus the time of day.
double dayCount(const QDate& date, const QTime& time) {
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

class TableToGraph : public OpenFixture {
protected:
    std::unique_ptr<TfrmMain> main;

    void SetUp() override {
        OpenFixture::SetUp();
        main = openMain();
    }
    void TearDown() override {
        main.reset();
        OpenFixture::TearDown();
    }

    // The table window of a file of these lines, active.
    TfrmList* table(const QByteArray& lines, const char* name = "table.txt") {
        const QString path = writeFile(name, lines);
        main->OpenFile(path);
        const auto tables = windows<TfrmList>(*main);
        EXPECT_FALSE(tables.empty());
        if (tables.empty()) return nullptr;
        activate(*main, tables.back());
        return tables.back();
    }

    // The graph windows made from tables (the caption is the table's path).
    std::vector<TfrmGraph*> graphs() const { return windows<TfrmGraph>(*main); }

    struct Point {
        double x;
        double y;
    };
    static std::vector<Point> points(const TfrmGraph& graph) {
        std::vector<Point> p;
        const PESGraph& chart = *graph.PESGraph1;
        for (int i = 0; i < chart.Points(); ++i)
            p.push_back({chart.XDataII(0, i), double(chart.YData(0, i))});
        return p;
    }
};

const double T0 = dayCount(QDate(2026, 12, 13), QTime(10, 0, 0));

TEST_F(TableToGraph, AGraphsLinesBecomeItsPointsAgain) {
    TfrmList* list =
        table("13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t56.0\r\n13/12/2026\t10:00:03\t57.1\r\n");
    ASSERT_TRUE(list);
    main->btnOutputToGraph->click();
    ASSERT_EQ(graphs().size(), 1u);
    const TfrmGraph& graph = *graphs()[0];
    EXPECT_EQ(graph.windowTitle(), list->windowTitle());
    const auto p = points(graph);
    ASSERT_EQ(p.size(), 3u);
    const double xs[] = {T0, T0 + Second, T0 + 3 * Second};
    const float ys[] = {55.5f, 56.0f, 57.1f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i].x, xs[i], 1e-9) << i;
        EXPECT_EQ(p[i].y, double(ys[i])) << i;
    }
    const PESGraph& chart = *graph.PESGraph1;
    EXPECT_NEAR(chart.ManualMinX(), T0, 1e-9);
    EXPECT_NEAR(chart.ManualMaxX(), T0 + 3 * Second, 1e-9);
    EXPECT_EQ(chart.ManualMinY(), 30.0);
    EXPECT_EQ(chart.ManualMaxY(), 130.0);
    EXPECT_EQ(graph.txtDataNo->text(), "3");
    EXPECT_EQ(main->ClientArea->activeSubWindow(), main->frameOf(graphs()[0]));
    EXPECT_EQ(progressWindow(*main, "Graphing Progress"), nullptr);
    EXPECT_TRUE(messages.empty());
    // The table stays as it was.
    EXPECT_EQ(list->grid().RowCount(), 4);
}

struct LeqCase {
    const char* name;
    QByteArray lines;
    std::vector<double> ys;
};

class LeqTables : public TableToGraph, public ::testing::WithParamInterface<LeqCase> {};

// A table saved from the LEQ window is drawn as its Leq when its first row has one; otherwise as
// its SPL column.
TEST_P(LeqTables, GraphTheColumnTheHeaderNames) {
    ASSERT_TRUE(table(GetParam().lines));
    main->btnOutputToGraphClick();
    ASSERT_EQ(graphs().size(), 1u);
    std::vector<double> ys;
    for (const auto& p : points(*graphs()[0])) ys.push_back(p.y);
    EXPECT_EQ(ys, GetParam().ys);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LeqTables,
    ::testing::Values(LeqCase{"Leq",
                              "13/12/2026\t10:00:00\t60.5\t60.5\t\r\n13/12/2026\t10:00:01\t70.0\t67.5\t\r\n",
                              {60.5, 67.5}},
                      // The second's SPL is empty: the value does not convert and keeps its set-up y.
                      LeqCase{"FirstLeqEmpty",
                              "13/12/2026\t10:00:00\t\t\t\r\n13/12/2026\t10:00:01\t70.0\t67.5\t\r\n",
                              {Null, 70.0}}),
    [](const ::testing::TestParamInfo<LeqCase>& info) { return std::string(info.param.name); });

struct RowCase {
    const char* name;
    QByteArray lines;
    std::vector<double> xs;
    std::vector<double> ys;
};

class MiddleRows : public TableToGraph, public ::testing::WithParamInterface<RowCase> {};

// A row in between that does not convert keeps the point the set-up made (x 0, y the null level),
// its x when only the value fails; no message. Rows out of order are drawn in table order.
TEST_P(MiddleRows, KeepWhatTheSetUpGaveThem) {
    ASSERT_TRUE(table(GetParam().lines));
    main->btnOutputToGraphClick();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(graphs().size(), 1u);
    std::vector<double> xs, ys;
    for (const auto& p : points(*graphs()[0])) xs.push_back(p.x), ys.push_back(p.y);
    ASSERT_EQ(xs.size(), GetParam().xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], GetParam().xs[i], 1e-9) << i;
    EXPECT_EQ(ys, GetParam().ys);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MiddleRows,
    ::testing::Values(
        RowCase{"ValueNoNumber",
                "13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\tn/a\r\n13/12/2026\t10:00:02\t57.0\r\n",
                {T0, T0 + Second, T0 + 2 * Second},
                {55.5, Null, 57.0}},
        RowCase{"DateNoDate",
                "13/12/2026\t10:00:00\t55.5\r\n31/02/2026\t10:00:01\t56.0\r\n13/12/2026\t10:00:02\t57.0\r\n",
                {T0, 0.0, T0 + 2 * Second},
                {55.5, Null, 57.0}},
        RowCase{"OutOfOrder",
                "13/12/2026\t10:00:05\t55.5\r\n13/12/2026\t10:00:00\t56.0\r\n13/12/2026\t10:00:02\t57.0\r\n",
                {T0 + 5 * Second, T0, T0 + 2 * Second},
                {55.5, 56.0, 57.0}},
        RowCase{"OneRow", "13/12/2026\t10:00:00\t55.5\r\n", {T0}, {55.5}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// ---- Points without a level, as the user meets them ----

// A chart file of a Real-Time Graph saved while it recorded: room for six samples, three taken; the
// rest hold no level and no time.
QByteArray chartSavedDuringARecording(const QString& folder) {
    PESGraph chart;
    app::InitChart(chart, 1, 6, T0, T0 + 6 * Second, app::kLevelMin, app::kLevelMax, folder);
    for (int i = 0; i < 6; ++i) {
        chart.setXDataII(0, i, i < 3 ? T0 + i * Second : 0.0);
        chart.setYData(0, i, i < 3 ? float(50 + 10 * i) : float(app::kNullLevel));
    }
    const QString path = folder + "/recording.ghf";
    app::StoreChartFile(chart, path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct MissingLevelCase {
    const char* name;
    QByteArray table;  // turned into a graph; empty: the chart file is opened
    std::vector<std::pair<const char*, QString>> fields;  // field name, text
};

void PrintTo(const MissingLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingLevels : public TableToGraph, public ::testing::WithParamInterface<MissingLevelCase> {};

// The chart's null value is no level: the whole-graph fields, the cursors (the slider puts them at a
// third and two thirds) and the fields between them leave such points out, a cursor on one is empty,
// and the running Leq made from the graph breaks there.
TEST_P(MissingLevels, CountInNoFieldAndBreakTheRunningLeq) {
    const MissingLevelCase& c = GetParam();
    if (c.table.isEmpty())
        main->OpenFile(writeFile("recording.ghf", chartSavedDuringARecording(dir.path())));
    else {
        ASSERT_TRUE(table(c.table));
        main->btnOutputToGraph->click();
    }
    ASSERT_EQ(graphs().size(), 1u);
    TfrmGraph& graph = *graphs()[0];
    for (const auto& [name, text] : c.fields) {
        const auto* field = graph.findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->text(), text) << name;
    }

    graph.bunCalLEQ->click();
    ASSERT_EQ(graphs().size(), 2u);
    const TfrmGraph& leq = *graphs()[1];
    EXPECT_EQ(leq.txtMax->text(), graph.txtMax->text());
    const PESGraph& source = *graph.PESGraph1;
    for (int i = 0; i < source.Points(); ++i) {
        const bool noLevel = source.YData(0, i) == float(source.NullDataValueY());
        EXPECT_EQ(leq.PESGraph1->YData(1, i) == float(leq.PESGraph1->NullDataValueY()), noLevel) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MissingLevels,
    ::testing::Values(MissingLevelCase{"TableLevelThatDoesNotConvert",
                                       "13/12/2026\t10:00:00\t55.0\r\n13/12/2026\t10:00:01\tn/a\r\n"
                                       "13/12/2026\t10:00:02\t57.0\r\n",
                                       {{"txtDataNo", "2"},
                                        {"txtAvgAll", "56.0"},
                                        {"txtMax", "57.0"},
                                        {"txtMaxTime", "13/12/2026 10:00:02"},
                                        {"txtMin", "55.0"},
                                        {"txtCursorA", ""},
                                        {"txtCursorATime", ""},
                                        {"txtCursorB", "57.0"},
                                        {"txtAvgAB", "57.0"},
                                        {"txtMinAB", "57.0"}}},
                      // Only points without a level: the graph reads as an empty one.
                      MissingLevelCase{"NoLevelConverts",
                                       "13/12/2026\t10:00:00\tn/a\r\n13/12/2026\t10:00:01\t-\r\n",
                                       {{"txtDataNo", "0"},
                                        {"txtStartTime", ""},
                                        {"txtAvgAll", ""},
                                        {"txtMax", ""},
                                        {"txtMaxTime", ""},
                                        {"txtMin", ""},
                                        {"txtMinTime", ""},
                                        {"txtCursorA", ""},
                                        {"txtCursorB", ""},
                                        {"txtMaxAB", ""},
                                        {"txtMinAB", ""},
                                        {"txtAvgAB", ""}}},
                      MissingLevelCase{"ChartSavedDuringARecording",
                                       "",
                                       {{"txtDataNo", "3"},
                                        {"txtAvgAll", "60.0"},
                                        {"txtMax", "70.0"},
                                        {"txtMaxTime", "13/12/2026 10:00:02"},
                                        {"txtMin", "50.0"},
                                        {"txtCursorA", "70.0"},
                                        {"txtCursorB", ""},
                                        {"txtCursorBTime", ""},
                                        {"txtMaxAB", "70.0"},
                                        {"txtMaxABTime", "13/12/2026 10:00:02"},
                                        {"txtAvgAB", "70.0"}}}),
    [](const ::testing::TestParamInfo<MissingLevelCase>& info) { return std::string(info.param.name); });

TEST_F(TableToGraph, OneRowSpansFromItsTimeToItsTime) {
    ASSERT_TRUE(table("13/12/2026\t10:00:00\t55.5\r\n"));
    main->btnOutputToGraphClick();
    ASSERT_EQ(graphs().size(), 1u);
    EXPECT_NEAR(graphs()[0]->PESGraph1->ManualMinX(), T0, 1e-9);
    EXPECT_NEAR(graphs()[0]->PESGraph1->ManualMaxX(), T0, 1e-9);
}

// The tool has no menu item: its key works from the table, the focus inside it.
TEST_F(TableToGraph, CtrlGInTheTableTurnsItIntoAGraph) {
    TfrmList* list = table("13/12/2026\t10:00:00\t55.5\r\n");
    ASSERT_TRUE(list);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && list->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(graphs().size(), 1u);
}

// A level cell that is no finite number, or that groups its digits, does not convert: the point keeps
// the y the set-up gave it, as for any other text that is no number.
TEST_F(TableToGraph, LevelsThatAreNoFiniteNumbersOrGroupTheirDigitsDoNotConvert) {
    const char* texts[] = {"nan",  "NaN",      "-nan",  "inf",   "INF", "+inf",
                           "-Inf", "infinity", "1,000", "0,500", "1e39"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(table("13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t" + QByteArray(text) +
                          "\r\n13/12/2026\t10:00:02\t57.0\r\n"));
        main->btnOutputToGraphClick();
        EXPECT_TRUE(messages.empty());
        ASSERT_FALSE(graphs().empty());
        TfrmGraph* graph = graphs().back();
        std::vector<double> ys;
        for (const auto& p : points(*graph)) ys.push_back(p.y);
        EXPECT_EQ(ys, (std::vector<double>{55.5, Null, 57.0}));
        main->frameOf(graph)->close();
    }
}

// The date and time of a row as the platform reads them: a year of two digits or four whatever the
// short date format writes, a time on the 12- or the 24-hour clock.
TEST_F(TableToGraph, RowsWithEitherYearAndEitherClockBecomePoints) {
    const struct {
        QLocale locale;
        QByteArray row;
        QDateTime expected;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany),
         "05.03.2009\t14:03:22\t55,5",
         {{2009, 3, 5}, {14, 3, 22}}},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.09\t14:03:22\t55,5", {{2009, 3, 5}, {14, 3, 22}}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "3/5/2009\t2:03:22 PM\t55.5",
         {{2009, 3, 5}, {14, 3, 22}}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "3/5/09\t14:03:22\t55.5",
         {{2009, 3, 5}, {14, 3, 22}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        QLocale::setDefault(c.locale);
        ASSERT_TRUE(table(c.row + "\r\n"));
        main->btnOutputToGraphClick();
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].toStdString());
        messages.clear();
        ASSERT_FALSE(graphs().empty());
        TfrmGraph* graph = graphs().back();
        ASSERT_EQ(points(*graph).size(), 1u);
        EXPECT_NEAR(points(*graph)[0].x, dayCount(c.expected.date(), c.expected.time()), 1e-9);
        EXPECT_EQ(points(*graph)[0].y, 55.5);
        main->frameOf(graph)->close();
    }
}

// The first or last row's date and time not being one: the message names the text, and the new
// window stays with its chart as designed.
TEST_F(TableToGraph, AnEndRowThatIsNoDateLeavesAnUnsetWindow) {
    const struct {
        QByteArray lines;
        QString message;
    } cases[] = {
        {"13-12-2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t56.0\r\n",
         "'13-12-2026 10:00:00' is not a valid date and time"},
        {"13/12/2026\t10:00:00\t55.5\r\n13/12/2026\tnoon\t56.0\r\n",
         "'13/12/2026 noon' is not a valid date and time"},
    };
    const PESGraph designed;
    for (const auto& c : cases) {
        messages.clear();
        TfrmList* list = table(c.lines);
        ASSERT_TRUE(list);
        main->btnOutputToGraphClick();
        EXPECT_EQ(messages, std::vector<QString>{c.message});
        ASSERT_FALSE(graphs().empty());
        TfrmGraph* graph = graphs().back();
        EXPECT_EQ(graph->windowTitle(), list->windowTitle());
        EXPECT_EQ(graph->PESGraph1->Points(), designed.Points());
        EXPECT_EQ(graph->PESGraph1->ManualMinX(), designed.ManualMinX());
        main->frameOf(graph)->close();
    }
}

// A chart template that cannot be read whole: the set-up stops with the reason, and the new window
// stays as it was made, as for an end row that is no date.
TEST_F(TableToGraph, ATemplateThatCannotBeReadLeavesAnUnsetWindow) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/template")));
    writeFile("data/template/graph.ghf", QByteArray("\x10\x00\x00\x00", 4) + "abc");
    ASSERT_TRUE(table("13/12/2026\t10:00:00\t55.5\r\n"));
    main->btnOutputToGraphClick();
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_EQ(graphs().size(), 1u);
    EXPECT_EQ(graphs()[0]->PESGraph1->Points(), PESGraph().Points());
    EXPECT_EQ(progressWindow(*main, "Graphing Progress"), nullptr);
}

TEST_F(TableToGraph, NothingForAnotherWindowAndAMessageForAnEmptyTable) {
    // A table read from a file without a separator: no data.
    ASSERT_TRUE(table("no separator here\r\n"));
    main->btnOutputToGraphClick();
    EXPECT_EQ(messages, std::vector<QString>{"No data to graph !"});
    EXPECT_TRUE(graphs().empty());
    // The control panel active: nothing at all.
    messages.clear();
    activate(*main, main->State.PanelWindow);
    main->btnOutputToGraphClick();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(graphs().empty());
}

// Cancel is seen at the row after the click: the row converted meanwhile is stored, the others keep
// their set-up points and still count in the statistics.
TEST_F(TableToGraph, CancelKeepsTheRowsFilledSoFar) {
    ASSERT_TRUE(
        table("13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t56.0\r\n13/12/2026\t10:00:02\t57.0\r\n"));
    atFirstHandOver([&] {
        TfrmScope* progress = progressWindow(*main, "Graphing Progress");
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->SText1->text(), "graphing.....");
        EXPECT_EQ(progress->Progress1->maximum(), 3);
        EXPECT_EQ(progress->Progress1->value(), 1);
        progress->BitBtn2->click();
    });
    main->btnOutputToGraphClick();
    ASSERT_EQ(graphs().size(), 1u);
    const auto p = points(*graphs()[0]);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].y, 55.5);
    EXPECT_EQ(p[1].y, Null);
    EXPECT_EQ(p[2].x, 0.0);
    // The rows never filled hold no level and count in no statistic.
    EXPECT_EQ(graphs()[0]->txtDataNo->text(), "1");
    EXPECT_EQ(graphs()[0]->txtMax->text(), "55.5");
    EXPECT_EQ(progressWindow(*main, "Graphing Progress"), nullptr);
}

// Either window closed while the points are filled: the loop ends there and touches neither again.
TEST_F(TableToGraph, AWindowClosedWhileItFillsEndsTheLoop) {
    const QByteArray lines = "13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t56.0\r\n";
    for (const bool closeGraph : {true, false}) {
        SCOPED_TRACE(closeGraph ? "graph closed" : "table closed");
        TfrmList* list = table(lines);
        ASSERT_TRUE(list);
        const std::size_t before = graphs().size();
        QPointer<QWidget> closedOne;
        atFirstHandOver([&] {
            QWidget* w = closeGraph ? static_cast<QWidget*>(graphs().back()) : static_cast<QWidget*>(list);
            closedOne = w;
            main->frameOf(w)->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        main->btnOutputToGraphClick();
        EXPECT_TRUE(closedOne.isNull());
        EXPECT_EQ(progressWindow(*main, "Graphing Progress"), nullptr);
        if (closeGraph) {
            EXPECT_EQ(graphs().size(), before);
        } else {
            // The graph is shown with the points as the set-up left them.
            ASSERT_EQ(graphs().size(), before + 1);
            const auto p = points(*graphs().back());
            EXPECT_EQ(p[0].y, Null);
            EXPECT_EQ(p[1].y, Null);
        }
    }
}

struct RoundTripCase {
    const char* name;
    QLocale locale;
    const char* file;
    int year = 2026;                  // the points run across the end of this year
    const char* firstDate = nullptr;  // the date of the first line, where the test says
};

class TextRoundTrip : public OpenFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// A chart's points exported as text, read into a table and graphed: the same times to the second and
// the same levels to the tenth of a dB. The dates keep their century, where the locale's short date
// format writes the year with two digits too, so a year more than fifty from now comes back.
TEST_P(TextRoundTrip, AChartsPointsComeBack) {
    const RoundTripCase& c = GetParam();
    QLocale::setDefault(c.locale);
    auto main = openMain();
    const QString path = dir.filePath(c.file);
    const QChar separator = QString(c.file).endsWith(".csv") ? files::kComma : files::kTab;
    std::vector<double> xs;
    std::vector<float> ys;
    PESGraph source;
    source.setSubsets(1);
    source.setPoints(50);
    const double start = dayCount(QDate(c.year, 12, 31), QTime(23, 58, 0));
    for (int i = 0; i < 50; ++i) {
        // Whole seconds and tenths of a dB, as the lines keep them; across a year's end.
        const double x = start + 7 * i * Second;
        const float y = float(std::round((40.0 + 0.37 * i) * 10.0) / 10.0);
        source.setXDataII(0, i, x);
        source.setYData(0, i, y);
        xs.push_back(x);
        ys.push_back(y);
    }
    answerNextModal<TfrmScope>([](TfrmScope& range) { range.BitBtn1->click(); });  // all points
    main->ExportChart(source, path, separator);
    ASSERT_TRUE(QFileInfo::exists(path));
    if (c.firstDate) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readLine().split(separator.toLatin1()).value(0), c.firstDate);
    }

    main->OpenFile(path);
    ASSERT_EQ(windows<TfrmList>(*main).size(), 1u);
    EXPECT_EQ(windows<TfrmList>(*main)[0]->grid().RowCount(), 51);
    main->btnOutputToGraphClick();
    EXPECT_TRUE(messages.empty());
    const auto graphs = windows<TfrmGraph>(*main);
    ASSERT_EQ(graphs.size(), 1u);
    const PESGraph& chart = *graphs[0]->PESGraph1;
    ASSERT_EQ(chart.Points(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(chart.XDataII(0, i), xs[std::size_t(i)], 0.001 * Second) << i;
        EXPECT_EQ(chart.YData(0, i), ys[std::size_t(i)]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TextRoundTrip,
    ::testing::Values(RoundTripCase{"CTxt", QLocale::c(), "points.txt"},
                      RoundTripCase{"CCsv", QLocale::c(), "points.csv"},
                      // Comma decimals, day-first dates whose short format has a two-digit year.
                      RoundTripCase{"GermanTxt", QLocale(QLocale::German, QLocale::Germany), "points.txt",
                                    2026, "31.12.2026"},
                      RoundTripCase{"GermanTxtOf1970", QLocale(QLocale::German, QLocale::Germany), "old.txt",
                                    1970, "31.12.1970"},
                      RoundTripCase{"BritishCsv", QLocale(QLocale::English, QLocale::UnitedKingdom),
                                    "points.csv", 2026, "31/12/2026"},
                      RoundTripCase{"AmericanTxt", QLocale(QLocale::English, QLocale::UnitedStates),
                                    "points.txt", 2026, "12/31/2026"},
                      RoundTripCase{"AmericanTxtOf2080", QLocale(QLocale::English, QLocale::UnitedStates),
                                    "later.txt", 2080, "12/31/2080"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace

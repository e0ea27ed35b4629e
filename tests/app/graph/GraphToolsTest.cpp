// The graph window's tools: CAL Leq, Export Statistic, the marks placed by clicking, the data-point
// marker and the Erase Annotation list, driven through the window on the offscreen platform.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

#include "AnswerModal.h"
#include "MainFixture.h"
#include "QtPrinters.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/Annotations.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/UAnnoEdit.h"
#include "app/graph/UDelAnno.h"
#include "app/graph/UGraph.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::app::testing;
using qm764::chart::kAnnotCross;
using qm764::chart::kAnnotNoSymbol;
using qm764::chart::PEargb;
using qm764::chart::sgThick;

namespace {

// 14:03:00 on 13 December 2026, one point a second.
constexpr double Start = 46369.0 + (14.0 * 3600 + 3 * 60) / 86400.0;
// One second as a fraction of a chart day; point i of a window sits at Start + i * Second.
constexpr double Second = 1.0 / 86400.0;
// An expected Leq value where float overflow is let through to the curve.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Worked numbers for later tests: the mean of these ten levels is 544 / 10 = 54.4, the maximum is
// 70 at index 3, and the minimum is 41 at index 7.
std::vector<float> tenLevels() {
    return {50, 52, 61, 70, 66, 58, 44, 41, 47, 55};
}

// A copy of one annotation slot; the defaults match an empty slot, with no symbol, no text and
// place zero.
struct Mark {
    int type = kAnnotNoSymbol;
    QString text;
    double x = 0.0;
    double y = 0.0;
};

Mark markAt(const PESGraph& chart, int slot) {
    return {chart.GraphAnnotationType(slot), chart.GraphAnnotationText(slot), chart.GraphAnnotationX(slot),
            chart.GraphAnnotationY(slot)};
}

// Builds a shown main form for each test with British as the default locale, so that the texts the
// windows write match the British strings in the expectations.
class GraphTools : public MainFixture {
protected:
    std::unique_ptr<TfrmMain> main;
    // Default-constructed when the fixture is built, so it holds the default locale from before
    // SetUp; TearDown puts that one back.
    const QLocale userLocale;

    void SetUp() override {
        MainFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        main = shownMain();
    }
    void TearDown() override {
        // The main form and its windows go before the locale is restored and before the base
        // fixture tears down what they may still use.
        main.reset();
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    // A reference into the main form's state, so that a test can set the count every window shares
    // before a click and read it back afterwards.
    int& annotationCount() { return main->State.Graph.AnnotationCount; }

    // A graph window with one subset, one point a second from start, a level axis of 30 to 130 and
    // chart files under the test directory; RedrawChart and UpdateGraphStatistics fill the
    // statistics fields the tests read.
    TfrmGraph* window(const QString& caption, const std::vector<float>& levels, double start = Start) {
        auto* w = new TfrmGraph(*main);
        w->setWindowTitle(caption);
        const int n = int(levels.size());
        // The X range ends one step past the last point, at start + n * Second.
        qm764::app::InitChart(*w->PESGraph1, 1, n, start, start + n * Second, 30.0f, 130.0f,
                              dir.filePath("data"));
        for (int i = 0; i < n; ++i) {
            w->PESGraph1->setXDataII(0, i, start + i * Second);
            w->PESGraph1->setYData(0, i, levels[std::size_t(i)]);
        }
        qm764::app::RedrawChart(*w->PESGraph1);
        w->UpdateGraphStatistics();
        return w;
    }

    // Walks the MDI subwindows in the area's list order, so that tests can rely on front() being
    // the oldest match and back() the newest.
    std::vector<TfrmGraph*> windowsCaptioned(const QString& caption) const {
        std::vector<TfrmGraph*> found;
        for (QMdiSubWindow* frame : main->ClientArea->subWindowList())
            if (auto* w = qobject_cast<TfrmGraph*>(frame->widget()); w && w->windowTitle() == caption)
                found.push_back(w);
        return found;
    }

    // Presses and releases the left button at a pixel of the chart, as a user clicks.
    static void click(TfrmGraph& w, QPoint chartPixel) {
        QCustomPlot* plot = w.PESGraph1->plot();
        // The chart pixel is relative to the chart widget, and the plot may sit inside it at an
        // offset, so the event point is moved into the plot's own coordinates.
        const QPoint local = chartPixel - plot->pos();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the left button as held; the release reports no button held, as Qt
            // does once the button is up.
            QMouseEvent e(type, local, plot->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(plot, &e);
        }
    }

    // Mode 1 of convertPoint maps a time and a level to a pixel; valuesAt uses mode 0 for the
    // reverse.
    static QPoint pixelOf(const TfrmGraph& w, double x, double y) {
        int px = 0, py = 0;
        w.PESGraph1->convertPoint(1, px, py, x, y);
        return {px, py};
    }

    static std::pair<double, double> valuesAt(const TfrmGraph& w, QPoint chartPixel) {
        int x = chartPixel.x(), y = chartPixel.y();
        double time = 0, level = 0;
        w.PESGraph1->convertPoint(0, x, y, time, level);
        return {time, level};
    }

    // Clicks with a tool; a text dialog that comes up gets the answer. True when one came up.
    static bool clickWith(TfrmGraph& w, QPoint chartPixel, std::function<void(TfrmAnnoEdit&)> answer) {
        bool asked = false;
        // With no dialog up, activeModalWidget gives no TfrmAnnoEdit, so asked stays false.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<TfrmAnnoEdit*>(QApplication::activeModalWidget())) {
                asked = true;
                answer(*d);
            }
        });
        click(w, chartPixel);
        QCoreApplication::processEvents();  // the answer's turn, when no dialog came up
        return asked;
    }

    // The Erase Annotation list as it comes up: its rows (NO, Time, Contents), then what the user
    // does with it.
    std::vector<QStringList> openList(TfrmGraph& w, std::function<void(TfrmDelAnno&)> then = {}) {
        std::vector<QStringList> rows;
        bool deleteEnabled = false;
        answerNextModal<TfrmDelAnno>([&](TfrmDelAnno& d) {
            deleteEnabled = d.BitBtn1->isEnabled();
            for (int r = 0; r < d.StringGrid1->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 3; ++c) {
                    const QTableWidgetItem* item = d.StringGrid1->item(r, c);
                    cells << (item ? item->text() : QString());
                }
                rows.push_back(cells);
            }
            if (then)
                then(d);
            else
                d.BitBtn2->click();
        });
        w.ToolButton13->trigger();
        // One empty row stands in an empty list, and Delete stays disabled there.
        const bool empty = rows.size() == 1 && rows[0].join("").isEmpty();
        // Delete must be enabled exactly when the list holds marks.
        EXPECT_EQ(deleteEnabled, !empty);
        if (empty) rows.clear();
        return rows;
    }
};

// ---- CAL Leq ----

TEST_F(GraphTools, CalLeqOpensRunningLeqWindowsOwnedByTheSource) {
    // Each click on CAL Leq opens another LEQ window; none replaces the one before.
    const std::vector<float> levels{80, 60, 60, 60};
    TfrmGraph* source = window("Graph", levels);
    source->bunCalLEQ->click();
    source->bunCalLEQ->click();  // each press, one more window

    const std::vector<TfrmGraph*> leq = windowsCaptioned("LEQ");
    ASSERT_EQ(leq.size(), 2u);
    // Running Leq of 80, 60, 60, 60 as the mean of 10^(L/10): (1e8 + 1e6) / 2 gives 77.0, (1e8 +
    // 2e6) / 3 gives 75.3, and (1e8 + 3e6) / 4 gives 74.1.
    const double expected[] = {80.0, 77.0, 75.3, 74.1};
    for (TfrmGraph* w : leq) {
        const PESGraph& chart = *w->PESGraph1;
        ASSERT_EQ(chart.Subsets(), 2);
        ASSERT_EQ(chart.Points(), 4);
        EXPECT_EQ(chart.SubsetLabels(0), "SPL");
        EXPECT_EQ(chart.SubsetLabels(1), "Leq");
        EXPECT_EQ(chart.SubsetColors(0), PEargb(255, 0, 0, 0));
        EXPECT_EQ(chart.SubsetColors(1), PEargb(255, 255, 0, 0));
        EXPECT_EQ(chart.ManualMinX(), Start);
        EXPECT_EQ(chart.ManualMaxX(), Start + 3 * Second);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(chart.XDataII(0, i), Start + i * Second);
            EXPECT_EQ(chart.XDataII(1, i), Start + i * Second);
            EXPECT_EQ(chart.YData(0, i), levels[std::size_t(i)]);
            EXPECT_NEAR(std::round(chart.YData(1, i) * 10.0) / 10.0, expected[i], 1e-9) << i;
        }
        EXPECT_FALSE(w->bunCalLEQ->isEnabled());
        // Its statistics describe the "SPL" curve.
        EXPECT_EQ(w->txtDataNo->text(), "4");
        // 65.0 is the plain mean (80 + 60 + 60 + 60) / 4 of the SPL curve, not a value of the Leq
        // curve.
        EXPECT_EQ(w->txtAvgAll->text(), "65.0");
        EXPECT_EQ(w->txtMax->text(), "80.0");
    }
    // The source stays as it was.
    EXPECT_TRUE(source->bunCalLEQ->isEnabled());
    EXPECT_EQ(source->PESGraph1->Subsets(), 1);
    EXPECT_EQ(source->PESGraph1->Points(), 4);

    // Closing the source and flushing its deferred deletes must null these guards, which shows
    // that the LEQ windows go with their source.
    std::vector<QPointer<TfrmGraph>> guards(leq.begin(), leq.end());
    source->frameWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& g : guards) EXPECT_TRUE(g.isNull());
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphTools, CalLeqOfOneOrNoPoint) {
    // With a single point, the Leq curve holds that level unchanged, 72.5.
    TfrmGraph* one = window("Graph", {72.5f});
    one->bunCalLEQ->click();
    TfrmGraph* none = window("Empty", {});
    none->bunCalLEQ->click();
    const std::vector<TfrmGraph*> leq = windowsCaptioned("LEQ");
    ASSERT_EQ(leq.size(), 2u);
    EXPECT_EQ(leq[0]->PESGraph1->Points(), 1);
    EXPECT_EQ(leq[0]->PESGraph1->YData(1, 0), 72.5f);
    // A source without levels gives a window without them.
    EXPECT_EQ(leq[1]->PESGraph1->Points(), 0);
    EXPECT_EQ(leq[1]->txtDataNo->text(), "0");
    EXPECT_FALSE(leq[1]->bunCalLEQ->isEnabled());
}

// A Real-Time Graph saved while it recorded holds room for the samples not yet taken: no time, the
// null value. Its running Leq leaves them out of the curve, the statistics and the time axis.
TEST_F(GraphTools, CalLeqOfARecordingNotYetTakenSpansTheSamplesTaken) {
    // Seven points, of which the last three are then set to time 0 and level 9999, as a recording
    // saved before those samples were taken holds them.
    TfrmGraph* source = window("Recording", {80, 60, 60, 60, 0, 0, 0});
    for (int i = 4; i < 7; ++i) {
        source->PESGraph1->setXDataII(0, i, 0.0);
        source->PESGraph1->setYData(0, i, 9999.0f);
    }
    source->bunCalLEQ->click();
    const std::vector<TfrmGraph*> leq = windowsCaptioned("LEQ");
    ASSERT_EQ(leq.size(), 1u);
    const TfrmGraph& w = *leq[0];
    const PESGraph& chart = *w.PESGraph1;
    EXPECT_EQ(chart.ManualMinX(), Start);
    EXPECT_EQ(chart.ManualMaxX(), Start + 3 * Second);
    for (int i = 4; i < 7; ++i) EXPECT_EQ(chart.YData(1, i), float(chart.NullDataValueY())) << i;
    // Only the four samples taken are counted and averaged, and the time axis ends at the fourth,
    // Start + 3 s.
    EXPECT_EQ(w.txtDataNo->text(), "4");
    EXPECT_EQ(w.txtAvgAll->text(), "65.0");
    EXPECT_EQ(w.txtMax->text(), "80.0");
}

TEST_F(GraphTools, CalLeqCurvesKeepTheirLookOverTheTemplate) {
    // The template gets other labels, colours and a thick grid; the LEQ window must take the grid
    // but keep its own labels and colours.
    PESGraph look;
    qm764::app::InitChart(look, 2, 0, 0.0, 0.0, 30.0f, 130.0f, dir.filePath("data"));
    look.setSubsetLabels(0, "Level");
    look.setSubsetLabels(1, "Other");
    look.setSubsetColors(0, PEargb(255, 0, 128, 0));
    look.setSubsetColors(1, PEargb(255, 0, 0, 255));
    look.setGridStyle(sgThick);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/template")));
    qm764::app::StoreChartTemplate(look, qm764::app::templatePath(dir.filePath("data")));

    window("Graph", tenLevels())->bunCalLEQ->click();
    const PESGraph& chart = *windowsCaptioned("LEQ").at(0)->PESGraph1;
    EXPECT_EQ(chart.GridStyle(), sgThick);  // the template was read
    EXPECT_EQ(chart.SubsetLabels(0), "SPL");
    EXPECT_EQ(chart.SubsetLabels(1), "Leq");
    EXPECT_EQ(chart.SubsetColors(0), PEargb(255, 0, 0, 0));
    EXPECT_EQ(chart.SubsetColors(1), PEargb(255, 255, 0, 0));
}

TEST_F(GraphTools, CalLeqWithAnUnreadableTemplateLeavesTheWindowAsMade) {
    TfrmGraph* source = window("Graph", tenLevels());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/template")));
    QFile broken(qm764::app::templatePath(dir.filePath("data")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Two bytes that are no chart file, so reading the template fails.
    broken.write("\x10\0", 2);
    broken.close();

    source->bunCalLEQ->click();
    // One message that names the file; the LEQ window is still opened, with one subset and CAL Leq
    // still enabled.
    EXPECT_EQ(messages, std::vector<QString>{qm764::app::notAChartFile(broken.fileName())});
    const std::vector<TfrmGraph*> leq = windowsCaptioned("LEQ");
    ASSERT_EQ(leq.size(), 1u);
    EXPECT_EQ(leq[0]->PESGraph1->Subsets(), 1);
    EXPECT_TRUE(leq[0]->bunCalLEQ->isEnabled());
}

TEST_F(GraphTools, CalLeqLetsInfinitiesThroughOnlyWhileFloatErrorsAreMasked) {
    // After a failed point the next one weighs the kept Leq as two points: (2e6 + 1e7) / 3 = 4e6.
    const float after = 10.0f * std::log10(4e6f);
    struct Case {
        const char* name;
        bool option;
        bool maskedBefore;
        std::vector<float> leq;
    };
    const Case cases[] = {
        {"option off", false, false, {60, 60, after}},
        {"option on", true, false, {60, kInf, kInf}},
        // Switching the option off clears the flags only: the exceptions stay masked.
        {"switched off after masking", false, true, {60, kInf, kInf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The policy is reset for each case so that masking from an earlier case does not carry
        // over; maskedBefore masks the exceptions before the option is set.
        main->State.FloatPolicy = {};
        if (c.maskedBefore) main->State.FloatPolicy.setDiscard(true);
        main->State.DiscardFloatError = c.option;
        TfrmGraph* source = window(c.name, {60, 4000, 70});
        source->bunCalLEQ->click();
        // back() is this case's LEQ window, because the subwindow list keeps creation order.
        const PESGraph& chart = *windowsCaptioned("LEQ").back()->PESGraph1;
        for (int i = 0; i < 3; ++i) {
            if (std::isinf(c.leq[std::size_t(i)]))
                EXPECT_EQ(chart.YData(1, i), c.leq[std::size_t(i)]) << i;
            else
                EXPECT_NEAR(chart.YData(1, i), c.leq[std::size_t(i)], 0.01) << i;
        }
        delete source->frameWindow();
    }
}

// ---- Export Statistic ----

TEST_F(GraphTools, ExportStatisticCopiesElevenLinesOfTheFieldsAsTheyShow) {
    // A window whose statistics were never filled copies its field placeholders: "***.* dB " for
    // the average, a bare "@" where a level and a time would stand, and a sampling rate of 1.
    auto* fresh = new TfrmGraph(*main);  // its statistics never filled
    fresh->Button2->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Start Time:\nSampling Rate:1\nDataNo:0\nAvg.:***.* dB \nMaximum:@\nMinimum:@\nCursor A:@\n"
              "Cursor B:@\nMax.Between A and B:@\nMin.Between A and B:@\nAvg. Between A and B:\n");
    // The message text is compared exactly as the window writes it.
    EXPECT_EQ(messages, std::vector<QString>{"The statistic has been copy to clipboard"});

    // Each field in its own line.
    TfrmGraph* w = window("Graph", tenLevels());
    w->Button2->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    // Eleven lines, each ending in a newline, split into twelve pieces, the last one empty.
    ASSERT_EQ(lines.size(), 12);
    // From tenLevels: cursor A is on index 3 (70) and cursor B on index 6 (44); between them lie
    // 70, 66, 58 and 44, so the maximum is 70, the minimum 44 and the average 238 / 4 = 59.5.
    const QString expected[] = {
        "Start Time:" + w->txtStartTime->text(),
        "Sampling Rate:0.9",
        "DataNo:10",
        "Avg.:54.4",
        "Maximum:70.0@" + w->txtMaxTime->text(),
        "Minimum:41.0@" + w->txtMinTime->text(),
        "Cursor A:70.0@" + w->txtCursorATime->text(),
        "Cursor B:44.0@" + w->txtCursorBTime->text(),
        "Max.Between A and B:70.0@" + w->txtMaxABTime->text(),
        "Min.Between A and B:44.0@" + w->txtMinABTime->text(),
        "Avg. Between A and B:59.5",
        "",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

// ---- Placing marks ----

TEST_F(GraphTools, ClickPlacesTheToolsMarkInsideThePlotArea) {
    // Each case gets a fresh window, a tool, a mouse position worked out from the plot rectangle,
    // and an answer for the text dialog if one comes up.
    enum class Answer { None, Ok, Cancel };
    struct Case {
        const char* name;
        int tool;
        QPoint (*where)(const QRect& plot);  // the mouse, in chart pixels
        int countBefore;
        Answer answer;
        QString typed;
        bool asked;
        std::optional<int> slot;  // where the mark goes; none: nothing is added
        int countAfter = 0;       // 0: the slot the mark took
    };
    const auto centre = [](const QRect& r) { return r.center(); };
    // The cross lands 15 px right of and below the mouse and a text 1 px right and 7 px down:
    // right() - 14 + 15 lands past the right edge, bottom() - 15 + 15 lands on the bottom edge,
    // topLeft - (2, 8) lands at (-1, -1) off the corner, and topLeft - (1, 7) lands exactly on it.
    const Case cases[] = {
        {"pointer", tmNormal, centre, 4, Answer::None, "", false, std::nullopt},
        {"cross", tmCross, centre, 4, Answer::None, "", false, 5},
        {"text", tmText, centre, 4, Answer::Ok, "Door", true, 5},
        {"text cancelled", tmText, centre, 4, Answer::Cancel, "Door", true, std::nullopt},
        {"empty text", tmText, centre, 4, Answer::Ok, "", true, 5},
        // The offset point decides, edges included.
        {"cross off the right edge", tmCross,
         [](const QRect& r) { return QPoint(r.right() - 14, r.center().y()); }, 4, Answer::None, "", false,
         std::nullopt},
        {"cross on the bottom edge", tmCross,
         [](const QRect& r) { return QPoint(r.center().x(), r.bottom() - 15); }, 4, Answer::None, "", false,
         5},
        {"text in the margin", tmText, [](const QRect& r) { return r.topLeft() - QPoint(2, 8); }, 4,
         Answer::None, "", false, std::nullopt},
        {"text onto the corner", tmText, [](const QRect& r) { return r.topLeft() - QPoint(1, 7); }, 4,
         Answer::Ok, "Corner", true, 5},
        {"after Clear", tmCross, centre, 3, Answer::None, "", false, 4},
        {"last slot", tmCross, centre, 1022, Answer::None, "", false, 1023},
        // The count is every window's; this chart still has its own slots below it.
        {"count at the last slot", tmText, centre, 1023, Answer::Ok, "Door", true, 5, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmGraph* w = window(c.name, tenLevels());
        main->State.Graph.ToolMode = c.tool;
        // Every window starts empty, so the count set here alone decides which slot is taken next.
        annotationCount() = c.countBefore;
        const QRect plot = w->PESGraph1->PropPlotRect();
        const QPoint mouse = c.where(plot);
        const bool asked = clickWith(*w, mouse, [&](TfrmAnnoEdit& d) {
            QTest::keyClicks(d.Edit1, c.typed);
            (c.answer == Answer::Ok ? d.BitBtn1 : d.BitBtn2)->click();
        });
        EXPECT_EQ(asked, c.asked);
        if (!c.slot) {
            EXPECT_EQ(annotationCount(), c.countBefore);
            // When nothing is added, every slot from 2 on keeps the place 0 of an empty slot.
            for (int s = 2; s < 1024; ++s) ASSERT_EQ(markAt(*w->PESGraph1, s).x, 0.0) << s;
        } else {
            EXPECT_EQ(annotationCount(), c.countAfter ? c.countAfter : *c.slot);
            const Mark m = markAt(*w->PESGraph1, *c.slot);
            // The mark must hold exactly the time and level under the landed pixel, read back
            // through the chart's own conversion.
            const QPoint landed = mouse + (c.tool == tmCross ? QPoint(15, 15) : QPoint(1, 7));
            const auto [time, level] = valuesAt(*w, landed);
            EXPECT_EQ(m.type, c.tool == tmCross ? kAnnotCross : kAnnotNoSymbol);
            EXPECT_EQ(m.text, c.tool == tmCross ? QString() : c.typed);
            EXPECT_EQ(m.x, time);
            EXPECT_EQ(m.y, level);
            EXPECT_EQ(w->PESGraph1->GraphAnnotationColor(*c.slot), 0u);  // the chart's own colour
        }
        delete w->frameWindow();
    }
}

TEST_F(GraphTools, APressOnAMarkOrACursorLineIsNoClick) {
    TfrmGraph* w = window("Graph", tenLevels());
    main->State.Graph.ToolMode = tmCross;
    const QPoint mouse = w->PESGraph1->PropPlotRect().center();
    click(*w, mouse);
    // The first cross took slot 5, one above the count of 4 the window starts with.
    ASSERT_EQ(annotationCount(), 5);
    const QPoint cross = mouse + QPoint(15, 15);
    click(*w, cross);  // on the cross just placed
    EXPECT_EQ(annotationCount(), 5);
    // Cursor A sits at point 3; a press on its vertical line, at the mouse's height, adds no mark.
    click(*w, QPoint(pixelOf(*w, Start + 3 * Second, 60).x(), mouse.y()));  // on cursor A's line
    EXPECT_EQ(annotationCount(), 5);
    click(*w, mouse - QPoint(30, 30));  // away from both
    EXPECT_EQ(annotationCount(), 6);
}

// A's cross takes slot 5; B's text then takes slot 6 although B's own chart is empty below it,
// because the count is shared.
TEST_F(GraphTools, WindowsShareTheCountAndEachListsOnlyItsOwn) {
    TfrmGraph* a = window("A", tenLevels());
    TfrmGraph* b = window("B", tenLevels());
    const QPoint mouse = a->PESGraph1->PropPlotRect().center();
    main->State.Graph.ToolMode = tmCross;
    click(*a, mouse);
    main->State.Graph.ToolMode = tmText;
    clickWith(*b, mouse, [](TfrmAnnoEdit& d) {
        d.Edit1->setText("Door");
        d.BitBtn1->click();
    });
    EXPECT_EQ(markAt(*a->PESGraph1, 5).type, kAnnotCross);
    EXPECT_EQ(markAt(*b->PESGraph1, 6).text, "Door");
    // The default locale, British here, is the one the list writes its times in.
    const QLocale locale;
    const QString timeA = qm764::graph::dateTimeText(markAt(*a->PESGraph1, 5).x, locale);
    const QString timeB = qm764::graph::dateTimeText(markAt(*b->PESGraph1, 6).x, locale);
    EXPECT_EQ(openList(*a), (std::vector<QStringList>{{"1", timeA, "X"}}));
    EXPECT_EQ(openList(*b), (std::vector<QStringList>{{"1", timeB, "Door"}}));
}

// The real-time window's cross takes slot 5, and the other window's crosses take 6 and 7, so the
// count reaches 7.
TEST_F(GraphTools, AfterClearTheNextMarkTakesSlotFourAndNoMarkIsOverwritten) {
    TfrmGraph* realTime = window(RealTimeGraphCaption, tenLevels());
    main->State.RealTimeGraph = realTime;
    TfrmGraph* other = window("Other", tenLevels());
    const QPoint mouse = other->PESGraph1->PropPlotRect().center();
    main->State.Graph.ToolMode = tmCross;
    click(*realTime, mouse);
    click(*other, mouse);  // slot 6 in the other window
    click(*other, mouse - QPoint(40, 40));
    ASSERT_EQ(annotationCount(), 7);

    // Clear on the real-time window drops the shared count to 3 and moves its own marks away.
    realTime->tbntClr->trigger();
    ASSERT_EQ(annotationCount(), 3);
    // Slot 4 is free again in the real-time chart, so the mark goes there and the count follows to
    // 4.
    click(*realTime, mouse);
    EXPECT_EQ(annotationCount(), 4);
    EXPECT_EQ(markAt(*realTime->PESGraph1, 4).type, kAnnotCross);
    EXPECT_TRUE(openList(*realTime).empty());  // slot 4 is never listed
    // What Clear moved away is taken again.
    click(*realTime, mouse - QPoint(40, 40));
    EXPECT_EQ(annotationCount(), 5);
    EXPECT_NE(markAt(*realTime->PESGraph1, 5).x, 0.0);

    // The other window's marks at 6 and 7 stay; its next mark goes above them.
    const Mark six = markAt(*other->PESGraph1, 6);
    // The count would give slot 6, but the other chart's own marks hold 6 and 7, so the mark goes
    // to 8 and the count follows.
    click(*other, mouse + QPoint(40, -40));
    EXPECT_EQ(annotationCount(), 8);
    EXPECT_EQ(markAt(*other->PESGraph1, 6).x, six.x);
    EXPECT_EQ(markAt(*other->PESGraph1, 8).type, kAnnotCross);
    EXPECT_EQ(openList(*other).size(), 3u);
}

// Marks placed one after another in two windows raise the count every window shares to the chart's
// last slot; windows new and old still take marks, each as many as its own chart holds.
TEST_F(GraphTools, MarksInManyWindowsLeaveRoomInEachChart) {
    TfrmGraph* a = window("A", tenLevels());
    TfrmGraph* b = window("B", tenLevels());
    main->State.Graph.ToolMode = tmCross;
    const QRect plot = a->PESGraph1->PropPlotRect();
    // Without the cursor lines, whose hot spots would take some presses.
    for (TfrmGraph* w : {a, b}) w->ToolButton2->trigger();
    // Spread over the plot, so that no press lands on a cross placed before, and every cross lands
    // inside it.
    const auto spot = [&](int i) {
        // A grid of 30 by 30 spots, 10 px in from the plot's top left, with steps that leave 50 px
        // of room at the far sides for the 15 px cross offset.
        return plot.topLeft() + QPoint(10 + (i % 30) * (plot.width() - 60) / 30,
                                       10 + (i / 30 % 30) * (plot.height() - 60) / 30);
    };
    // 1100 clicks, alternating between A and B, 550 each, which is fewer than the 1019 slots from
    // 5 to 1023 that each chart holds; so no "full" message comes, even after the shared count
    // stops at 1023.
    for (int i = 0; i < 1100; ++i) click(i % 2 ? *b : *a, spot(i));
    EXPECT_EQ(annotationCount(), 1023);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(openList(*a).size(), 550u);
    EXPECT_EQ(openList(*b).size(), 550u);

    TfrmGraph* c = window("C", tenLevels());
    main->State.Graph.ToolMode = tmCross;  // a new window put the pointer back
    // With the count stuck at 1023, C fills its own lowest free slots, 5, 6 and 7, and the count
    // stays where it is.
    for (int i = 0; i < 3; ++i) click(*c, spot(i));
    EXPECT_EQ(markAt(*c->PESGraph1, 5).type, kAnnotCross);
    EXPECT_EQ(markAt(*c->PESGraph1, 7).type, kAnnotCross);
    EXPECT_EQ(openList(*c).size(), 3u);
    EXPECT_EQ(annotationCount(), 1023);
    EXPECT_TRUE(messages.empty());
}

// ---- The data-point marker ----

TEST_F(GraphTools, MarkerShowsThePressedPointsTimeAndLevelInTheUsersFormats) {
    // The window's first point is at 10:15:28, so point 2 lies at 10:15:30 with a level of 65.3.
    const double tenFifteen = 46369.0 + (10.0 * 3600 + 15 * 60 + 28) / 86400.0;
    struct Case {
        QLocale locale;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "10:15:30\r65.3 dB"},
        {QLocale(QLocale::German, QLocale::Germany), "10:15:30\r65,3 dB"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        TfrmGraph* w = window("Graph", {50, 51, 65.3f, 52}, tenFifteen);
        // Emits the signal the chart gives for a press on a data point: a single press, subset 0,
        // point 2.
        emit w->PESGraph1->OnDataHotSpot(false, 0, 2);
        const Mark m = markAt(*w->PESGraph1, 2);
        EXPECT_EQ(m.type, kAnnotCross);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.x, tenFifteen + 2 * Second);
        EXPECT_EQ(m.y, double(65.3f));
        // The marker keeps slot 2 and its own yellow colour, apart from the marks, which use the
        // chart's colour.
        EXPECT_EQ(w->PESGraph1->GraphAnnotationColor(2), PEargb(255, 255, 255, 0));
        // A double press moves it alike; it is never listed.
        emit w->PESGraph1->OnDataHotSpot(true, 0, 3);
        EXPECT_EQ(markAt(*w->PESGraph1, 2).x, tenFifteen + 3 * Second);
        EXPECT_TRUE(openList(*w).empty());
        delete w->frameWindow();
    }
}

TEST_F(GraphTools, APressOnAPointMovesTheMarkerAndPlacesNoMark) {
    TfrmGraph* w = window("Graph", tenLevels());
    // With data hot spots allowed, a press on point 8 (47 dB) counts as a press on the point, not
    // as a click of the cross tool.
    w->PESGraph1->setAllowDataHotSpots(true);  // as a chart file or the template may allow
    qm764::app::RedrawChart(*w->PESGraph1);
    main->State.Graph.ToolMode = tmCross;
    click(*w, pixelOf(*w, Start + 8 * Second, 47.0));
    // The count stays at 4, so no cross was placed; only the marker in slot 2 moved.
    EXPECT_EQ(annotationCount(), 4);
    EXPECT_EQ(markAt(*w->PESGraph1, 2).x, Start + 8 * Second);
    EXPECT_EQ(markAt(*w->PESGraph1, 2).y, 47.0);
}

// ---- Erase Annotation ----

class EraseAnnotation : public GraphTools {
protected:
    TfrmGraph* w = nullptr;

    // Marks in slots 5 onward: a cross, then texts "2", "3", ...
    void place(int marks) {
        // Writes the marks straight into the chart: a cross in slot 5, then texts "2", "3" and so
        // on, one second apart, from 60 dB up.
        w = window("Graph", tenLevels());
        for (int i = 0; i < marks; ++i) {
            const int slot = 5 + i;
            w->PESGraph1->setGraphAnnotationType(slot, i == 0 ? kAnnotCross : kAnnotNoSymbol);
            w->PESGraph1->setGraphAnnotationText(slot, i == 0 ? QString() : QString::number(i + 1));
            w->PESGraph1->setGraphAnnotationX(slot, Start + i * Second);
            w->PESGraph1->setGraphAnnotationY(slot, 60.0 + i);
        }
        // The count ends at the last slot used, as it would after placing them by clicks.
        annotationCount() = 4 + marks;
    }

    // Selects whole rows, from top to bottom, across all three columns.
    static void selectRows(TfrmDelAnno& d, int top, int bottom) {
        d.StringGrid1->clearSelection();
        d.StringGrid1->setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, 2), true);
    }

    // An erased mark has no symbol and no text, but keeps its place.
    bool erased(int slot) const {
        const Mark m = markAt(*w->PESGraph1, slot);
        return m.type == kAnnotNoSymbol && m.text.isEmpty();
    }
};

TEST_F(EraseAnnotation, DeleteErasesTheSelectedRangeAndKeepsTheSlots) {
    // Rows 1 and 2 are slots 6 and 7, the texts "2" and "3".
    place(4);
    const std::vector<QStringList> rows = openList(*w, [](TfrmDelAnno& d) {
        selectRows(d, 1, 2);
        d.BitBtn1->click();
    });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][2], "X");
    EXPECT_EQ(rows[3], (QStringList{"4", qm764::graph::dateTimeText(Start + 3 * Second, QLocale()), "4"}));
    EXPECT_FALSE(erased(5));
    EXPECT_TRUE(erased(6));
    EXPECT_TRUE(erased(7));
    EXPECT_FALSE(erased(8));
    EXPECT_EQ(markAt(*w->PESGraph1, 6).x, Start + Second);  // an erased mark keeps its place
    EXPECT_EQ(annotationCount(), 8);                        // and its slot
    // Erased marks are no longer listed, and the numbering starts over: the mark in slot 8 now
    // shows as number 2.
    const std::vector<QStringList> after = openList(*w);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][0], "2");
    EXPECT_EQ(after[1][2], "4");
}

TEST_F(EraseAnnotation, CancelAndTheCloseBoxEraseNothing) {
    // Neither Cancel nor closing the dialog carries out the selection.
    place(3);
    openList(*w, [](TfrmDelAnno& d) {
        selectRows(d, 0, 2);
        d.BitBtn2->click();
    });
    openList(*w, [](TfrmDelAnno& d) {
        selectRows(d, 0, 2);
        d.close();
    });
    for (int slot = 5; slot <= 7; ++slot) EXPECT_FALSE(erased(slot)) << slot;
}

TEST_F(EraseAnnotation, EmptyListKeepsDeleteDisabled) {
    place(0);
    EXPECT_TRUE(openList(*w).empty());  // Delete disabled checked there
}

TEST_F(EraseAnnotation, MoreThanTwoHundredAndFiftyFiveMarksAreListedAndErased) {
    // 300 marks fill slots 5 to 304; rows past index 255 must be listed and erased like the rest.
    place(300);
    const std::vector<QStringList> rows = openList(*w, [](TfrmDelAnno& d) {
        selectRows(d, 0, d.StringGrid1->rowCount() - 1);
        d.BitBtn1->click();
    });
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows[255][0], "256");
    EXPECT_EQ(rows[299][2], "300");
    for (int slot = 5; slot <= 304; ++slot) ASSERT_TRUE(erased(slot)) << slot;
    EXPECT_TRUE(openList(*w).empty());
}

// A chart whose every listed slot holds a mark takes no more and says so, with either tool and
// without asking for a text; once the list has erased one, that slot takes the next mark.
TEST_F(EraseAnnotation, AFullChartSaysSoUntilAMarkIsErased) {
    place(1019);  // slots 5 to 1023
    const QPoint mouse = w->PESGraph1->PropPlotRect().center();
    for (const int tool : {tmCross, tmText}) {
        SCOPED_TRACE(tool);
        messages.clear();
        main->State.Graph.ToolMode = tool;
        // No text dialog comes up for either tool, so the OK answer never runs.
        EXPECT_FALSE(clickWith(*w, mouse, [](TfrmAnnoEdit& d) { d.BitBtn1->click(); }));
        EXPECT_EQ(messages, std::vector<QString>{qm764::graph::kAnnotationsFull});
        EXPECT_EQ(annotationCount(), 1023);
        EXPECT_EQ(openList(*w).size(), 1019u);
    }

    // Row 9 is slot 5 + 9 = 14.
    openList(*w, [](TfrmDelAnno& d) {
        selectRows(d, 9, 9);  // slot 14
        d.BitBtn1->click();
    });
    messages.clear();
    main->State.Graph.ToolMode = tmCross;
    // The cross takes the freed slot 14; the count stays at 1023, and the list is back to 1019
    // rows.
    click(*w, mouse);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(markAt(*w->PESGraph1, 14).type, kAnnotCross);
    EXPECT_EQ(annotationCount(), 1023);
    EXPECT_EQ(openList(*w).size(), 1019u);
}

// ---- The dialogs ----

TEST_F(GraphTools, DialogControlsCarryNames) {
    // The name a screen reader would speak, read through the widget's accessibility interface;
    // empty when it has none.
    const auto spokenName = [](QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QString();
    };
    TfrmAnnoEdit edit;
    TfrmDelAnno list;
    for (QDialog* d : std::initializer_list<QDialog*>{&edit, &list}) {
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            // Skips buttons that Qt adds itself inside its widgets, such as the table's corner
            // button, which the dialogs do not name.
            if (b->objectName().startsWith("qt_") || b->inherits("QTableCornerButton")) continue;
            EXPECT_FALSE(spokenName(b).isEmpty()) << b->objectName().toStdString();
        }
    }
    EXPECT_EQ(spokenName(edit.BitBtn1), "OK");
    EXPECT_EQ(spokenName(list.BitBtn1), "Delete");
    EXPECT_FALSE(spokenName(edit.Edit1).isEmpty());
    EXPECT_FALSE(spokenName(list.StringGrid1).isEmpty());
}

}  // namespace

// Where windows go in the client area: new table and graph windows wholly inside its visible part,
// the service window fitted and scrolling, and the first showing's Real-Time Graph laid out again once
// the window manager has sized the main window.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "OpenFixture.h"
#include "app/ChildPlacement.h"
#include "app/ULEQ.h"
#include "app/chartsetup/ChartSetup.h"
#include "meter/ui/USetup.h"
#include "platform/chart/PESGraph.h"

namespace qm764::app::testing {
namespace {

std::string text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(FitInside, MovesThenShrinksIntoTheArea) {
    const QRect area(0, 0, 800, 500);
    const std::pair<QRect, QRect> cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},      // inside already
        {{600, 400, 300, 200}, {500, 300, 300, 200}},  // past the right and bottom edges: moved back
        {{-40, -10, 300, 200}, {0, 0, 300, 200}},      // past the left and top edges
        {{100, 50, 900, 700}, {0, 0, 800, 500}},       // larger than the area: the whole of it
        {{700, 0, 300, 520}, {500, 0, 300, 500}},      // too high only
        {{10, 20, 800, 500}, {0, 0, 800, 500}},        // exactly the area's size
    };
    for (const auto& [wanted, placed] : cases) {
        EXPECT_EQ(fitInside(area, wanted), placed) << wanted.x() << "," << wanted.y();
    }
    EXPECT_EQ(fitInside(QRect(), QRect(5, 5, 10, 10)), QRect(5, 5, 10, 10));  // nothing laid out yet
}

// Window > Cascade's windows: where a step puts a window, it keeps as much of its size as the area holds.
TEST(CutToArea, KeepsTheCornerAndCutsAtTheFarEdges) {
    const QRect area(0, 0, 800, 500);
    const QSize least(200, 100);
    struct Case {
        QRect wanted, placed;
    };
    const Case cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},      // inside already
        {{40, 60, 994, 598}, {40, 60, 760, 440}},      // cut at the right and bottom edges
        {{700, 450, 300, 200}, {600, 400, 200, 100}},  // too little room left: moved back to the least size
        {{-20, -10, 300, 200}, {0, 0, 300, 200}},      // past the left and top edges: moved in
    };
    for (const Case& c : cases) EXPECT_EQ(cutToArea(area, c.wanted, least), c.placed) << text(c.wanted);
    EXPECT_EQ(cutToArea(QRect(), QRect(5, 5, 10, 10), least), QRect(5, 5, 10, 10));  // nothing laid out yet
}

// ---- New windows ----

struct NewWindowCase {
    const char* what;
    QSize mainSize;
    int tablesOpen;  // table windows opened before, each where the client area put it
    std::function<QMdiSubWindow*(TfrmMain&, const QString& table, const QString& chart)> open;
};

void PrintTo(const NewWindowCase& c, std::ostream* os) {
    *os << c.what;
}

QMdiSubWindow* current(TfrmMain& main) {
    return main.ClientArea->currentSubWindow();
}

const auto kTable = [](TfrmMain& main, const QString& table, const QString&) {
    main.OpenFile(table);
    return current(main);
};
const auto kGraphOfTable = [](TfrmMain& main, const QString& table, const QString&) {
    main.OpenFile(table);
    main.btnOutputToGraphClick();
    return current(main);
};
const auto kChartFile = [](TfrmMain& main, const QString&, const QString& chart) {
    main.OpenFile(chart);
    return current(main);
};
const auto kDataLogger = [](TfrmMain& main, const QString&, const QString&) {
    return main.frameOf(main.OpenDataLoggerGraph(46369.5, false));
};
const auto kRealTimeGraph = [](TfrmMain& main, const QString&, const QString&) {
    main.RealTimeGraph1Click();
    return main.frameOf(main.State.RealTimeGraph);
};
const auto kService = [](TfrmMain& main, const QString&, const QString&) {
    main.Setup1Click();
    return main.frameOf(main.State.frmSetup);
};

class NewWindow : public OpenFixture, public ::testing::WithParamInterface<NewWindowCase> {};

TEST_P(NewWindow, LiesWhollyInsideTheVisibleClientArea) {
    const NewWindowCase& c = GetParam();
    auto main = openMain();
    main->resize(c.mainSize);
    QString lines;
    for (int s = 0; s < 20; ++s)
        lines += QString("05/03/2009\t14:03:%1\t%2\r\n").arg(s, 2, 10, QChar('0')).arg(50 + s);
    const QString table = writeFile("street.txt", lines.toLatin1());
    PESGraph chart;
    InitChart(chart, 1, 3, 46369.5, 46369.6, 30, 130, dir.filePath("data"));
    const QString chartFile = dir.filePath("night.ghf");
    StoreChartFile(chart, chartFile);

    for (int i = 0; i < c.tablesOpen; ++i) main->OpenFile(table);
    QMdiSubWindow* frame = c.open(*main, table, chartFile);
    ASSERT_TRUE(frame);
    ASSERT_EQ(current(*main), frame);
    const QRect area = main->ClientArea->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->windowTitle().toStdString() << " at " << text(frame->geometry()) << " in " << text(area);
}

INSTANTIATE_TEST_SUITE_P(Windows, NewWindow,
                         ::testing::Values(NewWindowCase{"TableAmongThree", {1280, 781}, 3, kTable},
                                           NewWindowCase{"TableAmongSeven", {1280, 781}, 7, kTable},
                                           NewWindowCase{"TableAmongThreeSmall", {700, 450}, 3, kTable},
                                           NewWindowCase{"TableFirstTiny", {420, 300}, 0, kTable},
                                           NewWindowCase{"GraphOfTable", {900, 600}, 0, kGraphOfTable},
                                           NewWindowCase{"GraphOfTableSmall", {700, 450}, 2, kGraphOfTable},
                                           NewWindowCase{"ChartFile", {900, 600}, 0, kChartFile},
                                           NewWindowCase{"ChartFileAmongSeven", {1280, 781}, 7, kChartFile},
                                           NewWindowCase{"DataLogger", {900, 600}, 0, kDataLogger},
                                           NewWindowCase{"RealTimeGraphSmall", {700, 450}, 0, kRealTimeGraph},
                                           NewWindowCase{"ServiceSmall", {700, 450}, 0, kService},
                                           NewWindowCase{"ServiceLarge", {1280, 781}, 0, kService}),
                         [](const ::testing::TestParamInfo<NewWindowCase>& info) { return info.param.what; });

// Window > Cascade gives each window its size hint: a table window keeps the size it was laid out at,
// not the few columns of a bare table view's.
using Cascade = OpenFixture;

TEST_F(Cascade, KeepsTheTableWindowsSize) {
    auto main = openMain();
    main->resize(1280, 781);
    main->OpenFile(writeFile("street.txt", "05/03/2009\t14:03:00\t50\r\n"));
    QMdiSubWindow* table = current(*main);
    ASSERT_TRUE(table);
    main->Cascade1Click();
    EXPECT_EQ(table->size(), TfrmList::kFrameSize);
}

// A window opened while the active one is maximised joins it maximised; the windows their Part opens in
// the normal state (the LEQ window, the running-Leq window) then stand centred and inside the area, not
// where the client area had put them before it maximised them.
struct AfterMaximisedCase {
    const char* what;
    QSize mainSize;
    std::function<QMdiSubWindow*(TfrmMain&, TfrmGraph& maximised)> open;
};

void PrintTo(const AfterMaximisedCase& c, std::ostream* os) {
    *os << c.what;
}

class AfterMaximised : public OpenFixture, public ::testing::WithParamInterface<AfterMaximisedCase> {};

TEST_P(AfterMaximised, NormalWindowStandsCentredInsideTheArea) {
    const AfterMaximisedCase& c = GetParam();
    auto main = openMain();
    main->resize(c.mainSize);
    QString lines;
    for (int s = 0; s < 20; ++s)
        lines += QString("05/03/2009\t14:03:%1\t%2\r\n").arg(s, 2, 10, QChar('0')).arg(50 + s);
    main->OpenFile(writeFile("street.txt", lines.toLatin1()));
    main->btnOutputToGraphClick();
    auto* graph = qobject_cast<TfrmGraph*>(current(*main)->widget());
    ASSERT_TRUE(graph);
    current(*main)->showMaximized();

    QMdiSubWindow* frame = c.open(*main, *graph);
    ASSERT_TRUE(frame);
    ASSERT_FALSE(frame->isMaximized());
    const QRect area = main->ClientArea->viewport()->rect(), placed = frame->geometry();
    SCOPED_TRACE(text(placed) + " in " + text(area));
    EXPECT_TRUE(area.contains(placed));
    EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - area.center().y()), 1);
}

const auto kLeqWindow = [](TfrmMain& main, TfrmGraph&) {
    main.LEQ1Click();
    return main.LEQWindow->frameWindow();
};
const auto kRunningLeq = [](TfrmMain& main, TfrmGraph& graph) {
    graph.bunCalLEQClick();
    return current(main);
};

INSTANTIATE_TEST_SUITE_P(Windows, AfterMaximised,
                         ::testing::Values(AfterMaximisedCase{"Leq", {1280, 781}, kLeqWindow},
                                           AfterMaximisedCase{"LeqSmall", {1024, 520}, kLeqWindow},
                                           AfterMaximisedCase{"RunningLeq", {1280, 781}, kRunningLeq}),
                         [](const ::testing::TestParamInfo<AfterMaximisedCase>& info) {
                             return info.param.what;
                         });

// ---- The service window ----

struct ServiceCase {
    const char* what;
    QSize mainSize;
    bool scrolls;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.what;
}

class ServiceWindow : public OpenFixture, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(ServiceWindow, FitsTheClientAreaOrScrollsToEveryControl) {
    const ServiceCase& c = GetParam();
    auto main = openMain();
    main->resize(c.mainSize);
    main->Setup1Click();
    TfrmSetup* setup = main->State.frmSetup;
    ASSERT_TRUE(setup);
    auto* scroll = setup->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QCoreApplication::sendPostedEvents();  // the layouts settle
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls) << text(main->frameOf(setup)->geometry());
    if (!c.scrolls) {
        EXPECT_EQ(setup->size(), QSize(770, 575));
        return;
    }
    // The last control, at the foot of the page, comes into view.
    scroll->ensureWidgetVisible(setup->txtRData);
    const QRect shown(setup->txtRData->mapTo(scroll->viewport(), QPoint()), setup->txtRData->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceWindow,
                         ::testing::Values(ServiceCase{"Roomy", {1280, 781}, false},
                                           ServiceCase{"Small", {700, 450}, true}),
                         [](const ::testing::TestParamInfo<ServiceCase>& info) { return info.param.what; });

// ---- The first layout after the window manager ----

struct FirstLayoutCase {
    const char* what;
    std::function<void(QMdiSubWindow& graph)> before;  // what happens before the window manager's size
    bool follows;
};

void PrintTo(const FirstLayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class FirstLayout : public MainFixture, public ::testing::WithParamInterface<FirstLayoutCase> {};

TEST_P(FirstLayout, RealTimeGraphFollowsTheWindowManagersFirstSizeOnly) {
    auto main = shownMain();  // 900 x 600 when first shown, as a window manager's first map
    QMdiSubWindow* graph = main->frameOf(main->State.RealTimeGraph);
    const QMdiSubWindow* panel = main->frameOf(main->State.PanelWindow);
    ASSERT_TRUE(graph && panel);
    const QRect before = graph->geometry();
    GetParam().before(*graph);
    const QRect placed = graph->isMinimized() ? before : graph->geometry();

    // The window manager maximises the window.
    main->resize(1280, 781);
    QCoreApplication::sendPostedEvents();
    if (graph->isMinimized()) graph->showNormal();
    const QRect rule(panel->width(), 0, main->width() - panel->width() - 5,
                     main->height() - main->Panel1->height() - main->StatusBar1->height() - 40);
    EXPECT_EQ(graph->geometry(), GetParam().follows ? rule : placed);

    // Later sizes are the user's: the graph stays.
    const QRect settled = graph->geometry();
    main->resize(1000, 700);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(graph->geometry(), settled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLayout,
    ::testing::Values(FirstLayoutCase{"Untouched", [](QMdiSubWindow&) {}, true},
                      FirstLayoutCase{"MovedByTheUser", [](QMdiSubWindow& g) { g.move(g.x() + 30, 20); },
                                      false},
                      FirstLayoutCase{"SizedByTheUser", [](QMdiSubWindow& g) { g.resize(400, 300); }, false},
                      FirstLayoutCase{"Minimised", [](QMdiSubWindow& g) { g.showMinimized(); }, false}),
    [](const ::testing::TestParamInfo<FirstLayoutCase>& info) { return info.param.what; });

TEST_F(FirstLayout, ClosedRealTimeGraphLeavesNothingToLayOut) {
    auto main = shownMain();
    main->frameOf(main->State.RealTimeGraph)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->resize(1280, 781);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(main->State.RealTimeGraph.isNull());
}

}  // namespace
}  // namespace qm764::app::testing

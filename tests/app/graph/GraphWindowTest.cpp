/*
 * Exercises the graph window (TfrmGraph) inside a shown main window: the questions asked on
 * closing, the tool buttons and the ways they can be toggled, the data-set list, Clear, the
 * sampling interval, the chart template, the statistics and the cursors, the mouse read-out and
 * opening a chart file. The GraphWindow fixture builds one main window per test, closes the
 * Real-Time Graph it starts with, counts File > Save triggers and fixes the default locale to UK
 * English. window() makes a graph window and fill() loads levels one second apart from Start. The
 * tests queue scripted answers, then compare the questions, messages and opened links gathered by
 * the fixture base.
 */
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "AnswerModal.h"
#include "MainFixture.h"
#include "ScopedEnv.h"
#include "app/Artwork.h"
#include "app/UOpenSave.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/SeriesStatistics.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::app::testing;
using qm764::app::TAnswer;
using qm764::app::TButtons;

namespace {

// 14:03:00 on 13 December 2026, one point a second.
constexpr double Start = 46369.0 + (14.0 * 3600 + 3 * 60) / 86400.0;
// Dates count in days, so one second is 1/86400 of a unit; for example, Start + 9 * Second lies
// nine seconds after Start.
constexpr double Second = 1.0 / 86400.0;

// Gives each test a fresh main window, with a count of File > Save triggers and the locale the
// machine had before the test.
class GraphWindow : public MainFixture {
protected:
    // Destroyed in TearDown before the locale is restored, so the window never outlives the UK
    // default it was built under.
    std::unique_ptr<TfrmMain> main;
    // Each test reads this counter after closing windows; it counts triggers of Save1, not files
    // written.
    int saves = 0;
    // Default-constructed with the fixture, before SetUp changes the default locale, so it holds
    // the machine's own locale for TearDown to put back.
    const QLocale userLocale;

    // The base is set up first; the locale is then set before shownMain(), so every text the main
    // window builds uses a decimal point.
    void SetUp() override {
        MainFixture::SetUp();
        // The expected texts are written with a decimal point, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        answerQuestions(true);
        main = shownMain();
        // The windows here are the tests' own: the Real-Time Graph opened at start goes first.
        if (QMdiSubWindow* frame = main->frameOf(main->State.RealTimeGraph)) frame->close();
        // File > Save whose dialog the user cancels: nothing is saved.
        QObject::connect(main->Save1, &QAction::triggered, [this] { ++saves; });
    }
    // Clearing the dialog runner first drops any test lambda that captured that test's locals,
    // such as a loop case taken by reference. Only then are the main window and the locale torn
    // down.
    void TearDown() override {
        PESGraph::setDialogRunner({});
        main.reset();
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    // With no levels, the chart stays as the constructor left it, with no points and no
    // statistics; the tests of the close questions and of the new window rely on that.
    TfrmGraph* window(const QString& caption, const std::vector<float>& levels = {}) {
        auto* w = new TfrmGraph(*main);
        w->setWindowTitle(caption);
        if (!levels.empty()) fill(*w, levels);
        return w;
    }

    // A chart holding the levels, one second apart, with its statistics worked out.
    void fill(TfrmGraph& w, const std::vector<float>& levels) {
        // For ten levels the x axis runs from Start to Start + 10 s, one second past the last
        // point at Start + 9 s. The level axis runs from 30 to 130 dB, and the chart's file path
        // lies inside the test folder.
        const int n = int(levels.size());
        qm764::app::InitChart(*w.PESGraph1, 1, n, Start, Start + n * Second, 30.0f, 130.0f,
                              dir.filePath("program"));
        for (int i = 0; i < n; ++i) {
            w.PESGraph1->setXDataII(0, i, Start + i * Second);
            w.PESGraph1->setYData(0, i, levels[std::size_t(i)]);
        }
        // Redrawing comes before UpdateGraphStatistics, which then reads the points just stored.
        qm764::app::RedrawChart(*w.PESGraph1);
        w.UpdateGraphStatistics();
    }

    // Closes the window as the user does; true when it went.
    static bool closeFrame(TfrmGraph* w) {
        // A QPointer becomes null once the widget is destroyed, so it tells whether the close went
        // through without touching a dangling pointer.
        QPointer<TfrmGraph> guard(w);
        // Closing the frame runs the window's close handling, which may ask a question and take
        // the queued answer.
        w->frameWindow()->close();
        // A window that accepts its close is deleted through a posted deferred delete; flushing
        // those events now makes the guard show the outcome before the function returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }
};

// Worked numbers used below: the sum is 544, so the mean is 54.4; the maximum, 70, is at index 3
// and the minimum, 41, at index 7.
std::vector<float> tenLevels() {
    return {50, 52, 61, 70, 66, 58, 44, 41, 47, 55};
}

// ---- Close questions ----

struct CloseCase {
    // Passed to SCOPED_TRACE, so a failing expectation names its case.
    const char* name;
    QString caption;
    // The main window's unsaved marks as set just before the close.
    bool dataLoggerUnsaved;
    bool realTimeUnsaved;
    // The replies handed out, in order, to the questions the close asks; an empty list means no
    // question is expected.
    std::vector<TAnswer> answers;
    // The exact question texts, in the order asked.
    std::vector<QString> questions;
    // Whether the window is destroyed by that close.
    bool closes;
    // How many times File > Save is expected to have been triggered.
    int saves;
    // The marks expected once the close has been handled.
    bool dataLoggerUnsavedAfter;
    bool realTimeUnsavedAfter;
};

TEST_F(GraphWindow, CloseQuestions) {
    const CloseCase cases[] = {
        {"logger cancel",
         DataLoggerCaption,
         true,
         false,
         {TAnswer::Cancel},
         {"Save DataLogger Data ?"},
         false,
         0,
         true,
         false},
        // Yes runs File > Save; the user cancels its dialog and the window closes all the same.
        {"logger yes",
         DataLoggerCaption,
         true,
         false,
         {TAnswer::Yes},
         {"Save DataLogger Data ?"},
         true,
         1,
         false,
         false},
        {"logger no",
         DataLoggerCaption,
         true,
         false,
         {TAnswer::No},
         {"Save DataLogger Data ?"},
         true,
         0,
         false,
         false},
        {"real-time cancel",
         RealTimeGraphCaption,
         false,
         true,
         {TAnswer::Cancel},
         {"Save Real-Time Graph ?"},
         false,
         0,
         false,
         true},
        {"real-time yes",
         RealTimeGraphCaption,
         false,
         true,
         {TAnswer::Yes},
         {"Save Real-Time Graph ?"},
         true,
         1,
         false,
         false},
        {"real-time no",
         RealTimeGraphCaption,
         false,
         true,
         {TAnswer::No},
         {"Save Real-Time Graph ?"},
         true,
         0,
         false,
         false},
        // Any graph window clears the data logger's mark, without asking.
        {"leq clears the logger mark", "Leq", true, true, {}, {}, true, 0, false, true},
        {"logger saved", DataLoggerCaption, false, true, {}, {}, true, 0, false, true},
        {"real-time saved", RealTimeGraphCaption, true, false, {}, {}, true, 0, false, false},
    };
    // Each case gets a new window. It is registered as the data logger's or Real-Time window only
    // when its caption is one of those two, as the main window would do.
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmGraph* w = window(c.caption);
        if (c.caption == DataLoggerCaption) main->State.DataLoggerGraph = w;
        if (c.caption == RealTimeGraphCaption) main->State.RealTimeGraph = w;
        main->State.DataLoggerUnsaved = c.dataLoggerUnsaved;
        main->State.RealTimeUnsaved = c.realTimeUnsaved;
        // The answers, questions and save count are reset for every case, so no case inherits
        // replies or counts from the one before.
        answers.assign(c.answers.begin(), c.answers.end());
        questions.clear();
        saves = 0;
        // The data logger's File > Save first asks what to save; Cancel there saves nothing.
        if (c.caption == DataLoggerCaption && c.saves == 1)
            answerNextModal<TfrmOpenSave>([](TfrmOpenSave& choice) { choice.Button1->click(); });

        // The remaining checks run whether the close went or not, so a kept window is also checked
        // for the marks it left untouched.
        EXPECT_EQ(closeFrame(w), c.closes);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(main->State.DataLoggerUnsaved, c.dataLoggerUnsavedAfter);
        EXPECT_EQ(main->State.RealTimeUnsaved, c.realTimeUnsavedAfter);
        // A closed window must also drop out of the main window's registrations; the QPointers
        // held there become null when it is destroyed.
        if (c.closes) {
            EXPECT_TRUE(main->State.DataLoggerGraph.isNull());
            EXPECT_TRUE(main->State.RealTimeGraph.isNull());
        } else {
            // With both marks cleared, the second close asks nothing and must succeed, so the next
            // case starts without a leftover window.
            main->State.DataLoggerUnsaved = main->State.RealTimeUnsaved = false;
            EXPECT_TRUE(closeFrame(w));
        }
    }
}

// When the data logger's question is cancelled, the main window refuses to close and keeps both
// its mark and its registered window.
TEST_F(GraphWindow, CancelInAnyWindowKeepsTheProgramOpen) {
    TfrmGraph* logger = window(DataLoggerCaption);
    main->State.DataLoggerGraph = logger;
    main->State.DataLoggerUnsaved = true;
    answers = {TAnswer::Cancel};
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->State.DataLoggerUnsaved);
    EXPECT_EQ(main->State.DataLoggerGraph, logger);
}

// Two windows are registered and the Real-Time one is made active, but only the data logger is
// marked unsaved. The single expected question is therefore the data logger's, and the one Yes
// gives one trigger of File > Save.
TEST_F(GraphWindow, ShutdownSavesTheActiveWindowAfterYesAndCloses) {
    TfrmGraph* logger = window(DataLoggerCaption);
    main->State.DataLoggerGraph = logger;
    TfrmGraph* realTime = window(RealTimeGraphCaption);
    main->State.RealTimeGraph = realTime;
    main->ClientArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(realTime->frameWindow()));
    main->State.DataLoggerUnsaved = true;
    answers = {TAnswer::Yes};
    EXPECT_TRUE(main->close());
    EXPECT_EQ(questions, std::vector<QString>{"Save DataLogger Data ?"});
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(main->State.DataLoggerUnsaved);
}

// A recording is set up as running: the timer is active, the count is 17, Run is disabled and Stop
// enabled. Closing the window must undo all of it. Run comes back only while the meter is
// connected, and Stop is disabled in both cases. RealTimeUnsaved is false, so no question gets in
// the way.
TEST_F(GraphWindow, ClosingTheRealTimeGraphEndsTheRecording) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        main->Meter.Connected = connected;
        TfrmGraph* w = window(RealTimeGraphCaption);
        main->State.RealTimeGraph = w;
        main->RealTime_Timer->start();
        main->State.RealTimeRunning = true;
        main->State.RealTimeCount = 17;
        main->State.RealTimeUnsaved = false;
        main->btnRun->setEnabled(false);
        main->Run1->setEnabled(false);
        main->btnStop->setEnabled(true);
        main->Stop1->setEnabled(true);

        ASSERT_TRUE(closeFrame(w));
        EXPECT_FALSE(main->RealTime_Timer->isActive());
        EXPECT_FALSE(main->RealTimeGraph1->isChecked());
        EXPECT_FALSE(main->State.RealTimeRunning);
        EXPECT_EQ(main->State.RealTimeCount, 0);
        EXPECT_EQ(main->btnRun->isEnabled(), connected);
        EXPECT_EQ(main->Run1->isEnabled(), connected);
        EXPECT_FALSE(main->btnStop->isEnabled());
        EXPECT_FALSE(main->Stop1->isEnabled());
    }
}

// The second constructor argument makes the data-logger window depend on the "LEQ" window.
// Deleting the owner's frame outright, instead of closing it, must destroy the dependent window as
// well.
TEST_F(GraphWindow, AWindowOwnedByAnotherGoesWithItWithoutAQuestion) {
    TfrmGraph* owner = window("LEQ");
    auto* owned = new TfrmGraph(*main, owner);
    owned->setWindowTitle(DataLoggerCaption);
    main->State.DataLoggerUnsaved = true;
    QPointer<TfrmGraph> guard(owned);
    delete owner->frameWindow();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(main->State.DataLoggerUnsaved);  // its close handler did not run
}

// ---- Creation, tools and the data-set list ----

TEST_F(GraphWindow, NewWindowShowsTheFormsTextsAndResetsTheTool) {
    // Cross mode and an enabled output button are set beforehand, so the checks show that building
    // a window resets both.
    main->State.Graph.ToolMode = tmCross;
    main->btnOutputToGraph->setEnabled(true);
    TfrmGraph* w = window("Graph");
    EXPECT_EQ(main->State.Graph.ToolMode, tmNormal);
    EXPECT_FALSE(main->btnOutputToGraph->isEnabled());
    EXPECT_EQ(w->txtDataNo->text(), "0");
    // The texts are compared exactly, trailing space included.
    EXPECT_EQ(w->txtAvgAll->text(), "***.* dB ");
    EXPECT_EQ(w->txtSamplingRate->currentText(), "1");
    EXPECT_TRUE(w->ToolButton1->isChecked() && w->ToolButton2->isChecked());
    EXPECT_TRUE(w->ToolButton4->isChecked());
    EXPECT_TRUE(w->ToolButton6->isChecked());
    EXPECT_FALSE(w->UndoZoom->isEnabled());
    EXPECT_FALSE(w->pnlSamplingRate->isEnabled());
    EXPECT_FALSE(w->pnlDataSets->isVisible());
    // Fixed pixel heights of the two statistics panels of a new window; the toggle test checks the
    // 113 again after showing the panel.
    EXPECT_EQ(w->pnlStatistic->height(), 113);
    EXPECT_EQ(w->pnlGraphStatistic->height(), 61);
    // These four actions are hidden on a plain window; the Real-Time Graph role makes Clear and
    // its separator visible, as the Clear tests do by hand.
    for (QAction* hidden : {w->ToolButton6, w->ToolButton7, w->tbntSep3, w->tbntClr})
        EXPECT_FALSE(hidden->isVisible());
    // With no points the slider has its default range, and thumb B sits at the end of it.
    EXPECT_EQ(w->Slider1->Maximum(), 100);
    EXPECT_EQ(w->Slider1->Value2(), 100);
}

TEST_F(GraphWindow, ToolBarCarriesItsHintsAndCaptions) {
    TfrmGraph* w = window("Graph");
    const std::pair<QAction*, const char*> hints[] = {
        {w->ToolButton1, "Toggle Graph Statistic"},
        {w->ToolButton2, "Toggle Line Cursor Statistic"},
        {w->ToolButton4, "Normal Cursor"},
        {w->ToolButton5, "Draw A Cross On Graph"},
        {w->ToolButton9, "Text"},
        {w->ToolButton6, "Color"},
        {w->ToolButton7, "Monochrome"},
        {w->tbntClr, "Clear"},
    };
    // Streaming the hint into the failure message names the button whose tooltip differs.
    for (const auto& [action, hint] : hints) EXPECT_EQ(action->toolTip(), hint) << hint;
    // Each entry holds the caption, the expected tooltip, which is empty for two buttons, and the
    // width in pixels.
    const std::tuple<QPushButton*, const char*, const char*, int> buttons[] = {
        {w->UndoZoom, "Undo Zoom", "Undo Zoom", 82},
        {w->Button1, "Graph Option", "Graph Customization", 90},
        {w->Button2, "Export Statistic", "", 98},
        {w->bunCalLEQ, "CAL Leq", "", 75},
    };
    for (const auto& [button, caption, hint, width] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), hint) << caption;
        EXPECT_EQ(button->width(), width) << caption;
    }
}

TEST_F(GraphWindow, ShowingAWindowMasksFloatingPointErrorsOnlyWithTheOption) {
    // A program started with the option off: its Real-Time Graph masked nothing.
    main.reset();
    // The setting is written before the main window is rebuilt, so the new program starts with the
    // option off.
    qm764::win::SettingsStore(settingsFile()).writeDouble("discard_float_error", 0.0);
    main = shownMain();
    EXPECT_FALSE(main->State.FloatPolicy.masked());
    // Showing a window must not turn masking on while the option is off; masking is checked
    // through the main window's shared float policy.
    window("Graph");
    EXPECT_FALSE(main->State.FloatPolicy.masked());
    // Once the option is turned on, the next window shown switches masking on.
    main->State.DiscardFloatError = true;
    window("Graph");
    EXPECT_TRUE(main->State.FloatPolicy.masked());
}

TEST_F(GraphWindow, SamplingItemsFollowTheUsersDecimalSeparator) {
    // This captures the fixture's UK default, not the machine's locale, so the restore below
    // returns to the state the other tests expect.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TfrmGraph* w = window("Graph");
    // The German default covers only the window's construction, where the items are built.
    QLocale::setDefault(before);
    QStringList items;
    for (int i = 0; i < w->txtSamplingRate->count(); ++i) items << w->txtSamplingRate->itemText(i);
    // The seven items are written with the comma of the locale in force at construction.
    EXPECT_EQ(items, QStringList({"0,5", "1,0", "2,0", "5,0", "10,0", "20,0", "30,0"}));
    EXPECT_EQ(w->txtSamplingRate->currentText(), "1");  // the box's own text stays
}

TEST_F(GraphWindow, DrawingToolsSetTheSharedModeAndTheChartsCursor) {
    // Two windows show that the tool mode is shared through the main window's state, while only
    // the chart whose button was used changes its cursor.
    TfrmGraph* a = window("A");
    TfrmGraph* b = window("B");
    a->ToolButton5->trigger();
    EXPECT_EQ(main->State.Graph.ToolMode, tmCross);
    EXPECT_EQ(a->PESGraph1->ArrowCursor(), -1);  // the CROSS cursor
    EXPECT_EQ(b->PESGraph1->ArrowCursor(), 1);   // the other window's chart keeps its pointer
    a->ToolButton9->trigger();
    EXPECT_EQ(main->State.Graph.ToolMode, tmText);
    EXPECT_EQ(a->PESGraph1->ArrowCursor(), 2);
    a->ToolButton4->trigger();
    EXPECT_EQ(main->State.Graph.ToolMode, tmNormal);
    EXPECT_EQ(a->PESGraph1->ArrowCursor(), 1);
}

// The ways a user toggles a tool button besides a mouse click: a screen reader's toggle or press, the
// space bar on the focused button, and the action checked from outside as AT-SPI's menu-like
// interface does it.
void screenReader(TfrmGraph& w, QAction* a, const QString& name) {
    // The accessible interface is asked for the toolbar's widget for the action, since that button
    // is what a screen reader sees.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.ToolBar1->widgetForAction(a));
    // An ASSERT is allowed here because the helper returns void, but on failure it only ends the
    // helper; the caller carries on.
    ASSERT_TRUE(face && face->actionInterface());
    face->actionInterface()->doAction(name);
}

// Each entry pairs a name for the trace with a way to toggle a button; the table's name points at
// its first parameter and still shows the check through the action.
const std::pair<const char*, std::function<void(TfrmGraph&, QAction*)>> ToggleWays[] = {
    {"screen reader's toggle",
     [](TfrmGraph& w, QAction* a) { screenReader(w, a, QAccessibleActionInterface::toggleAction()); }},
    {"screen reader's press",
     [](TfrmGraph& w, QAction* a) { screenReader(w, a, QAccessibleActionInterface::pressAction()); }},
    {"space bar",
     [](TfrmGraph& w, QAction* a) { QTest::keyClick(w.ToolBar1->widgetForAction(a), Qt::Key_Space); }},
    {"action toggled", [](TfrmGraph&, QAction* a) { a->toggle(); }},
};

TEST_F(GraphWindow, ToolButtonsActWhicheverWayTheyAreToggled) {
    // Every way gets its own window with data, so the statistics panels it hides start out shown.
    for (const auto& [way, toggle] : ToggleWays) {
        SCOPED_TRACE(way);
        TfrmGraph* w = window("Graph", tenLevels());
        // Tools in an order where each one is still unchecked when toggled, since the window opens
        // on ToolButton4 and the list ends with it.
        const struct {
            QAction* button;
            int mode;
            int cursor;
        } tools[] = {
            {w->ToolButton5, tmCross, -1},
            {w->ToolButton9, tmText, 2},
            {w->ToolButton4, tmNormal, 1},
        };
        for (const auto& t : tools) {
            SCOPED_TRACE(t.button->objectName().toStdString());
            toggle(*w, t.button);
            EXPECT_TRUE(t.button->isChecked());
            EXPECT_EQ(main->State.Graph.ToolMode, t.mode);
            EXPECT_EQ(w->PESGraph1->ArrowCursor(), t.cursor);
        }
        // ToolButton2 starts checked, so toggling it hides the cursor statistics and the chart's
        // vertical cursor lines.
        toggle(*w, w->ToolButton2);
        EXPECT_TRUE(w->pnlStatistic->isHidden());
        EXPECT_FALSE(w->PESGraph1->ShowVertLineAnnotations());
        toggle(*w, w->ToolButton1);
        EXPECT_TRUE(w->pnlGraphStatistic->isHidden());
        // The window is closed before the next way, so each way's checks see only its own window.
        main->frameOf(w)->close();
    }
}

// Keyboard only: Tab goes round the window and stops on every tool button shown, and the space bar
// on the one it stops on does what a click does.
TEST_F(GraphWindow, TabReachesEveryToolButtonAndSpaceUsesIt) {
    TfrmGraph* w = window("Graph", tenLevels());
    main->ClientArea->setActiveSubWindow(main->frameOf(w));
    w->Button1->setFocus();
    // Maps each visible, non-separator toolbar button widget to its action, so a focused widget
    // can be matched to the action it shows.
    std::map<QWidget*, QAction*> buttons;
    for (QAction* a : w->ToolBar1->actions())
        if (a->isVisible() && !a->isSeparator())
            if (auto* b = qobject_cast<QToolButton*>(w->ToolBar1->widgetForAction(a))) buttons[b] = a;
    ASSERT_FALSE(buttons.empty());
    std::set<QAction*> reached;
    // Tab is pressed at most 200 times, so the loop ends even if some button can never take focus;
    // it stops early once every button has been reached.
    for (int i = 0; i < 200 && reached.size() < buttons.size(); ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        if (auto it = buttons.find(w->focusWidget()); it != buttons.end()) reached.insert(it->second);
    }
    // Every button never reached is reported by its tooltip, not just the first one missed.
    for (const auto& [button, action] : buttons)
        EXPECT_TRUE(reached.count(action))
            << action->toolTip().toStdString() << " is out of the keyboard's reach";

    // On to the cross tool, and the space bar takes it up.
    for (int i = 0; i < 200 && w->focusWidget() != w->ToolBar1->widgetForAction(w->ToolButton5); ++i)
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), w->ToolBar1->widgetForAction(w->ToolButton5));
    QTest::keyClick(w->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(main->State.Graph.ToolMode, tmCross);
}

TEST(CrossCursor, ArmsMeetWhereTheCrossAnnotationLands) {
    // A cross is placed 15 pixels right of and below the hot spot, the cursor's top-left pixel.
    const QImage cross = qm764::app::crossCursor().pixmap().toImage();
    // The hot spot is the top-left pixel, so the point clicked is the image's (0, 0), which is
    // transparent.
    EXPECT_EQ(qm764::app::crossCursor().hotSpot(), QPoint(0, 0));
    // The black arms run from pixel 4 to pixel 26 on the diagonal; their middle, (4 + 26) / 2 =
    // 15, is where the arms meet, 15 pixels from the hot spot.
    EXPECT_EQ(QColor(cross.pixel(15, 15)), QColor(Qt::black));
    EXPECT_EQ(qAlpha(cross.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(cross.pixel(4, 4)), QColor(Qt::black));  // 22 pixels across
    EXPECT_EQ(QColor(cross.pixel(26, 26)), QColor(Qt::black));
}

// A window too narrow for the data-set list and the statistics side by side: the list gives way, and
// below that the page scrolls, so no statistics field is cut off and the chart keeps its readable
// height; with room again the list has its width back, every column in view.
TEST_F(GraphWindow, DataSetListGivesWayBeforeTheStatisticsAndTakesItsWidthBack) {
    TfrmGraph* w = window(DataLoggerCaption);
    w->pnlDataSets->show();
    // The page's scroll area is the one that must show a horizontal scroll bar when even the
    // shrunken list leaves too little room.
    const auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // A window width, whether all the list's columns must fit, whether the page must scroll
    // sideways, and the extra pixels to add to the DATE column.
    struct Step {
        int frameWidth;
        bool listWhole, scrolls;
        int widerDates = 0;  // as a download whose dates are wider than the column makes it
    };
    // The 600-pixel step widens the dates by 40 pixels, and the widening persists into the last
    // step. The final 1280 step must therefore give the list its whole width back even with wider
    // dates.
    for (const Step& step : {Step{1280, true, false}, Step{900, false, false}, Step{600, false, true, 40},
                             Step{1280, true, false}}) {
        SCOPED_TRACE(step.frameWidth);
        w->frameWindow()->resize(step.frameWidth, 600);
        // Processing events lets the layout apply the resize before anything is measured.
        QCoreApplication::processEvents();
        if (step.widerDates) {
            w->Grid2->setColumnWidth(1, w->Grid2->columnWidth(1) + step.widerDates);
            QCoreApplication::processEvents();
        }
        // The columns fit when the header's total length plus a vertical scroll bar's width fits
        // the viewport; without the scroll bar's room, the last column could be hidden once rows
        // overflow.
        const int columns =
            w->Grid2->horizontalHeader()->length() + w->Grid2->verticalScrollBar()->sizeHint().width();
        EXPECT_EQ(columns <= w->Grid2->viewport()->width(), step.listWhole) << w->pnlDataSets->width();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), step.scrolls);
        EXPECT_GE(w->PESGraph1->height(), 150);
        // Only visible fields with an accessible name are checked; each must lie wholly inside the
        // right-hand pane, so none is clipped.
        for (QLineEdit* field : w->findChildren<QLineEdit*>()) {
            if (!field->isVisibleTo(w) || field->accessibleName().isEmpty()) continue;
            const QRect inPane(field->mapTo(w->pnlRight, QPoint()), field->size());
            EXPECT_TRUE(w->pnlRight->rect().contains(inPane)) << field->accessibleName().toStdString();
        }
    }
}

TEST_F(GraphWindow, MonochromeAndUndoZoom) {
    TfrmGraph* w = window("Graph", tenLevels());
    // The viewing style is switched to Monochrome and back to Color.
    w->ToolButton7->trigger();
    EXPECT_EQ(w->PESGraph1->ViewingStyle(), qm764::chart::sgMonochrome);
    w->ToolButton6->trigger();
    EXPECT_EQ(w->PESGraph1->ViewingStyle(), qm764::chart::sgColor);

    // Emitting the chart's zoom signal directly stands for the user zooming in; it enables Undo
    // Zoom.
    emit w->PESGraph1->OnZoomIn();
    EXPECT_TRUE(w->UndoZoom->isEnabled());
    // Undo Zoom disables itself again and asks the chart to reset its image.
    w->UndoZoom->click();
    EXPECT_FALSE(w->UndoZoom->isEnabled());
    EXPECT_EQ(w->PESGraph1->PEactions(), qm764::chart::sgResetImage);
}

TEST_F(GraphWindow, DataSetRowsWithADateOpenTheirSet) {
    TfrmGraph* w = window(DataLoggerCaption);
    QStringList header;
    // The header is read from the table items, so the expected list is in column order.
    for (int c = 0; c < w->Grid2->columnCount(); ++c) header << w->Grid2->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, QStringList({"Set", "DATE", "TIME", "Rate", "Nums", "A/C", "Fa/Sl", "LEVEL"}));

    w->frameWindow()->resize(1280, 600);  // room for the list beside the statistics
    w->pnlDataSets->show();               // the data logger's role
    QCoreApplication::processEvents();
    // As wide as its columns, the last of them ("LEVEL") in view beside room for a scroll bar.
    EXPECT_LE(w->Grid2->horizontalHeader()->length() + w->Grid2->verticalScrollBar()->sizeHint().width(),
              w->Grid2->viewport()->width());

    // Both signals are spied on from here, so the empty list's clicks below can be shown to emit
    // neither.
    QSignalSpy shown(w, &TfrmGraph::ShowDataSet);
    QSignalSpy redated(w, &TfrmGraph::ChangeSetStart);
    // On an empty list the selection, the click handler and Change Date/Time emit nothing: a row
    // without a date has no set to show or correct.
    w->Grid2->selectRow(0);
    w->Grid2Click();  // the empty row of an empty list
    w->ChangeDateTime1->trigger();
    EXPECT_EQ(shown.count() + redated.count(), 0);

    // Only row 2 gets a date in the DATE column (column 1); rows 0 and 1 stay empty.
    w->Grid2->setRowCount(3);
    w->Grid2->setItem(2, 1, new QTableWidgetItem("13/12/2026"));
    w->Grid2->selectRow(2);  // the selection shows its set by itself
    w->ChangeDateTime1->trigger();
    ASSERT_EQ(shown.count(), 1);
    // The signal carries the row number, here 2.
    EXPECT_EQ(shown.at(0).at(0).toInt(), 2);
    ASSERT_EQ(redated.count(), 1);
    EXPECT_EQ(redated.at(0).at(0).toInt(), 2);
}

// Keyboard only: Shift+F10 opens the data-set list's pop-up as the Menu key does, below the selected
// row, and the keys in the pop-up correct that set's start.
TEST_F(GraphWindow, ShiftF10OpensTheDataSetMenuAsTheMenuKeyDoes) {
    TfrmGraph* w = window(DataLoggerCaption);
    // The list has to be shown and laid out before it can take focus and place a pop-up.
    w->pnlDataSets->show();
    QCoreApplication::processEvents();
    w->Grid2->setRowCount(3);
    // All three rows are dated, so every row selected below is one the pop-up can act on.
    for (int row = 0; row < 3; ++row) w->Grid2->setItem(row, 1, new QTableWidgetItem("13/12/2026"));
    QSignalSpy redated(w, &TfrmGraph::ChangeSetStart);
    // Shift+F10 is sent as a key press; the Menu key is sent as a keyboard-reason context-menu
    // event whose point, (3, 3), lies away from the selected row.
    const std::pair<const char*, std::function<void(QWidget*)>> asks[] = {
        {"Shift+F10", [](QWidget* list) { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }},
        {"Menu key",
         [](QWidget* list) {
             QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(3, 3),
                                       list->mapToGlobal(QPoint(3, 3)));
             QApplication::sendEvent(list, &menuKey);
         }},
    };
    // Pre-incremented, so the two ways select rows 1 and 2 and each check can tell its own row.
    int row = 0;
    for (const auto& [what, ask] : asks) {
        SCOPED_TRACE(what);
        // The list takes focus first, so the key press goes to it.
        w->Grid2->setFocus();
        w->Grid2->selectRow(++row);
        ask(w->Grid2);
        ASSERT_TRUE(w->PopupMenu1->isVisible());
        // From the keyboard the pop-up opens one pixel below the bottom-left of the current row's
        // cell, in global coordinates, not at the event's point.
        const QRect cell = w->Grid2->visualRect(w->Grid2->currentIndex());
        EXPECT_EQ(w->PopupMenu1->pos(), w->Grid2->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
        // Down then Return picks an item from the keyboard and must close the pop-up.
        QTest::keyClick(w->PopupMenu1, Qt::Key_Down);
        QTest::keyClick(w->PopupMenu1, Qt::Key_Return);
        EXPECT_FALSE(w->PopupMenu1->isVisible());
        ASSERT_FALSE(redated.isEmpty());
        // takeLast removes the recorded signal, so the next way's check sees only its own.
        EXPECT_EQ(redated.takeLast().at(0).toInt(), row);
    }
}

// ---- Clear ----

TEST_F(GraphWindow, ConnectingOffersClearOnlyWhileNoRecordingRuns) {
    // Clear is made visible by hand, as the Real-Time role shows it.
    TfrmGraph* w = window(RealTimeGraphCaption);
    main->State.RealTimeGraph = w;
    w->tbntClr->setVisible(true);  // as the Real-Time Graph role shows it
    // Each pass starts disconnected and sets Clear to the opposite of the expected state, so the
    // check shows that connecting set it.
    for (const bool running : {true, false}) {
        main->Meter.Connected = false;
        main->State.RealTimeRunning = running;
        w->tbntClr->setEnabled(running);
        MainFixture::connect(*main);
        EXPECT_EQ(w->tbntClr->isEnabled(), !running);
    }
}

TEST_F(GraphWindow, ClearGivesThirtySecondsForTwoHundredPointsAndFreesTheAnnotationSlots) {
    // The window starts with ten points and statistics, so the checks can show that Clear keeps
    // the statistics fields.
    TfrmGraph* w = window(RealTimeGraphCaption, tenLevels());
    main->State.RealTimeGraph = w;
    main->RealTimeGraph1->setChecked(false);
    main->State.RealTimeCount = 10;
    // Seven annotations are counted and slots 2 to 7 get positions, so the checks can show which
    // ones Clear frees.
    main->State.Graph.AnnotationCount = 7;
    for (int i = 2; i <= 7; ++i) {
        w->PESGraph1->setGraphAnnotationX(i, Start + i * Second);
        w->PESGraph1->setGraphAnnotationY(i, 60.0);
    }
    // Sets the moment the click is taken to happen, sixty seconds after Start.
    now = Start + 60 * Second;
    w->tbntClr->trigger();

    const PESGraph& chart = *w->PESGraph1;
    // The cleared chart has 200 points in one subset. Its x axis opens at the click and spans 30
    // seconds, checked within a millisecond, with levels from 30 to 130.
    EXPECT_EQ(chart.Points(), 200);
    EXPECT_EQ(chart.Subsets(), 1);
    EXPECT_EQ(chart.ManualMinX(), now);  // from the moment of the click
    EXPECT_NEAR((chart.ManualMaxX() - chart.ManualMinX()) * 86400.0, 30.0, 1e-3);
    EXPECT_EQ(chart.ManualMinY(), 30.0);
    EXPECT_EQ(chart.ManualMaxY(), 130.0);
    // The fresh points are all zero, as the first time and the last level show.
    EXPECT_EQ(chart.XDataII(0, 0), 0.0);
    EXPECT_EQ(chart.YData(0, 199), 0.0f);
    EXPECT_EQ(main->State.RealTimeCount, 0);
    EXPECT_EQ(main->State.Graph.AnnotationCount, 3);  // the next annotation anywhere takes slot 4
    // Slots 3 to 7 are zeroed in both coordinates, which matches the count dropping back to 3.
    for (int i = 3; i <= 7; ++i) {
        EXPECT_EQ(chart.GraphAnnotationX(i), 0.0) << i;
        EXPECT_EQ(chart.GraphAnnotationY(i), 0.0) << i;
    }
    EXPECT_NE(chart.GraphAnnotationX(2), 0.0);  // the data-point marker stays
    // Clear checks the main window's Real-Time Graph item again and leaves its button and
    // separator shown.
    EXPECT_TRUE(main->RealTimeGraph1->isChecked());
    EXPECT_TRUE(w->tbntClr->isVisible());
    EXPECT_TRUE(w->tbntSep3->isVisible());
    EXPECT_EQ(w->txtDataNo->text(), "10");  // the statistics are not touched
}

// ---- Sampling interval ----

TEST_F(GraphWindow, SamplingRateCannotChangeWhileRecording) {
    // The running rate, the item the user picks, and the item the box must return to.
    struct Case {
        float rate;
        int chosen;
        int selectedAfter;
    };
    // Items 0 to 6 are 0.5, 1, 2, 5, 10, 20 and 30. Rates 0.5 and 30 go back to their own items, 0
    // and 6; 0.2 and 1.4 go back to items 0 and 1; 31, above the last item, leaves the box on the
    // chosen item 3.
    const Case cases[] = {{0.2f, 3, 0}, {0.5f, 4, 0}, {1.4f, 6, 1}, {30.0f, 2, 6}, {31.0f, 3, 3}};
    TfrmGraph* w = window(RealTimeGraphCaption);
    w->pnlSamplingRate->setEnabled(true);
    // A box that is not editable makes the choice purely by index, with no typed text involved.
    w->txtSamplingRate->setEditable(false);
    main->State.RealTimeRunning = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Messages are cleared for each case, so every case must raise exactly one refusal of its
        // own.
        messages.clear();
        main->State.RealTimeRate = c.rate;
        w->txtSamplingRate->setCurrentIndex(c.chosen);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // pick would emit it.
        emit w->txtSamplingRate->activated(c.chosen);
        EXPECT_EQ(w->txtSamplingRate->currentIndex(), c.selectedAfter);
        EXPECT_EQ(messages, std::vector<QString>{"Can not change Sampling Rate while Real-Time is running."});
        EXPECT_EQ(main->State.RealTimeRate, c.rate);
    }
}

TEST_F(GraphWindow, SamplingRateTakesTheChosenNumberWhenIdle) {
    TfrmGraph* w = window(RealTimeGraphCaption);
    w->pnlSamplingRate->setEnabled(true);
    main->State.RealTimeRate = 0.2f;
    // Item 4 is the 10 entry, so picking it while idle makes the rate 10.
    w->txtSamplingRate->setCurrentIndex(4);
    emit w->txtSamplingRate->activated(4);
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 10.0f);
    // A typed number is taken as it stands; a text that is no number changes nothing, silently.
    QTest::keyClicks(w->txtSamplingRate->lineEdit(), "x");
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 10.0f);
    w->txtSamplingRate->lineEdit()->clear();
    // The text is typed key by key; only the final text, 0.7, is checked.
    QTest::keyClicks(w->txtSamplingRate->lineEdit(), "0.7");
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 0.7f);
    // Digit groups, infinities and not-a-number are no intervals either (pasted whole: typed, their
    // first characters would be numbers of their own).
    for (const char* text : {"1,000", "0,500", "nan", "inf", "+INF", "-nan"}) {
        // Selecting all and inserting replaces the whole text in one edit, so each text is judged
        // whole.
        w->txtSamplingRate->lineEdit()->selectAll();
        w->txtSamplingRate->lineEdit()->insert(text);
        EXPECT_FLOAT_EQ(main->State.RealTimeRate, 0.7f) << text;
    }
    EXPECT_TRUE(messages.empty());
}

// ---- Chart template ----

TEST_F(GraphWindow, TemplateIsStoredOnlyAfterAcceptanceAndYes) {
    // The data folder is made with the template's own folder on the first save.
    const QString templateFile = dir.filePath("data/template/graph.ghf");
    // The result the chart's dialog returns, the answers to queue, whether the save question is
    // asked, and whether the file must exist afterwards.
    struct Case {
        const char* name;
        int dialog;
        std::vector<TAnswer> answers;
        bool asked;
        bool stored;
    };
    const Case cases[] = {
        {"cancelled dialog", QDialog::Rejected, {}, false, false},
        {"accepted, no", QDialog::Accepted, {TAnswer::No}, true, false},
        {"accepted, yes", QDialog::Accepted, {TAnswer::Yes}, true, true},
    };
    TfrmGraph* w = window("Graph", tenLevels());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template is removed first, so each case checks only its own save.
        QFile::remove(templateFile);
        // The runner captures the loop's case by reference; it is replaced on every pass, and
        // TearDown clears it before the case could dangle.
        PESGraph::setDialogRunner([&](QDialog&) { return c.dialog; });
        answers.assign(c.answers.begin(), c.answers.end());
        questions.clear();
        // Graph Option opens the chart dialog. Only an accepted dialog leads to the question, and
        // only Yes stores the file.
        w->Button1->click();
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(questions.front(), "Do you want to save the changes ?");
        }
        EXPECT_EQ(QFile::exists(templateFile), c.stored);
    }
    // The stored template is the chart's look, without its points.
    PESGraph other;
    ASSERT_TRUE(qm764::app::LoadChartFile(other, templateFile));
    EXPECT_EQ(other.state().settings, w->PESGraph1->state().settings);
    EXPECT_EQ(other.Points(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphWindow, TemplateFolderThatCannotBeMadeIsReported) {
    // A file where the data folder should be: no folder can be made under it.
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TfrmGraph* w = window("Graph", tenLevels());
    PESGraph::setDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    answers = {TAnswer::Yes};
    // The handler is called directly, with the dialog accepted and the question answered Yes.
    w->Button1Click();
    const QString folder = dir.filePath("data") + "/template/";
    // The message names the full folder path with its trailing slash, and nothing is created.
    EXPECT_EQ(messages, std::vector<QString>{"Cannot create " + folder + " directory."});
    EXPECT_FALSE(QDir(folder).exists());
}

// An installed program: its folder holds the help page but cannot be written, so the template goes to the
// user's data folder (the real one, under XDG_DATA_HOME) and the program folder stays as it was.
TEST_F(GraphWindow, ReadOnlyProgramFolderKeepsTheTemplateInTheUsersDataFolder) {
    // The temporary folder serves as XDG_DATA_HOME, where the template must land.
    QTemporaryDir dataHome;
    const ScopedEnv home("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const QString program = dir.filePath("installed");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QFile::copy(QM764_RESOURCES "/QM764Help.htm", program + "/QM764Help.htm"));
    // Write permission is removed for everyone while read and search are kept, so the help page
    // stays readable.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    TMainEnvironment env = environment();
    // The program folder is pointed at the read-only copy, and the data folder is cleared, so the
    // program has to choose one itself.
    env.programFolder = program;
    env.programDataFolder.clear();
    {
        // A second main window lives only inside this block, so it is destroyed before the
        // folder's contents are checked.
        TfrmMain installed(env);
        auto* w = new TfrmGraph(installed);
        PESGraph::setDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
        answers = {TAnswer::Yes};
        w->Button1Click();
        EXPECT_TRUE(messages.empty());
        // The template lands under the data home, in QM764/template.
        EXPECT_TRUE(QFileInfo(dataHome.filePath("QM764/template/graph.ghf")).isFile());
        // Opening the help contents must still link to the page in the program folder.
        installed.Contents1Click();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(program + "/QM764Help.htm"));
        EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
    }
    // Deletions posted while the block's window closed are flushed, so nothing is still pending
    // when the folder is listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing was written beside the program, even for a user (root) whom permissions do not stop.
    EXPECT_EQ(QDir(program).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"QM764Help.htm"});
    // Write permission is given back so the test folder can be removed afterwards.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- Statistics, cursors and read-out ----

TEST_F(GraphWindow, StatisticsFillTheFieldsAndPlaceTheCursors) {
    TfrmGraph* w = window("Graph", tenLevels());
    const QLocale locale;
    // Times are formatted by the same helper and locale as the window, so the checks follow the
    // locale's date format.
    auto dateTime = [&](int i) { return qm764::graph::dateTimeText(Start + i * Second, locale); };
    EXPECT_EQ(w->txtStartTime->text(), dateTime(0));
    EXPECT_EQ(w->txtSamplingRate->currentText(), "0.9");  // ten points one second apart
    EXPECT_EQ(w->txtDataNo->text(), "10");
    EXPECT_EQ(w->txtAvgAll->text(), "54.4");
    EXPECT_EQ(w->txtMax->text(), "70.0");
    EXPECT_EQ(w->txtMaxTime->text(), dateTime(3));
    EXPECT_EQ(w->txtMin->text(), "41.0");
    EXPECT_EQ(w->txtMinTime->text(), dateTime(7));

    // The slider spans point indices 0 to 9, and its two values are the indices of cursors A and
    // B, mirrored in the shared state.
    EXPECT_EQ(w->Slider1->Maximum(), 9);
    EXPECT_EQ(w->Slider1->Value1(), 3);
    EXPECT_EQ(w->Slider1->Value2(), 6);
    EXPECT_EQ(main->State.Graph.CursorAIndex, 3);
    EXPECT_EQ(main->State.Graph.CursorBIndex, 6);
    EXPECT_EQ(w->txtCursorA->text(), "70.0");
    EXPECT_EQ(w->txtCursorATime->text(), dateTime(3));
    EXPECT_EQ(w->txtCursorB->text(), "44.0");
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(0), Start + 3 * Second);
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(1), Start + 6 * Second);
    EXPECT_EQ(w->PESGraph1->VertLineAnnotationText(0),
              qm764::graph::cursorLineText(Start + 3 * Second, 70.0f, locale));
    // The field covers indices 3 to 6, so (70 + 66 + 58 + 44) / 4 = 238 / 4 = 59.5.
    EXPECT_EQ(w->txtAvgAB->text(), "59.5");  // 70 66 58 44
    EXPECT_EQ(w->txtMaxAB->text(), "70.0");
    EXPECT_EQ(w->txtMinAB->text(), "44.0");

    // The thumbs' tips travel from the first point's time to the last's: the axis reaches a second
    // past the last point, so the track ends that much short of the plot area's right edge.
    const QRect plot = w->PESGraph1->PropPlotRect();
    // Here convertPoint fills x from a time and a level; the read-out test calls it with 0 to go
    // the other way, from a pixel to a time and level.
    auto column = [&](double time) {
        int x = 0, y = 0;
        double level = 50.0;
        w->PESGraph1->convertPoint(1, x, y, time, level);
        return x;
    };
    // The first thumb tip is the slider's left edge in the chart's coordinates plus half a thumb.
    // The last tip lies one track length, the width less a thumb, further on.
    const int firstTip = w->Slider1->mapTo(w, QPoint()).x() - w->PESGraph1->mapTo(w, QPoint()).x() +
                         w->Slider1->ThumbHeight() / 2;
    const int lastTip = firstTip + w->Slider1->width() - w->Slider1->ThumbHeight();
    EXPECT_EQ(firstTip, plot.left());
    EXPECT_EQ(firstTip, column(Start));
    EXPECT_EQ(lastTip, column(Start + 9 * Second));
    // The axis ends at Start + 10 s, one second past the last point, so the last tip stays more
    // than 20 pixels short of the plot area's right edge.
    EXPECT_LT(lastTip, plot.right() - 20);
}

TEST_F(GraphWindow, MovingAThumbMovesItsCursorAndTheFieldsBetween) {
    TfrmGraph* w = window("Graph", tenLevels());
    const QLocale locale;
    // Moving A to index 8 puts it right of B at 6. The range between still covers indices 6 to 8:
    // (44 + 41 + 47) / 3 = 44, with the maximum 47 at 8 and the minimum 41 at 7.
    w->Slider1->SetValue1(8);  // cursor A now right of cursor B
    EXPECT_EQ(main->State.Graph.CursorAIndex, 8);
    EXPECT_EQ(w->txtCursorA->text(), "47.0");
    EXPECT_EQ(w->txtCursorATime->text(), qm764::graph::dateTimeText(Start + 8 * Second, locale));
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(0), Start + 8 * Second);
    EXPECT_EQ(w->txtAvgAB->text(), "44.0");  // 44 41 47
    EXPECT_EQ(w->txtMaxAB->text(), "47.0");
    EXPECT_EQ(w->txtMaxABTime->text(), qm764::graph::dateTimeText(Start + 8 * Second, locale));
    EXPECT_EQ(w->txtMinAB->text(), "41.0");
    EXPECT_EQ(w->txtMinABTime->text(), qm764::graph::dateTimeText(Start + 7 * Second, locale));

    // A drag with the mouse runs the same way.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    w->Slider1->repaint();  // thumbs are grabbed where they were drawn
    const TThumbRect thumb = w->Slider1->ThumbRect2();
    // The press lands on the middle of thumb B, and the move goes to two pixels from the slider's
    // right edge, which maps to the last index, 9.
    const QPoint from((thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
    const QPoint to(w->Slider1->width() - 2, from.y());
    QTest::mousePress(w->Slider1, Qt::LeftButton, {}, from);
    QTest::mouseMove(w->Slider1, to);
    QTest::mouseRelease(w->Slider1, Qt::LeftButton, {}, to);
    EXPECT_EQ(w->Slider1->Value2(), 9);
    EXPECT_EQ(main->State.Graph.CursorBIndex, 9);
    EXPECT_EQ(w->txtCursorB->text(), "55.0");
}

// Keyboard only: Tab reaches the slider, the arrows move cursor A, Space hands the keys to cursor B,
// and End takes it to the last point; the fields and lines follow as they do a drag. A screen reader
// does the same through the slider's value and actions.
TEST_F(GraphWindow, KeysAndAScreenReaderMoveTheCursorsAsTheMouseDoes) {
    TfrmGraph* w = window("Graph", tenLevels());
    const QLocale locale;
    main->ClientArea->setActiveSubWindow(main->frameOf(w));
    w->Button1->setFocus();
    // Tab is pressed from Graph Option until the slider has focus, at most 100 times.
    for (int i = 0; i < 100 && w->focusWidget() != w->Slider1; ++i)
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), w->Slider1);

    // Right moves A from 3 to 4, so the range covers indices 4 to 6: (66 + 58 + 44) / 3 = 56.
    QTest::keyClick(w->Slider1, Qt::Key_Right);
    EXPECT_EQ(main->State.Graph.CursorAIndex, 4);
    EXPECT_EQ(w->txtCursorA->text(), "66.0");
    EXPECT_EQ(w->txtCursorATime->text(), qm764::graph::dateTimeText(Start + 4 * Second, locale));
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(0), Start + 4 * Second);
    EXPECT_EQ(w->txtAvgAB->text(), "56.0");  // 66 58 44
    // Space hands the keys to B, and End takes B to index 9. The range 4 to 9 then has the minimum
    // 41, at index 7.
    QTest::keyClick(w->Slider1, Qt::Key_Space);
    QTest::keyClick(w->Slider1, Qt::Key_End);
    EXPECT_EQ(main->State.Graph.CursorBIndex, 9);
    EXPECT_EQ(w->txtCursorB->text(), "55.0");
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(1), Start + 9 * Second);
    EXPECT_EQ(w->txtMinAB->text(), "41.0");

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w->Slider1);
    ASSERT_TRUE(face && face->valueInterface() && face->actionInterface());
    EXPECT_EQ(face->text(QAccessible::Name), "Cursors A and B");
    // The description names the thumb that has the keys, here B after the Space above.
    EXPECT_EQ(face->text(QAccessible::Description), "Cursor B has the keys; Space switches to Cursor A");
    // The accessible action hands the keys back to A, so the value set next moves A to 7 (41), and
    // increase moves it to 8. The range 8 to 9 gives (47 + 55) / 2 = 51.
    face->actionInterface()->doAction("Switch thumb");
    face->valueInterface()->setCurrentValue(7);
    EXPECT_EQ(main->State.Graph.CursorAIndex, 7);
    EXPECT_EQ(w->txtCursorA->text(), "41.0");
    face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(main->State.Graph.CursorAIndex, 8);
    EXPECT_EQ(w->txtCursorA->text(), "47.0");
    EXPECT_EQ(w->PESGraph1->VertLineAnnotation(0), Start + 8 * Second);
    EXPECT_EQ(w->txtAvgAB->text(), "51.0");  // 47 55
}

TEST_F(GraphWindow, OnePointSeriesLeavesTheCursorFieldsAlone) {
    TfrmGraph* w = window("Graph", {65.3f});
    EXPECT_EQ(w->txtDataNo->text(), "1");
    // With a single point the rate field shows 0.0, and the cursor fields stay empty because the
    // slider has no range.
    EXPECT_EQ(w->txtSamplingRate->currentText(), "0.0");
    EXPECT_EQ(w->txtAvgAll->text(), "65.3");
    EXPECT_EQ(w->Slider1->Maximum(), 0);
    EXPECT_EQ(w->txtCursorA->text(), "");
    EXPECT_EQ(w->txtAvgAB->text(), "");
}

TEST_F(GraphWindow, ReadoutFollowsTheMouseInsideThePlotAreaOnly) {
    TfrmGraph* w = window("Graph", tenLevels());
    QCustomPlot* plot = w->PESGraph1->plot();
    // Chart pixels are turned into the plot widget's own coordinates by subtracting its position,
    // and the move is sent straight to the plot.
    auto move = [&](QPoint chartPixel) {
        const QPoint local = chartPixel - plot->pos();
        QMouseEvent e(QEvent::MouseMove, local, plot->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    };
    // The expected text comes from the same conversion and formatter the window uses, for the same
    // pixel.
    auto expected = [&](QPoint chartPixel) {
        int x = chartPixel.x(), y = chartPixel.y();
        double time = 0, level = 0;
        w->PESGraph1->convertPoint(0, x, y, time, level);
        return qm764::graph::mouseReadoutText(level, time, QLocale());
    };
    const QRect r = w->PESGraph1->PropPlotRect();
    move(r.center());
    EXPECT_EQ(w->Panel12->text(), expected(r.center()));
    EXPECT_TRUE(w->Panel12->text().contains("dB@"));
    // The bottom-right corner of the plot rectangle still counts as inside.
    move(r.bottomRight());  // the border line counts
    const QString onBorder = expected(r.bottomRight());
    EXPECT_EQ(w->Panel12->text(), onBorder);
    // The moves one pixel past the bottom-right and to the top-left outside leave the last
    // read-out in place.
    move(r.bottomRight() + QPoint(1, 0));
    move(r.topLeft() - QPoint(1, 1));
    EXPECT_EQ(w->Panel12->text(), onBorder);
    EXPECT_EQ(w->Panel12->pos(), w->PESGraph1->pos());
}

TEST_F(GraphWindow, ToggleButtonsShowAndHideThePanelsAndTheCursorLines) {
    TfrmGraph* w = window("Graph", tenLevels());
    // The first toggle hides the cursor panel and the chart's cursor lines; the second brings both
    // back at the panel's fixed height.
    w->ToolButton2->trigger();
    EXPECT_FALSE(w->pnlStatistic->isVisible());
    EXPECT_FALSE(w->PESGraph1->ShowVertLineAnnotations());
    w->ToolButton2->trigger();
    // Pending events are processed so the layout has given the panel its height before it is
    // measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->pnlStatistic->isVisible());
    EXPECT_EQ(w->pnlStatistic->height(), 113);
    EXPECT_TRUE(w->PESGraph1->ShowVertLineAnnotations());

    // The chart's position is kept to show that hiding the graph statistics moves the chart up and
    // that showing them puts it back.
    const QPoint chartTop = w->PESGraph1->pos();
    w->ToolButton1->trigger();
    EXPECT_FALSE(w->pnlGraphStatistic->isVisible());
    EXPECT_LT(w->PESGraph1->pos().y(), chartTop.y());
    EXPECT_EQ(w->Panel12->pos(), w->PESGraph1->pos());  // the read-out rides on the chart's corner
    w->ToolButton1->trigger();
    EXPECT_EQ(w->Panel12->pos(), chartTop);
}

TEST_F(GraphWindow, OpensAChartFile) {
    TfrmGraph* source = window("Graph", tenLevels());
    const QString file = dir.filePath("night.ghf");
    // A stored chart with the ten levels is opened through the static constructor. The window
    // takes the file path as its title and works out the statistics again, so cursor A sits on 70.
    qm764::app::StoreChartFile(*source->PESGraph1, file);
    TfrmGraph* opened = TfrmGraph::OpenChartFile(*main, file);
    EXPECT_EQ(opened->windowTitle(), file);
    EXPECT_EQ(opened->txtDataNo->text(), "10");
    EXPECT_EQ(opened->txtCursorA->text(), "70.0");
    // A file that does not exist throws ChartFileError instead of giving a window.
    EXPECT_THROW(TfrmGraph::OpenChartFile(*main, dir.filePath("missing.ghf")), qm764::app::ChartFileError);
}

}  // namespace

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cfenv>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "MainFixture.h"
#include "ScopedEnv.h"
#include "app/DesktopOpen.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/PECustomizeDialog.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::app::testing;

// A size as a failed expectation shows it: "20x20".
static void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << 'x' << size.height();
}

namespace {

using MainSettings = MainFixture;

TEST_F(MainSettings, FirstStartUsesTheDefaultsAndStoresThemOnClose) {
    auto main = makeMain();
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 0.2f);
    EXPECT_TRUE(main->State.DiscardFloatError);
    EXPECT_TRUE(main->d1->isChecked());
    // The store is made, empty, when the window is; the values come at the close.
    EXPECT_TRUE(QFile::exists(settingsFile()));
    EXPECT_EQ(QFile(settingsFile()).size(), 0);
    EXPECT_FALSE(stored("RealTimeRate"));
    main->show();
    main->close();
    EXPECT_NEAR(*stored("RealTimeRate"), 0.2, 1e-6);
    EXPECT_EQ(*stored("discard_float_error"), 1.0);
}

TEST_F(MainSettings, ExitStoresNothingCloseStoresTheNewValues) {
    {
        qm764::win::SettingsStore store(settingsFile());
        store.writeDouble("RealTimeRate", 2.0);
    }
    auto main = shownMain();
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 2.0f);
    main->State.RealTimeRate = 5.0f;
    main->State.DiscardFloatError = false;
    main->Exit1Click();
    EXPECT_EQ(quits, 1);
    main.reset();  // the program ends without closing its windows
    EXPECT_EQ(*stored("RealTimeRate"), 2.0);
    EXPECT_FALSE(stored("discard_float_error"));

    main = shownMain();
    main->State.RealTimeRate = 5.0f;
    main->State.DiscardFloatError = false;
    EXPECT_TRUE(main->close());
    EXPECT_EQ(*stored("RealTimeRate"), 5.0);
    EXPECT_EQ(*stored("discard_float_error"), 0.0);
}

TEST_F(MainSettings, StoredDiscardFloatErrorSetsTheCheckMark) {
    const std::pair<const char*, bool> cases[] = {{"0.0", false}, {"0", false}, {"1", true},
                                                  {"2.5", true},  {"-1", true}, {"yes", true}};
    for (const auto& [text, checked] : cases) {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[General]\ndiscard_float_error=") + text + "\n");
        file.close();
        auto main = makeMain();
        EXPECT_EQ(main->d1->isChecked(), checked) << text;
        EXPECT_EQ(main->State.DiscardFloatError, checked) << text;
    }
}

TEST_F(MainSettings, DiscardFloatErrorTogglesAndIsStoredOnClose) {
    // One program run per step, the option flipped once in each: by a direct call or the menu.
    const std::pair<bool, bool> steps[] = {{false, false}, {true, true}, {true, false}};  // menu?, after
    bool before = true;
    for (const auto& [throughMenu, after] : steps) {
        auto main = shownMain();
        ASSERT_EQ(main->d1->isChecked(), before);
        if (throughMenu)
            main->d1->trigger();
        else
            main->d1Click();
        EXPECT_EQ(main->State.DiscardFloatError, after);
        EXPECT_EQ(main->d1->isChecked(), after);
        ASSERT_TRUE(main->close());
        EXPECT_EQ(*stored("discard_float_error"), after ? 1.0 : 0.0);
        before = after;
    }
    EXPECT_FALSE(makeMain()->d1->isChecked());
}

TEST_F(MainSettings, DiscardFloatErrorMasksWhenSwitchedOnAndOnlyClearsFlagsWhenSwitchedOff) {
    // The stored option takes effect with the Real-Time Graph that the first showing opens.
    EXPECT_TRUE(shownMain()->State.FloatPolicy.masked());
    qm764::win::SettingsStore(settingsFile()).writeDouble("discard_float_error", 0.0);
    auto main = shownMain();
    EXPECT_FALSE(main->State.FloatPolicy.masked());
    std::feraiseexcept(FE_OVERFLOW);
    main->d1Click();  // on
    EXPECT_TRUE(main->State.FloatPolicy.masked());
    EXPECT_TRUE(main->State.FloatPolicy.discard());
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    EXPECT_EQ(fegetexcept(), 0);
#endif
    std::feraiseexcept(FE_DIVBYZERO);
    main->d1Click();  // off: the flags go, the masks stay
    EXPECT_FALSE(qm764::win::FloatErrorPolicy::errorRaised());
    EXPECT_FALSE(main->State.FloatPolicy.discard());
    EXPECT_TRUE(main->State.FloatPolicy.masked());
}

// The real store, with the config folder moved to a temporary one.
class UserSettings : public MainFixture {
protected:
    QTemporaryDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().toLocal8Bit()};
};

TEST_F(UserSettings, LiveInQM764ConfUnderTheConfigFolder) {
    const QString file = config.filePath("QM764/QM764.conf");
    TMainEnvironment env = environment();
    env.settingsFile.clear();
    auto main = std::make_unique<TfrmMain>(env);
    EXPECT_TRUE(QFile::exists(file));  // made at start, before anything is written
    main->show();
    main->State.RealTimeRate = 2.0f;
    main->d1Click();
    ASSERT_TRUE(main->close());
    const qm764::win::SettingsStore store(file);
    EXPECT_EQ(*store.readDouble("RealTimeRate"), 2.0);
    EXPECT_EQ(*store.readDouble("discard_float_error"), 0.0);
    EXPECT_EQ(QDir(config.filePath("QM764")).entryList(QDir::Files), QStringList{"QM764.conf"});
}

using MainFolders = MainFixture;

TEST_F(MainFolders, UserFolderIsQM764UnderDocuments) {
    auto main = shownMain();
    EXPECT_EQ(main->UserFolder, documents + "/QM764/");
    EXPECT_TRUE(QDir(documents + "/QM764").exists());
}

TEST_F(MainFolders, UserFolderFallsBackToDocumentsThenToNothing) {
    ASSERT_TRUE(QDir().mkpath(documents));
    QFile blocker(documents + "/QM764");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(shownMain()->UserFolder, documents + "/");
    documents.clear();
    EXPECT_EQ(shownMain()->UserFolder, QString());
}

TEST_F(MainFolders, HelpContentsOpensThePageInTheProgramFolder) {
    auto main = shownMain();
    main->Contents1Click();
    main->SpeedButton8->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath("program") + "/QM764Help.htm"));
    EXPECT_EQ(opened[1], opened[0]);
    // The page itself ships with the program.
    EXPECT_TRUE(QFile::exists(QM764_RESOURCES "/QM764Help.htm"));
}

// A desktop without a program for web pages: the user is told where the guide lies, and only then.
TEST_F(MainFolders, HelpContentsNamesTheGuideWhenNothingCanShowIt) {
    auto main = shownMain();
    const QString page = dir.filePath("program") + "/QM764Help.htm";
    for (const bool opens : {true, false}) {
        pagesOpen = opens;
        messages.clear();
        main->Contents1Click();
        if (opens) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].endsWith("The guide is the file " + page)) << messages[0].toStdString();
        }
    }
}

// A stand-in for xdg-open that runs `script`.
QString writeOpener(const QTemporaryDir& dir, const char* name, const QByteArray& script) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file.fileName();
}

// xdg-open is there at once, and finds out only later that no browser is set up (it exits 3): the
// failure is heard when the opener ends, whatever way it fails.
TEST(DesktopOpen, AFailureIsHeardWhenTheOpenerEnds) {
    QTemporaryDir dir;
    const auto opener = [&](const char* name, const QByteArray& script) {
        return writeOpener(dir, name, script);
    };
    const struct {
        const char* name;
        QString program;
        bool fails;
    } cases[] = {
        {"shown", opener("shown", "exit 0"), false},
        {"no browser", opener("nobrowser", "echo 'no method available' >&2; exit 3"), true},
        {"killed", opener("killed", "kill -9 $$"), true},
        {"no opener", dir.filePath("missing"), true},
    };
    for (const auto& c : cases) {
        QObject owner;
        int failures = 0;
        QProcess* process = qm764::app::openWithDesktop(
            QUrl::fromLocalFile("/guide.htm"), &owner, [&] { ++failures; }, c.program);
        ASSERT_NE(process, nullptr) << c.name;
        process->waitForFinished(10000);
        EXPECT_EQ(failures, c.fails ? 1 : 0) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Where no desktop session hands the page on, xdg-open waits until the browser it started closes.
// Closing the window that asked for the page meanwhile must neither end the opener nor take its end
// for a failure (a message about a guide that is on the screen, holding up the program's exit).
TEST(DesktopOpen, ClosingTheOwnerLeavesARunningOpenerAlone) {
    QTemporaryDir dir;
    int failures = 0;
    auto owner = std::make_unique<QWidget>();
    QPointer<QProcess> process = qm764::app::openWithDesktop(
        QUrl::fromLocalFile("/guide.htm"), owner.get(), [&] { ++failures; },
        writeOpener(dir, "browsing", "exec sleep 60"));
    ASSERT_TRUE(process && process->waitForStarted(10000));
    owner.reset();
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(process) << "the opener went with the window";
    EXPECT_EQ(process->state(), QProcess::Running);
    // The browser closing badly later has nobody left to tell.
    process->kill();
    process->waitForFinished(10000);
    EXPECT_EQ(failures, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(process) << "the opener's process outlives its end";
}

using MainLayout = MainFixture;

TEST_F(MainLayout, FirstShowingOpensThePanelAndStartsTheMainTimer) {
    auto main = makeMain();
    EXPECT_FALSE(main->MainTimer->isActive());
    main->show();
    EXPECT_EQ(delays, std::vector<unsigned>{500});
    EXPECT_TRUE(main->MainTimer->isActive());
    EXPECT_EQ(main->MainTimer->interval(), 500);
    ASSERT_TRUE(main->State.PanelWindow);
    EXPECT_EQ(main->frameOf(main->State.PanelWindow)->pos(), QPoint(0, 0));
    EXPECT_TRUE(main->State.PanelWindow->lblNoConnection->isVisible());
    EXPECT_EQ(main->StatusPanels[1]->text(), "Off Connection");
    EXPECT_FALSE(main->Setup1->isVisible());
    EXPECT_TRUE(main->DataLogger1->menuAction()->isVisible());
    // 188.8 until the meter answers.
    const int shown[4] = {1, 8, 8, 8};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(samePicture(main->State.PanelWindow->MainD[i]->pixmap(),
                                main->LcdBitmaps[std::size_t(shown[i])]));
    for (QTimer* t : {main->MaxMinTimer, main->LEQTimer, main->RealTime_Timer, main->Timer1})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
}

TEST_F(MainLayout, MenusCarryTheirCaptionsAndStartingStates) {
    auto main = shownMain();
    EXPECT_EQ(main->windowTitle(), "QM764");
    struct Item {
        QAction* action;
        const char* caption;
        bool enabled, checked;
    };
    const Item items[] = {
        {main->Open1, "&Open", true, false},
        {main->Exit1, "E&xit", true, false},
        {main->Run1, "Run", false, false},
        {main->Stop1, "Stop", false, false},
        {main->d1, "discard float error", true, true},
        {main->DataLogger1->menuAction(), "&Data Logger", true, false},
        {main->LoadData1, "Load Data", true, false},
        {main->ControlPanel1, "&Control Panel", true, true},
        {main->RealTimeGraph1, "Real Time &Graph", true, true},  // opened at the first showing
        {main->Tile1, "&Tile", true, false},
        {main->About1, "&About", true, false},
        {main->LEQ1, "LEQ", true, false},
    };
    for (const auto& i : items) {
        EXPECT_EQ(i.action->text(), i.caption);
        EXPECT_EQ(i.action->isEnabled(), i.enabled) << i.caption;
        EXPECT_EQ(i.action->isChecked(), i.checked) << i.caption;
    }
    EXPECT_TRUE(main->menuBar()->actions().contains(main->LEQ1));  // a top-level command
}

TEST_F(MainLayout, ToolButtonsCarryTheirHintsAndStartingStates) {
    auto main = shownMain();
    const std::tuple<QToolButton*, const char*, bool> buttons[] = {
        {main->SpeedButton1, "Open File", true},
        {main->SpeedButton2, "Save to file", true},
        {main->btnPrint, "Print", true},
        {main->btnDataLogger, "Data Logger", true},
        {main->btnOutputToGraph, "Output Tabular to graph", false},
        {main->btnRun, "Start Graphing Real Time Data", false},
        {main->btnStop, "Stop Graphing Real Time Data", false},
        {main->SpeedButton8, "Help", true},
    };
    int x = -1;
    for (const auto& [button, hint, enabled] : buttons) {
        EXPECT_EQ(button->toolTip(), hint);
        EXPECT_EQ(button->isEnabled(), enabled) << hint;
        EXPECT_GT(button->x(), x) << hint;  // left to right in this order
        x = button->x();
    }
    EXPECT_EQ(main->Panel1->height(), 29);
    for (QWidget* hidden : std::initializer_list<QWidget*>{main->Button1, main->Button2, main->Edit1})
        EXPECT_FALSE(hidden->isVisible());
}

// On a screen scaled by two every icon in the windows has a picture of its own at twice the size;
// the small one would be blown up there, blurred.
TEST_F(MainLayout, EveryIconHasAPictureForAScreenScaledByTwo) {
    auto main = shownMain();
    ASSERT_TRUE(main->State.RealTimeGraph && main->State.PanelWindow);
    const std::pair<const char*, QWidget*> places[] = {
        {"main tool bar", main->Panel1},
        {"graph tool bar", main->State.RealTimeGraph->ToolBar1},
        {"panel", main->State.PanelWindow},
    };
    for (const auto& [place, widget] : places) {
        int icons = 0;
        for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            // Qt's own buttons (a tool bar's overflow) bring their pictures with them.
            if (button->icon().isNull() || button->objectName().startsWith("qt_")) continue;
            ++icons;
            SCOPED_TRACE(std::string(place) + ": " + button->accessibleName().toStdString());
            EXPECT_EQ(button->icon().pixmap(button->iconSize(), 2.0).size(), button->iconSize() * 2);
        }
        EXPECT_GT(icons, 0) << place;
    }
    // The program's icon, in a frame's title bar and as large as a window manager shows it.
    for (const QMdiSubWindow* frame : main->ClientArea->subWindowList())
        EXPECT_EQ(frame->windowIcon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    EXPECT_EQ(main->windowIcon().pixmap(QSize(64, 64), 2.0).size(), QSize(128, 128));
}

TEST_F(MainLayout, StatusBarAndClientArea) {
    auto main = shownMain();
    EXPECT_EQ(main->StatusPanels[0]->width(), 100);
    EXPECT_EQ(main->StatusPanels[1]->width(), 150);
    EXPECT_EQ(main->StatusPanels[2]->width(), 50);
    EXPECT_EQ(main->ClientArea->frameShape(), QFrame::NoFrame);
    // Children moved far off still bring no scroll bars.
    main->frameOf(main->State.PanelWindow)->move(3000, 3000);
    EXPECT_FALSE(main->ClientArea->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(main->ClientArea->verticalScrollBar()->isVisible());
}

TEST_F(MainLayout, ViewControlPanelReopensAClosedPanelAndLeavesACoveredOneWhereItIs) {
    auto main = shownMain();
    main->frameOf(main->State.PanelWindow)->close();
    EXPECT_TRUE(main->State.PanelWindow.isNull());
    EXPECT_FALSE(main->ControlPanel1->isChecked());
    main->ControlPanel1->trigger();
    ASSERT_TRUE(main->State.PanelWindow);
    EXPECT_TRUE(main->ControlPanel1->isChecked());
    EXPECT_EQ(main->frameOf(main->State.PanelWindow)->pos(), QPoint(0, 0));

    // Another child on top: the command keeps it on top.
    auto* other = main->ClientArea->addSubWindow(new QWidget);
    other->show();
    main->ClientArea->setActiveSubWindow(other);
    TfrmPanel* panel = main->State.PanelWindow;
    main->ControlPanel1Click();
    EXPECT_EQ(main->State.PanelWindow, panel);
    EXPECT_EQ(main->ClientArea->activeSubWindow(), other);

    // A minimised one comes back.
    main->frameOf(panel)->showMinimized();
    main->ControlPanel1Click();
    EXPECT_FALSE(main->frameOf(panel)->isMinimized());
}

TEST_F(MainLayout, ViewRealTimeGraphRestoresTheOneThereIsOrMakesOne) {
    auto main = shownMain();
    TfrmGraph* first = main->State.RealTimeGraph;
    ASSERT_TRUE(first);
    EXPECT_TRUE(main->RealTimeGraph1->isChecked());
    QMdiSubWindow* frame = main->frameOf(first);
    frame->showMinimized();
    main->RealTimeGraph1->trigger();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(main->State.RealTimeGraph, first);
    EXPECT_TRUE(main->RealTimeGraph1->isChecked());

    frame->close();
    EXPECT_FALSE(main->RealTimeGraph1->isChecked());
    main->RealTimeGraph1->trigger();
    ASSERT_TRUE(main->State.RealTimeGraph);
    EXPECT_NE(main->State.RealTimeGraph, first);
    EXPECT_EQ(main->State.RealTimeGraph->windowTitle(), "Real-Time Graph");
    EXPECT_TRUE(main->RealTimeGraph1->isChecked());
}

TEST_F(MainLayout, WindowMenuListsTheChildWindows) {
    auto main = shownMain();
    emit main->Window1->aboutToShow();
    QStringList captions;
    for (QAction* a : main->Window1->actions()) captions << a->text();
    EXPECT_TRUE(captions.contains("&1 Control Panel")) << captions.join('|').toStdString();
    emit main->Window1->aboutToShow();  // rebuilt, not appended
    EXPECT_EQ(main->Window1->actions().size(), captions.size());
}

// With ten windows, only the first nine take a digit as their Alt key: "&10" would be Alt+1 a second time.
TEST_F(MainLayout, WindowMenuGivesEachOfTheFirstNineWindowsItsOwnDigit) {
    auto main = shownMain();  // the control panel and the Real-Time Graph
    for (int i = 0; i < 8; ++i) (new TfrmGraph(*main))->setWindowTitle(QString("Graph %1").arg(i));
    ASSERT_EQ(main->ClientArea->subWindowList().size(), 10);
    emit main->Window1->aboutToShow();
    QStringList entries;
    for (QAction* a : main->Window1->actions())
        if (a != main->Tile1 && a != main->Cascade1 && !a->isSeparator()) entries << a->text();
    ASSERT_EQ(entries.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        const QKeySequence key = QKeySequence::mnemonic(entries[i]);
        EXPECT_EQ(key, i < 9 ? QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)) : QKeySequence());
        EXPECT_EQ(QString(entries[i]).remove('&'),
                  QString("%1 %2").arg(i + 1).arg(main->ClientArea->subWindowList()[i]->windowTitle()));
    }
}

// Closing the active window hands activation and the keyboard focus to another one, and a window opened
// over another takes the focus too, on a control that shows (not the hidden data-set list of a graph
// window), so the keyboard goes on working without a click.
TEST_F(MainLayout, TheWindowActivatedByAnOpenOrACloseHasTheFocusOnAControlThatShows) {
    auto main = shownMain();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->frameOf(main->State.PanelWindow)->close();  // graph windows only, each with controls to focus
    const auto expectFocusInside = [&](const std::string& step) {
        QCoreApplication::processEvents();
        QMdiSubWindow* active = main->ClientArea->activeSubWindow();
        ASSERT_TRUE(active) << step;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus != active->widget() && active->widget()->isAncestorOf(focus) &&
                    focus->isVisible())
            << step << ": " << active->windowTitle().toStdString() << " active, the focus on "
            << (focus ? focus->objectName().toStdString() : "nothing")
            << (focus && !focus->isVisible() ? ", hidden" : "");
    };
    auto* logger = new TfrmGraph(*main);
    logger->setWindowTitle("DataLogger");
    logger->pnlDataSets->show();
    expectFocusInside("DataLogger opened");
    auto* chart = new TfrmGraph(*main);
    chart->setWindowTitle("chart");
    expectFocusInside("chart opened");
    for (TfrmGraph* closing : {chart, logger}) {
        const std::string step = closing->windowTitle().toStdString() + " closed";
        main->ClientArea->setActiveSubWindow(main->frameOf(closing));
        main->frameOf(closing)->close();
        expectFocusInside(step);
    }
}

// The control panel, activated when the window over it closes, keeps the focus itself as it does when
// clicked: its first key is the power key, which the next Enter or Space would press.
TEST_F(MainLayout, ThePanelActivatedByACloseKeepsTheFocusOffItsKeys) {
    auto main = shownMain();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->frameOf(main->State.RealTimeGraph)->close();
    auto* graph = new TfrmGraph(*main);
    QCoreApplication::processEvents();
    main->frameOf(graph)->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->ClientArea->activeSubWindow(), main->frameOf(main->State.PanelWindow));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, main->State.PanelWindow) << (focus ? focus->objectName().toStdString() : "nothing");
}

// Ctrl+Tab in a dialog opened from a child window turns the dialog's pages. The client area takes
// Ctrl+Tab from every widget below it, a child window's dialog too, and would switch the windows
// behind the dialog instead.
TEST_F(MainLayout, CtrlTabInAChildWindowsDialogTurnsItsPagesNotTheWindowsBehind) {
    auto main = shownMain();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto* graph = new TfrmGraph(*main);
    QCoreApplication::processEvents();
    QMdiSubWindow* const active = main->ClientArea->activeSubWindow();
    ASSERT_EQ(active, main->frameOf(graph));
    qm764::chart::PECustomizeDialog dialog(*graph->PESGraph1, graph->PESGraph1);
    dialog.show();
    QTest::keyClick(dialog.mainTitle, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.tabs->currentIndex(), 1);
    QTest::keyClick(dialog.tabs->currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.tabs->currentIndex(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->ClientArea->activeSubWindow(), active);

    // In the child windows themselves Ctrl+Tab still goes from window to window.
    dialog.close();
    main->activateWindow();
    QTest::keyClick(graph->Slider1, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(main->ClientArea->activeSubWindow(), active);
}

}  // namespace

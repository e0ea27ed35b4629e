/*
 * Drives the main window TfrmMain against the fixture's scripted link and checks what the
 * connection state does to the window. Each poll of the main timer, called by hand through
 * MainTimerTimer, identifies the meter and decodes its status into the status bar, the Run, Stop
 * and DataLogger commands and the panel's labels and LCD pictures. Failures are arranged with
 * link.fail, and meter replies through meterStatus. Further cases run the window over the
 * in-process simulated meter, and over links that cannot reach a meter, where the trouble must
 * reach the window as a single message.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "FakeHidapi.h"
#include "MainFixture.h"
#include "ScopedEnv.h"
#include "app/CommandLine.h"
#include "app/KeyArea.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/HidLink.h"
#include "platform/vdlnk/SimLink.h"

using namespace qm764::app::testing;

namespace {

using Connection = MainFixture;

// Each command is checked in both of its forms, the tool button and the menu action; the data
// logger menu is reached through its submenu's menuAction.
void expectControls(TfrmMain& main, bool run, bool stop, bool dataLogger) {
    EXPECT_EQ(main.btnRun->isEnabled(), run);
    EXPECT_EQ(main.Run1->isEnabled(), run);
    EXPECT_EQ(main.btnStop->isEnabled(), stop);
    EXPECT_EQ(main.Stop1->isEnabled(), stop);
    EXPECT_EQ(main.btnDataLogger->isEnabled(), dataLogger);
    EXPECT_EQ(main.DataLogger1->menuAction()->isEnabled(), dataLogger);
}

// The connection state is in status panel 1, while panel 0 stays empty. An identified meter
// enables Run and DataLogger and leaves Stop disabled.
TEST_F(Connection, IdentifiedMeterIsOnConnection) {
    auto main = shownMain();
    connect(*main);
    EXPECT_EQ(main->StatusPanels[1]->text(), "On Connection");
    EXPECT_EQ(main->StatusPanels[0]->text(), QString());
    EXPECT_FALSE(main->State.PanelWindow->lblNoConnection->isVisible());
    expectControls(*main, true, false, true);
    EXPECT_TRUE(main->btnDataLogger->isVisible());
}

// With a recording already marked as running before the connection, the connect offers Stop
// instead of Run.
TEST_F(Connection, ReconnectingDuringARecordingOffersStop) {
    auto main = shownMain();
    main->State.RealTimeRunning = true;
    connect(*main);
    expectControls(*main, false, true, true);
}

// The next five opens fail. Four failed polls leave the status as it was, and only the fifth
// disconnects and disables all three commands.
TEST_F(Connection, FifthFailedPollDisconnects) {
    auto main = shownMain();
    connect(*main);
    link.fail(Op::Open, 5);
    for (int i = 0; i < 4; ++i) main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "On Connection");
    main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "No Connection");
    EXPECT_TRUE(main->State.PanelWindow->lblNoConnection->isVisible());
    expectControls(*main, false, false, false);
    // The next identify brings it back.
    main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "On Connection");
    expectControls(*main, true, false, true);
}

// With the panel window closed, the five failing polls must disconnect without reaching for the
// closed panel's no-connection label.
TEST_F(Connection, DisconnectWithThePanelClosedTouchesNoPanel) {
    auto main = shownMain();
    connect(*main);
    main->frameOf(main->State.PanelWindow)->close();
    link.fail(Op::Open, 5);
    for (int i = 0; i < 5; ++i) main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "No Connection");
    // A later panel starts without the mark, whatever the connection.
    main->ControlPanel1Click();
    // The reopened panel hides the no-connection mark, even though the status panel still says "No
    // Connection", since no poll has run yet.
    EXPECT_FALSE(main->State.PanelWindow->lblNoConnection->isVisible());
}

using PanelDisplay = MainFixture;

TEST_F(PanelDisplay, ShowsADecodedReply) {
    auto main = shownMain();
    connect(*main);
    meterStatus.flags = 0x01 | 0x80;  // REC, dBC, SLOW, OVER
    meterStatus.memory = 0x10;        // FULL
    meterStatus.range = 0x11;
    meterStatus.level = 900;
    // One poll reads the reply arranged above and draws it on the panel.
    main->MainTimerTimer();
    TfrmPanel& panel = *main->State.PanelWindow;
    EXPECT_TRUE(panel.lblREC->isVisible());
    EXPECT_TRUE(panel.lbldBC->isVisible());
    EXPECT_FALSE(panel.lbldBA->isVisible());
    EXPECT_TRUE(panel.lblSLOW->isVisible());
    EXPECT_FALSE(panel.lblFAST->isVisible());
    EXPECT_TRUE(panel.imgOVER->isVisible());
    EXPECT_FALSE(panel.imgUNDER->isVisible());
    EXPECT_TRUE(panel.lblFULL->isVisible());
    EXPECT_EQ(panel.lblRangeLow->text(), "30");
    EXPECT_EQ(panel.lblRangeHigh->text(), "90");
    EXPECT_EQ(panel.imgColorBar->width(), 154);
    // 90.0: blank, 9, 0, 0
    const int digits[4] = {10, 9, 0, 0};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(samePicture(panel.MainD[i]->pixmap(), main->LcdBitmaps[std::size_t(digits[i])])) << i;
    // 12:34:56 on LCDT3..LCDT8; LCDT1 and LCDT2 stay empty.
    const int clock[6] = {1, 2, 3, 4, 5, 6};
    // Clock digits are drawn from LcdBitmaps starting at index 16, so the digit d uses picture 16
    // + d.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(samePicture(panel.LCDT[i + 2]->pixmap(), main->LcdBitmaps[std::size_t(16 + clock[i])]))
            << i;
    EXPECT_TRUE(panel.LCDT[0]->pixmap().isNull());
    // The level comes in tenths of a decibel: 900 reads as 90.0.
    EXPECT_FLOAT_EQ(main->Meter.CurrentLevel, 90.0f);
    EXPECT_TRUE(main->Meter.MeterRecording);
}

// A level of 1234 fills all four places (123.4) with no blank, and range 0x88 gives an upper range
// label of 130.
TEST_F(PanelDisplay, FourDigitLevelAndWideRange) {
    auto main = shownMain();
    connect(*main);
    meterStatus.level = 1234;
    meterStatus.range = 0x88;
    main->MainTimerTimer();
    const int digits[4] = {1, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(samePicture(main->State.PanelWindow->MainD[i]->pixmap(),
                                main->LcdBitmaps[std::size_t(digits[i])]));
    // The expected width is written out from the level: 3 * (1234 - 300) / 20 + 4 = 2802 / 20 + 4,
    // which in integer arithmetic is 140 + 4 = 144.
    EXPECT_EQ(main->State.PanelWindow->imgColorBar->width(), 3 * (1234 - 300) / 20 + 4);
    EXPECT_EQ(main->State.PanelWindow->lblRangeHigh->text(), "130");
}

// While the panel is closed, polls do not update CurrentLevel, so it keeps 60.0 from before. After
// ControlPanel1Click opens a new panel, the next poll brings in 70.0.
TEST_F(PanelDisplay, PanelClosedKeepsTheLastLevel) {
    auto main = shownMain();
    connect(*main);
    meterStatus.level = 600;
    main->MainTimerTimer();
    main->frameOf(main->State.PanelWindow)->close();
    meterStatus.level = 700;
    main->MainTimerTimer();
    EXPECT_FLOAT_EQ(main->Meter.CurrentLevel, 60.0f);
    main->ControlPanel1Click();
    main->MainTimerTimer();
    EXPECT_FLOAT_EQ(main->Meter.CurrentLevel, 70.0f);
}

}  // namespace

namespace {

// The program against the simulated meter, as the README's run command starts it.
class SimulatedMeter : public MainFixture {
protected:
    // A fixed clock: the panel draws the clock only when the second differs from the last one
    // shown (0 at start), so the computer's clock would make this test fail once a minute.
    std::unique_ptr<qm764::vdlnk::Link> sim =
        std::make_unique<qm764::vdlnk::SimLink>(std::make_shared<qm764::simmeter::SimulatedMeter>(
            [] { return QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)); }));

    // The fixture's environment with its link replaced by the simulated one, so the window talks
    // to the simulated meter instead of the scripted link.
    std::unique_ptr<TfrmMain> shownOnSim() {
        auto env = environment();
        env.link = sim.get();
        auto main = std::make_unique<TfrmMain>(env);
        main->show();
        return main;
    }
};

// The first poll identifies the simulated meter and the second draws a reading. Each button click
// on the panel sends a key to the meter, and the next poll shows the meter's changed state:
// weighting A and C stay exclusive, and FAST toggles. No message may appear along the way.
TEST_F(SimulatedMeter, ConnectsAndMirrorsTheMetersKeys) {
    ASSERT_TRUE(sim);
    auto main = shownOnSim();
    main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "On Connection");
    main->MainTimerTimer();
    TfrmPanel& panel = *main->State.PanelWindow;
    EXPECT_GT(main->Meter.CurrentLevel, 20.0f);
    EXPECT_FALSE(panel.LCDT[2]->pixmap().isNull());  // the clock is drawn

    const bool aWeighted = panel.lbldBA->isVisible();
    QTest::mouseClick(panel.btnAC, Qt::LeftButton);
    main->MainTimerTimer();
    EXPECT_NE(panel.lbldBA->isVisible(), aWeighted);
    EXPECT_NE(panel.lbldBC->isVisible(), panel.lbldBA->isVisible());

    const bool fast = panel.lblFAST->isVisible();
    QTest::mouseClick(panel.btnFast, Qt::LeftButton);
    main->MainTimerTimer();
    EXPECT_NE(panel.lblFAST->isVisible(), fast);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// What stands between the user and the meter, told in the window once a run: a meter this user may not
// open (the real hid link over a fake hidapi whose node is not the user's), and a QM764_LINK no backend
// takes.
class LinkTrouble : public MainFixture {
protected:
    // The fake hidapi is reset before each test and again after it, so devices plugged in by one
    // test are not seen by the next; each reset sits inside the base fixture's set-up and
    // tear-down.
    void SetUp() override {
        MainFixture::SetUp();
        qm764::vdlnk::fake::reset();
    }
    void TearDown() override {
        qm764::vdlnk::fake::reset();
        MainFixture::TearDown();
    }

    // Like shownOnSim, but over any link the test supplies.
    std::unique_ptr<TfrmMain> shownOn(qm764::vdlnk::Link& meterLink) {
        auto env = environment();
        env.link = &meterLink;
        auto main = std::make_unique<TfrmMain>(env);
        main->show();
        return main;
    }
    // Three seconds of the main timer, and what each tick queued.
    void run(TfrmMain& main) {
        // processEvents after each poll delivers what that poll queued, such as a message box,
        // before the next poll runs.
        for (int i = 0; i < 6; ++i) {
            main.MainTimerTimer();
            QCoreApplication::processEvents();
        }
        // The window must end without a connection; the trouble is told, not mistaken for a meter.
        EXPECT_EQ(main.StatusPanels[1]->text(), "Off Connection");
    }
};

TEST_F(LinkTrouble, AMeterThisUserMayNotOpenIsToldOnceWithTheRuleAndWhatToDo) {
    // One meter is plugged in whose device node this user may not open; the real HidLink runs on
    // top of the fake.
    qm764::vdlnk::fake::hid().plugged.push_back({.accessDenied = true});
    qm764::vdlnk::HidLink hidLink;
    const auto main = shownOn(hidLink);
    ::testing::internal::CaptureStderr();  // it is said there too
    // Standard error stays captured through both runs and is discarded after the second.
    run(*main);
    // Six failed polls, yet a single message.
    ASSERT_EQ(messages.size(), 1u);
    for (const char* says : {"this user may not open it", "/usr/lib/udev/rules.d/70-qm764.rules",
                             "Unplug the meter and plug it in again", "remote session"}) {
        EXPECT_TRUE(messages[0].contains(says)) << says;
    }
    // Unplugged and plugged in under another node, still not the user's: nothing more in the window.
    qm764::vdlnk::fake::hid().plugged[0].path = "/dev/hidraw8";
    // The second run sees the same refusal on a different device node and still adds no message.
    run(*main);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.size(), 1u);
}

// createMeterLink with no link option takes QM764_LINK. The notice it prints on standard error is
// captured to keep it out of the test output.
TEST_F(LinkTrouble, AnEnvironmentLinkThatNamesNoBackendIsToldOnce) {
    const ScopedEnv environment("QM764_LINK", "foo");
    ::testing::internal::CaptureStderr();
    const auto noMeter = qm764::app::createMeterLink({});
    ::testing::internal::GetCapturedStderr();
    const auto main = shownOn(*noMeter);
    run(*main);
    // The link made without a meter hands its trouble to the window exactly once over the six
    // polls.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("QM764_LINK=foo names no meter link")) << messages[0].toStdString();
}

}  // namespace

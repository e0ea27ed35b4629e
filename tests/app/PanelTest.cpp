/*
 * Tests for the control panel window that the main window from MainFixture shows. A click, key
 * press or screen reader action on a key area should send one key frame over the fake link, and
 * link.calls.clear() before each action lets the test judge that action's frames alone.
 * meterStatus sets what the meter reports, and main->MainTimerTimer() polls it into the panel's
 * digits, range labels, spoken names and MAX/MIN marks. MaxMinTimerTimer drives the blinking of
 * those marks. Other tests cover closing and minimising the panel, tiling, dragging by the body,
 * and sharp digits at scale factor 2.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <set>

#include "MainFixture.h"
#include "app/KeyArea.h"
#include "app/PanelFrame.h"
#include "app/graph/UGraph.h"

using namespace qm764::app::testing;
using namespace qm764::meter;
using namespace qm764::protocol;

namespace {

using PanelKeys = MainFixture;

// The key code sits at index 1 of each frame written, so a single press reads back as a
// one-element vector.
std::vector<std::uint8_t> keysWritten(const FakeLink& link) {
    std::vector<std::uint8_t> codes;
    for (const auto& frame : link.framesWritten()) codes.push_back(frame[1]);
    return codes;
}

TEST_F(PanelKeys, EachKeyAreaSendsItsKey) {
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    // Each key area paired with the code it must send.
    const std::pair<TKeyArea*, std::uint8_t> keys[] = {
        {panel.btnREC, cmdKeyRec}, {panel.btnLevel, cmdKeyLevel},   {panel.btnMaxMin, cmdKeyMaxMin},
        {panel.btnAC, cmdKeyAC},   {panel.btnFast, cmdKeyFastSlow},
    };
    for (const auto& [key, code] : keys) {
        // Cleared for each key, so the trace below starts with that key's own Close/Open.
        link.calls.clear();
        QTest::mouseClick(key, Qt::LeftButton);
        EXPECT_EQ(keysWritten(link), std::vector<std::uint8_t>{code}) << key->objectName().toStdString();
        // The key frame goes out at the key time-outs.
        EXPECT_EQ(link.trace(), "Close Open Timeouts(500) Write(" + std::string(1, char(code)) + ") Close");
    }
    // No message box was raised by any of the five presses.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PanelKeys, DoubleClickOnMaxMinSendsMThenN) {
    auto main = shownMain();
    TKeyArea* key = main->State.PanelWindow->btnMaxMin;
    link.calls.clear();
    const QPoint at = key->rect().center();
    // A plain press and release come first, as they do before a real double click. The first click
    // sends MAX/MIN, and the double click that follows sends the cancel code.
    QTest::mousePress(key, Qt::LeftButton, {}, at);
    QTest::mouseRelease(key, Qt::LeftButton, {}, at);
    QTest::mouseDClick(key, Qt::LeftButton, {}, at);
    EXPECT_EQ(keysWritten(link), (std::vector<std::uint8_t>{cmdKeyMaxMin, cmdKeyMaxMinCancel}));
}

TEST_F(PanelKeys, FailedOpenSaysConnectFail) {
    auto main = shownMain();
    // The link's Open is made to fail, so the key press must stop before writing anything.
    link.fail(Op::Open);
    QTest::mouseClick(main->State.PanelWindow->btnAC, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<QString>{"Connect fail"});
    EXPECT_TRUE(link.framesWritten().empty());
}

TEST_F(PanelKeys, PowerAndTheCloseGlyphCloseThePanelMinimiseKeepsIt) {
    auto main = shownMain();
    QPointer<TfrmPanel> panel = main->State.PanelWindow;
    // SpeedButton1 only minimises: the panel stays the one in State.PanelWindow.
    panel->SpeedButton1->click();
    EXPECT_TRUE(main->frameOf(panel)->isMinimized());
    EXPECT_TRUE(main->State.PanelWindow);
    // Power clears State.PanelWindow and unchecks the menu item at once. The window object itself
    // survives until the posted deferred deletions run.
    QTest::mouseClick(panel->btnPower, Qt::LeftButton);
    EXPECT_TRUE(main->State.PanelWindow.isNull());
    EXPECT_FALSE(main->ControlPanel1->isChecked());
    // Running the deferred deletions lets the QPointer show that the panel is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());

    // A fresh panel from the View menu, closed this time by SpeedButton2.
    main->ControlPanel1Click();
    panel = main->State.PanelWindow;
    panel->SpeedButton2->click();
    EXPECT_TRUE(main->State.PanelWindow.isNull());
}

// A key pressed and let go at a time of its own (milliseconds), as the window system stamps it.
void pressKey(QWidget* w, Qt::Key key, quint64 at) {
    // The timestamps are what a key area goes by to tell a single press from a double one. The
    // release follows 40 ms after the press.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    down.setTimestamp(at);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    up.setTimestamp(at + 40);
    QApplication::sendEvent(w, &up);
}

QString spoken(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    // Empty when the widget has no accessible interface.
    return face ? face->text(QAccessible::Name) : QString();
}

// Keyboard only: Tab reaches every key of the meter, and Space and Enter press the one it stands on,
// a screen reader's press action too. A mouse click on a key rings no key with the focus.
TEST_F(PanelKeys, TabReachesEveryKeyAndSpaceEnterAndAScreenReaderPressIt) {
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    main->ClientArea->setActiveSubWindow(main->frameOf(&panel));
    const std::pair<TKeyArea*, std::uint8_t> keys[] = {
        {panel.btnREC, cmdKeyRec}, {panel.btnLevel, cmdKeyLevel},   {panel.btnMaxMin, cmdKeyMaxMin},
        {panel.btnAC, cmdKeyAC},   {panel.btnFast, cmdKeyFastSlow},
    };

    // Twenty Tab presses, each recording the widget that held focus before it. The set must then
    // hold the power key and all five key areas.
    std::set<QWidget*> reached;
    panel.btnPower->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20; ++i) {
        reached.insert(panel.focusWidget());
        QTest::keyClick(panel.focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(reached.count(panel.btnPower));
    for (const auto& [key, code] : keys) EXPECT_TRUE(reached.count(key)) << key->objectName().toStdString();

    // Clock in milliseconds. Each press below moves it on by 2000.
    quint64 at = 10'000;
    for (const auto& [key, code] : keys) {
        SCOPED_TRACE(key->objectName().toStdString());
        key->setFocus(Qt::TabFocusReason);
        // Space, Return and the keypad Enter each send the key's code exactly once.
        for (const Qt::Key press : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            link.calls.clear();
            pressKey(key, press, at += 2000);  // far apart: single presses
            EXPECT_EQ(keysWritten(link), std::vector<std::uint8_t>{code});
        }
        // To a screen reader the key area must be a focusable button with a name, and its press
        // action sends the same code.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(key);
        ASSERT_TRUE(face && face->actionInterface());
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_TRUE(face->state().focusable);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
        link.calls.clear();
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(keysWritten(link), std::vector<std::uint8_t>{code});
    }

    // Focus is left on AC while REC is clicked. The click sends REC's code only, and no key area
    // is left holding focus.
    panel.btnAC->setFocus(Qt::TabFocusReason);
    link.calls.clear();
    QTest::mouseClick(panel.btnREC, Qt::LeftButton);
    EXPECT_EQ(keysWritten(link), std::vector<std::uint8_t>{cmdKeyRec});
    EXPECT_FALSE(qobject_cast<TKeyArea*>(panel.focusWidget()));
    EXPECT_TRUE(messages.empty());

    // The power key closes the panel from the keyboard as well.
    QPointer<TfrmPanel> gone = &panel;
    // Return on the power key closes the panel, as a click on it does.
    pressKey(panel.btnPower, Qt::Key_Return, at += 2000);
    EXPECT_TRUE(main->State.PanelWindow.isNull());
}

// MAX/MIN tells a double click from a single one; from the keyboard a second press within the
// double-click time is the double click, and a screen reader has it as an action of its own.
TEST_F(PanelKeys, ASecondQuickPressOnMaxMinCancelsAsADoubleClickDoes) {
    auto main = shownMain();
    TKeyArea* key = main->State.PanelWindow->btnMaxMin;
    // Half and twice the platform's double-click interval. For example, with a 400 ms interval,
    // quick is 200 ms and slow is 800 ms.
    const quint64 quick = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) / 2;
    const quint64 slow = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 2;
    struct Case {
        const char* what;
        Qt::Key first, second;
        quint64 gap;
        std::vector<std::uint8_t> sent;
    };
    const Case cases[] = {
        {"space twice, quickly", Qt::Key_Space, Qt::Key_Space, quick, {cmdKeyMaxMin, cmdKeyMaxMinCancel}},
        {"enter twice, quickly", Qt::Key_Return, Qt::Key_Return, quick, {cmdKeyMaxMin, cmdKeyMaxMinCancel}},
        {"space twice, slowly", Qt::Key_Space, Qt::Key_Space, slow, {cmdKeyMaxMin, cmdKeyMaxMin}},
    };
    quint64 at = 100'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.calls.clear();
        // Each case starts 10 s after the last, so no press can pair with one from the case
        // before.
        pressKey(key, c.first, at += 10'000);
        pressKey(key, c.second, at += c.gap);
        EXPECT_EQ(keysWritten(link), c.sent);
    }
    // A third quick press after a double one starts afresh.
    link.calls.clear();
    pressKey(key, Qt::Key_Space, at += 10'000);
    pressKey(key, Qt::Key_Space, at += quick);
    pressKey(key, Qt::Key_Space, at += quick);
    EXPECT_EQ(keysWritten(link), (std::vector<std::uint8_t>{cmdKeyMaxMin, cmdKeyMaxMinCancel, cmdKeyMaxMin}));

    // A screen reader gets the double press as its own named action, which sends both codes. Other
    // keys, such as AC, do not offer it.
    link.calls.clear();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(key);
    ASSERT_TRUE(face && face->actionInterface());
    ASSERT_TRUE(face->actionInterface()->actionNames().contains("Double press"));
    face->actionInterface()->doAction("Double press");
    EXPECT_EQ(keysWritten(link), (std::vector<std::uint8_t>{cmdKeyMaxMin, cmdKeyMaxMinCancel}));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(main->State.PanelWindow->btnAC)
                     ->actionInterface()
                     ->actionNames()
                     .contains("Double press"));
}

using PanelReadOuts = MainFixture;

// What a screen reader speaks of the display: the level, the range and the clock, as they are drawn.
TEST_F(PanelReadOuts, LevelRangeAndClockAreSpokenAsShown) {
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    // Before any connection, the panel speaks the figures it is drawn with: 188.8 and the 30 to
    // 130 dB range.
    EXPECT_EQ(spoken(panel.MainD[0]).toStdString(), "Level 188.8");
    EXPECT_EQ(spoken(panel.lblRangeLow).toStdString(), "Range low 30 dB");
    EXPECT_EQ(spoken(panel.lblRangeHigh).toStdString(), "Range high 130 dB");

    connect(*main);
    // The level comes in tenths of a dB: 653 is spoken as 65.3.
    meterStatus.level = 653;
    meterStatus.range = kRange50To110;
    // The clock fields are read digit for digit as hex digits: 0x14, 0x03, 0x27 are spoken as
    // 14:03:27.
    meterStatus.hour = 0x14;
    meterStatus.minute = 0x03;
    meterStatus.second = 0x27;
    main->MainTimerTimer();
    EXPECT_EQ(spoken(panel.MainD[0]).toStdString(), "Level 65.3");
    EXPECT_EQ(spoken(panel.LCDT[2]).toStdString(), "Clock 14:03:27");
    EXPECT_EQ(spoken(panel.lblRangeLow).toStdString(), "Range low 50 dB");
    EXPECT_EQ(spoken(panel.lblRangeHigh).toStdString(), "Range high 110 dB");

    // 1042 becomes 104.2, and the second moves on from 27 to 28.
    meterStatus.level = 1042;
    meterStatus.second = 0x28;
    main->MainTimerTimer();
    EXPECT_EQ(spoken(panel.MainD[0]).toStdString(), "Level 104.2");
    EXPECT_EQ(spoken(panel.LCDT[2]).toStdString(), "Clock 14:03:28");
}

// The red mark takes the room between the range labels and fits it, for every range the meter has.
TEST_F(PanelReadOuts, NoConnectionStandsClearOfTheRangeLabels) {
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    // Where a label's text is actually drawn, worked out from its font, rectangle and alignment,
    // then mapped into panel coordinates.
    auto textRect = [&panel](QLabel* label) {
        const QRect inside =
            QFontMetrics(label->font()).boundingRect(label->rect(), int(label->alignment()), label->text());
        return QRect(label->mapTo(&panel, inside.topLeft()), inside.size());
    };
    connect(*main);
    // Every range the meter reports moves the range labels. Flipping the low bit of the second
    // makes each polled status differ from the one before.
    for (const std::uint8_t range : {kRange30To90, kRange50To110, kRange70To130, kRange30To130}) {
        SCOPED_TRACE(int(range));
        meterStatus.range = range;
        meterStatus.second ^= 1;
        main->MainTimerTimer();
        // Shown by hand, so its place is checked for each range while the panel is connected.
        panel.lblNoConnection->show();
        const QRect mark = textRect(panel.lblNoConnection);
        // The mark's text, taken back into the label's own coordinates, must lie wholly inside the
        // label.
        EXPECT_TRUE(panel.lblNoConnection->rect().contains(mark.translated(-panel.lblNoConnection->pos())))
            << "the mark is cut";
        EXPECT_FALSE(mark.intersects(textRect(panel.lblRangeLow)));
        EXPECT_FALSE(mark.intersects(textRect(panel.lblRangeHigh)));
        EXPECT_GE(panel.lblNoConnection->font().pixelSize(), 12);  // still read at a glance
    }
}

using PanelAtScaleTwo = MainFixture;

// What a digit picture itself draws, in device pixels, without the panel behind it.
QImage devicePixels(QLabel* digit) {
    // The label alone is rendered into a transparent image whose size is the label's size times
    // the device pixel ratio, so only the digit's own pixels count.
    const qreal ratio = digit->devicePixelRatioF();
    QImage shot(digit->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    digit->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

// Registered in ctest on its own with QT_SCALE_FACTOR=2 (PanelAtScaleTwo); run at scale 1 it skips.
TEST_F(PanelAtScaleTwo, DigitsAreDrawnSharpNotAsDoubledPixels) {
    // Only the run registered with QT_SCALE_FACTOR=2 checks anything. The ratio assert confirms
    // that Qt took the setting.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != "2") GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    connect(*main);
    // Level 1653 shows the large digits 1, 6, 5, 3, and the clock shows 1, 4, 0, 3, 2, 7.
    meterStatus.level = 1653;  // 165.3: every large digit drawn
    meterStatus.hour = 0x14;
    meterStatus.minute = 0x03;
    meterStatus.second = 0x27;
    main->MainTimerTimer();

    // Each label is paired with the picture it must show. The names follow the values set above:
    // MainD[0..3] show 1653, and LCDT[2..7] show 14:03:27 as hh mm ss.
    const std::pair<QLabel*, QString> digits[] = {
        {panel.MainD[0], "LCD1"}, {panel.MainD[1], "LCD6"}, {panel.MainD[2], "LCD5"},
        {panel.MainD[3], "LCD3"}, {panel.LCDT[2], "LCDS1"}, {panel.LCDT[3], "LCDS4"},
        {panel.LCDT[4], "LCDS0"}, {panel.LCDT[5], "LCDS3"}, {panel.LCDT[6], "LCDS2"},
        {panel.LCDT[7], "LCDS7"},
    };
    for (const auto& [label, name] : digits) {
        SCOPED_TRACE(name.toStdString());
        const QImage shot = devicePixels(label);
        ASSERT_EQ(shot.size(), label->size() * 2);
        // The digit's figure drawn at twice the density, pixel for pixel; a doubled 39 x 70 picture
        // differs from it all along the strokes' edges.
        const QImage sharp =
            QImage(":/lcd/" + name + "@2x.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(sharp.size(), shot.size());
        EXPECT_TRUE(shot == sharp) << "the digit is not the sharp drawing";
    }
}

using PanelWindow = MainFixture;

// The frame reads its caption bar's mouse events as they come: a hover first, then the clicks.
void doubleClick(QWidget* w, QPoint at) {
    // Each event is sent straight to the frame at the same point, with the buttons held as a real
    // mouse would report them.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

TEST_F(PanelWindow, MinimisedItKeepsACaptionBarAndComesBackFramelessWhereItStood) {
    auto main = shownMain();
    TfrmPanel* panel = main->State.PanelWindow;
    QMdiSubWindow* frame = main->frameOf(panel);
    frame->move(30, 40);
    const QRect standing = frame->geometry();
    // Standing, the frame is the panel alone: 184 x 471.
    EXPECT_EQ(standing.size(), QSize(184, 471));  // no caption bar, no border while it stands

    // Minimised, the frame must stay visible with a captioned bar at least a title bar tall and
    // 100 pixels wide, inside the visible area.
    panel->SpeedButton1Click();
    ASSERT_TRUE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "Control Panel");
    EXPECT_GE(frame->height(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
    EXPECT_GE(frame->width(), 100);
    EXPECT_TRUE(main->ClientArea->viewport()->rect().contains(frame->geometry()));

    // A double click on the caption bar brings it back, no menu needed.
    const QPoint caption(frame->width() / 3, frame->height() / 2);
    doubleClick(frame, caption);
    EXPECT_FALSE(frame->isMinimized());
    // Restored, the frame returns to its old place and size and drops its caption again.
    EXPECT_EQ(frame->geometry(), standing);
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);

    // And again, this time through View > Control Panel.
    panel->SpeedButton1Click();
    main->ControlPanel1Click();
    EXPECT_EQ(frame->geometry(), standing);
}

TEST_F(PanelWindow, TileLeavesThePanelItsSizeAndSharesTheRestAmongTheOthers) {
    auto main = shownMain();
    QMdiSubWindow* panel = main->frameOf(main->State.PanelWindow);
    panel->move(200, 50);
    // The Real-Time Graph the program opens at start, and three more.
    std::vector<QMdiSubWindow*> others{main->frameOf(main->State.RealTimeGraph)};
    for (int i = 0; i < 3; ++i) {
        others.push_back(main->ClientArea->addSubWindow(new QWidget));
        others.back()->show();
    }
    others[3]->showMaximized();
    const QRect area = main->ClientArea->viewport()->rect();

    // The panel goes to the top left at its own size. The other windows must not overlap it or
    // each other, and must stay inside the area.
    main->Tile1Click();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 184, 471));
    QRegion covered;
    for (QMdiSubWindow* other : others) {
        EXPECT_FALSE(other->isMaximized());
        EXPECT_FALSE(other->geometry().intersects(panel->geometry()));
        EXPECT_TRUE(area.contains(other->geometry()));
        EXPECT_FALSE(covered.intersects(other->geometry()));
        covered += other->geometry();
    }
    // Together the others cover exactly the strip to the right of the panel, from x = 184 to the
    // area's right edge.
    EXPECT_EQ(covered, QRegion(area.adjusted(184, 0, 0, 0)));

    // Minimised, the panel keeps its caption bar along the bottom, clear of the tiled windows.
    main->State.PanelWindow->SpeedButton1Click();
    const QRect bar = panel->geometry();
    main->Tile1Click();
    EXPECT_EQ(panel->geometry(), bar);
    for (QMdiSubWindow* other : others) EXPECT_FALSE(other->geometry().intersects(bar));
    main->ControlPanel1Click();
    EXPECT_EQ(panel->size(), QSize(184, 471));
}

TEST_F(PanelKeys, ActivatingThePanelDisablesOutputToGraph) {
    auto main = shownMain();
    main->btnOutputToGraph->setEnabled(true);
    // Activating the panel turns the Output to Graph button off, even if it was on.
    main->State.PanelWindow->FormActivate();
    EXPECT_FALSE(main->btnOutputToGraph->isEnabled());
}

using PanelDrag = MainFixture;

// press, moveBy and release send synthetic mouse events straight to a widget. The move reports the
// button as still held and shifts both positions by the same delta.
void press(QWidget* w, Qt::MouseButton button, QPoint local) {
    QMouseEvent e(QEvent::MouseButtonPress, local, w->mapToGlobal(local), button, button, {});
    QCoreApplication::sendEvent(w, &e);
}
void moveBy(QWidget* w, Qt::MouseButton button, QPoint local, QPoint delta) {
    QMouseEvent e(QEvent::MouseMove, local + delta, w->mapToGlobal(local) + delta, Qt::NoButton, button, {});
    QCoreApplication::sendEvent(w, &e);
}
void release(QWidget* w, Qt::MouseButton button, QPoint local) {
    QMouseEvent e(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), button, {}, {});
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(PanelDrag, DragsByBodyDigitsAndClockWithTheLeftButtonOnly) {
    auto main = shownMain();
    TfrmPanel& panel = *main->State.PanelWindow;
    QMdiSubWindow* frame = main->frameOf(&panel);
    struct Case {
        const char* what;
        QWidget* area;
        Qt::MouseButton button;
        bool drags;
    };
    // Only the left button on the body, a large digit or a clock digit drags. Labels, key areas
    // and the colour bar leave the frame where it was.
    const Case cases[] = {
        {"body", panel.imgPanel, Qt::LeftButton, true},
        {"large digit", panel.MainD[2], Qt::LeftButton, true},
        {"clock digit", panel.LCDT[5], Qt::LeftButton, true},
        {"right button", panel.imgPanel, Qt::RightButton, false},
        {"a label", panel.lbldBA, Qt::LeftButton, false},
        {"a key area", panel.btnREC, Qt::LeftButton, false},
        {"the colour bar", panel.imgColorBar, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        // Each case starts from the origin, so a drag shows as a position of exactly (40, 25).
        frame->move(0, 0);
        const QPoint at(3, 3);
        press(c.area, c.button, at);
        moveBy(c.area, c.button, at, {40, 25});
        release(c.area, c.button, at + QPoint(40, 25));
        EXPECT_EQ(frame->pos(), c.drags ? QPoint(40, 25) : QPoint(0, 0)) << c.what;
    }
}

using Blinking = MainFixture;

TEST_F(Blinking, BothMarksBlinkTogetherAndSurviveClosingThePanel) {
    auto main = shownMain();
    connect(*main);
    meterStatus.flags = 0x18 | 0x04;  // hold active
    meterStatus.maxMinCode = 0x44;    // blinking
    main->MainTimerTimer();
    // Polling this status starts MaxMinTimer. Each tick then turns both marks on or off together.
    ASSERT_TRUE(main->MaxMinTimer->isActive());
    main->MaxMinTimerTimer();
    EXPECT_TRUE(main->State.PanelWindow->lblMAX->isVisible());
    EXPECT_TRUE(main->State.PanelWindow->lblMIN->isVisible());
    main->MaxMinTimerTimer();
    EXPECT_FALSE(main->State.PanelWindow->lblMAX->isVisible());
    EXPECT_FALSE(main->State.PanelWindow->lblMIN->isVisible());

    // The panel is closed and deleted while the timer still runs. Ticks with no panel must not
    // fail, and the timer keeps going.
    main->frameOf(main->State.PanelWindow)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 5; ++i) main->MaxMinTimerTimer();  // nothing to show, nothing breaks
    EXPECT_TRUE(main->MaxMinTimer->isActive());

    // A new panel picks up the running blink: its marks agree with each other on every tick and
    // change from one tick to the next.
    main->ControlPanel1Click();
    // The new panel blinks: the marks change with every tick, together.
    main->MaxMinTimerTimer();
    const bool first = main->State.PanelWindow->lblMAX->isVisible();
    EXPECT_EQ(main->State.PanelWindow->lblMIN->isVisible(), first);
    main->MaxMinTimerTimer();
    EXPECT_NE(main->State.PanelWindow->lblMAX->isVisible(), first);
    EXPECT_EQ(main->State.PanelWindow->lblMIN->isVisible(), !first);
}

TEST_F(Blinking, HoldCodeZeroStopsTheBlinkAndKeepsTheMarks) {
    auto main = shownMain();
    connect(*main);
    meterStatus.flags = 0x18 | 0x04;
    meterStatus.maxMinCode = 0x44;
    main->MainTimerTimer();
    main->MaxMinTimerTimer();  // marks on
    // Code 0x00 stops the timer and leaves the marks showing. The second is changed so the poll
    // differs from the last one.
    meterStatus.maxMinCode = 0x00;
    meterStatus.second = 0x57;
    main->MainTimerTimer();
    EXPECT_FALSE(main->MaxMinTimer->isActive());
    EXPECT_TRUE(main->State.PanelWindow->lblMAX->isVisible());
    // With the hold flag cleared, both marks are hidden.
    meterStatus.flags = 0x18;  // hold released
    main->MainTimerTimer();
    EXPECT_FALSE(main->State.PanelWindow->lblMAX->isVisible());
    EXPECT_FALSE(main->State.PanelWindow->lblMIN->isVisible());
}

}  // namespace

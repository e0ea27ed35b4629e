/*
 * Tests two helpers used while a long job runs in the event loop. BusyGuard disables a set of
 * actions and widgets for as long as it exists. Any enable or disable asked of them meanwhile is
 * held back, and the last such request is applied when the guard ends. Controls freed meanwhile,
 * or covered by an enclosing guard, are left alone. MessagePump reads a clock it is given and
 * hands queued messages over only once kIntervalMs has passed since its last hand-over, or at once
 * when forced.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/BusyLoop.h"

using namespace qm764::app;

namespace {

// Two actions and two buttons, one of each enabled and one disabled.
struct Commands : ::testing::Test {
    // Declared before the control pointers so it exists when they are created with it as parent;
    // it owns them all, so the raw pointers need no deletion.
    QWidget window;
    QAction* on = new QAction("on", &window);
    QAction* off = new QAction("off", &window);
    QPushButton* onButton = new QPushButton("onButton", &window);
    QPushButton* offButton = new QPushButton("offButton", &window);

    // One enabled and one disabled control of each kind, so a guard that restored everything to
    // enabled, or everything to disabled, fails the checks.
    Commands() {
        off->setEnabled(false);
        offButton->setEnabled(false);
    }
    // Returned in a unique_ptr so a test can end the guard at a chosen moment with reset(), not
    // only at the end of a scope.
    std::unique_ptr<BusyGuard> guard() {
        return std::make_unique<BusyGuard>(QList<QAction*>{on, off}, QList<QWidget*>{onButton, offButton});
    }
    void expectAllDisabled() {
        EXPECT_FALSE(on->isEnabled());
        EXPECT_FALSE(off->isEnabled());
        EXPECT_FALSE(onButton->isEnabled());
        EXPECT_FALSE(offButton->isEnabled());
    }
};

// Each control comes back to the state it had before the guard: on and onButton enabled, off and
// offButton disabled.
TEST_F(Commands, GuardDisablesWhileItStandsAndRestoresAfter) {
    {
        auto busy = guard();
        expectAllDisabled();
    }
    EXPECT_TRUE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(onButton->isEnabled());
    EXPECT_FALSE(offButton->isEnabled());
}

// Every control is flipped while the guard stands, yet all read disabled until it ends; afterwards
// each shows the flipped state, not the one from before.
TEST_F(Commands, WhatIsAskedMeanwhileWaitsForTheEnd) {
    {
        auto busy = guard();
        // The connection comes and goes while a file is exported.
        off->setEnabled(true);
        offButton->setEnabled(true);
        on->setEnabled(false);
        onButton->setEnabled(false);
        expectAllDisabled();
    }
    EXPECT_FALSE(on->isEnabled());
    EXPECT_TRUE(off->isEnabled());
    EXPECT_FALSE(onButton->isEnabled());
    EXPECT_TRUE(offButton->isEnabled());
}

// Several requests for the same control while guarded: only the last one counts, so on ends
// enabled and offButton ends disabled.
TEST_F(Commands, TheLastWishCounts) {
    {
        auto busy = guard();
        on->setEnabled(false);
        on->setEnabled(true);
        onButton->setEnabled(false);
        onButton->setEnabled(true);
        offButton->setEnabled(true);
        offButton->setEnabled(false);
        expectAllDisabled();
    }
    EXPECT_TRUE(on->isEnabled());
    EXPECT_TRUE(onButton->isEnabled());
    EXPECT_FALSE(offButton->isEnabled());
}

// The inner guard covers a subset of the outer one. Ending it must not re-enable on and onButton
// while the outer guard still stands; only the outer reset brings them back.
TEST_F(Commands, AGuardInsideAnotherLeavesItsControlsToTheOuterOne) {
    auto outer = guard();
    {
        BusyGuard inner({on}, {onButton});
        expectAllDisabled();
    }
    expectAllDisabled();  // the outer loop still runs
    outer.reset();
    EXPECT_TRUE(on->isEnabled());
    EXPECT_TRUE(onButton->isEnabled());
}

// The guard keeps controls that were freed while it stood; ending it must skip them and still
// restore the rest, here off staying disabled.
TEST_F(Commands, ControlsFreedMeanwhileAreSkipped) {
    auto busy = guard();
    delete on;
    delete onButton;
    busy.reset();
    EXPECT_FALSE(off->isEnabled());
}

// The guard must not take the action out of its QActionGroup to hold it, and a setEnabled(true)
// while guarded still leaves it disabled.
TEST_F(Commands, ActionOfAnotherGroupIsHeldToo) {
    auto* modes = new QActionGroup(&window);
    modes->addAction(on);
    {
        BusyGuard busy({on});
        EXPECT_FALSE(on->isEnabled());
        EXPECT_EQ(on->actionGroup(), modes);  // left in its group
        on->setEnabled(true);
        EXPECT_FALSE(on->isEnabled());
    }
    EXPECT_TRUE(on->isEnabled());
}

// isEnabled reads false here only because the parent panel is disabled; the button's own wish is
// still enabled, so the guard restores that and the button shows enabled once the panel is.
TEST_F(Commands, ADisabledParentDoesNotCountAsTheWidgetsWish) {
    QWidget panel(&window);
    auto* button = new QPushButton("b", &panel);
    panel.setEnabled(false);
    { BusyGuard busy({}, {button}); }
    EXPECT_FALSE(button->isEnabled());
    panel.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

// The guard disables but never hides: hidden stays hidden, a setVisible(true) meanwhile takes
// effect at once, and enabling waits for the guard's end.
TEST_F(Commands, HiddenCommandsStayHiddenAndShownOnesStayDisabled) {
    off->setEnabled(true);
    off->setVisible(false);  // the data-logger commands before the meter is found
    {
        auto busy = guard();
        EXPECT_FALSE(off->isVisible());
        off->setVisible(true);  // found meanwhile
        EXPECT_FALSE(off->isEnabled());
    }
    EXPECT_TRUE(off->isVisible());
    EXPECT_TRUE(off->isEnabled());
}

// clock is the time the pump sees, moved by hand. post() queues a call on receiver that counts in
// delivered only when queued events are processed.
struct Pump : ::testing::Test {
    qint64 clock = 0;
    // clock is declared before pump, so it is initialised before the pump's lambda can read it
    // through this.
    MessagePump pump{[this] { return clock; }};
    QObject receiver;
    int delivered = 0;
    void post() {
        QMetaObject::invokeMethod(
            &receiver, [this] { ++delivered; }, Qt::QueuedConnection);
    }
};

// At kIntervalMs - 1 nothing is due and the posted call stays queued. At kIntervalMs it is due and
// delivered, and due() is false again at once because the interval restarts at the hand-over.
TEST_F(Pump, HandsMessagesOverOnlyOnceTheIntervalHasPassed) {
    post();
    clock = MessagePump::kIntervalMs - 1;
    EXPECT_FALSE(pump.due());
    EXPECT_FALSE(pump.letThrough());
    EXPECT_EQ(delivered, 0);
    clock = MessagePump::kIntervalMs;
    EXPECT_TRUE(pump.due());
    EXPECT_TRUE(pump.letThrough());
    EXPECT_FALSE(pump.due());
    EXPECT_EQ(delivered, 1);
    // The interval counts from the last hand-over.
    post();
    // The clock is now 2 * kIntervalMs - 1, one short of an interval since the last hand-over, so
    // letThrough refuses.
    clock += MessagePump::kIntervalMs - 1;
    EXPECT_FALSE(pump.letThrough());
    EXPECT_EQ(delivered, 1);
    // Forced: the message is delivered whatever the clock says.
    pump.letThroughNow();
    EXPECT_EQ(delivered, 2);
    post();
    clock += MessagePump::kIntervalMs - 1;
    // The clock is now 3 * kIntervalMs - 2, still one short of an interval after the forced
    // hand-over made at 2 * kIntervalMs - 1.
    EXPECT_FALSE(pump.letThrough());  // the forced hand-over restarted the interval
}

}  // namespace

namespace {

// Freeing a closed window is itself a message: the window is closed at one hand-over and gone at the
// next, and alive (if hidden) in between, so a loop holding it through a QPointer is safe throughout.
TEST_F(Pump, AWindowClosedMeanwhileIsGoneByTheFollowingHandOver) {
    // WA_DeleteOnClose makes close() queue the widget's deletion as a further event, so the queued
    // close and the deletion need two separate hand-overs.
    auto* table = new QWidget;
    table->setAttribute(Qt::WA_DeleteOnClose);
    table->show();
    const QPointer<QWidget> held = table;
    QMetaObject::invokeMethod(table, &QWidget::close, Qt::QueuedConnection);  // the user closes it
    clock += MessagePump::kIntervalMs;
    pump.letThrough();
    // ASSERT rather than EXPECT, so a widget already gone stops the test before held is
    // dereferenced.
    ASSERT_FALSE(held.isNull());
    EXPECT_FALSE(held->isVisible());
    clock += MessagePump::kIntervalMs;
    pump.letThrough();
    EXPECT_TRUE(held.isNull());
}

}  // namespace

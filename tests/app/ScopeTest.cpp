/*
 * Tests the scope window TfrmScope, which is used in two ways: as a non-modal progress window in
 * four faces, and as a modal dialog for choosing a range. The show* factories return a
 * ScopedWindow, and each face is checked through the eight parts that sit directly on the window,
 * collected by ownParts and visibleParts. The range face is driven by answerNextModal, which must
 * be queued before askRange because askRange blocks inside the modal loop and the callback runs
 * there. The cancel tests use Loop, whose fake clock decides when MessagePump lets queued clicks,
 * closes and deletions through.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "AnswerModal.h"
#include "app/BusyLoop.h"
#include "app/UScope.h"

using namespace qm764::app;
using qm764::app::testing::answerNextModal;

namespace {

// Geometries are compared exactly and relative to each part's parent, so the radio buttons and
// edits are in GroupBox1's coordinates, not the window's.
TEST(TfrmScope, LayoutPlacesEveryPart) {
    TfrmScope scope;
    EXPECT_EQ(scope.size(), QSize(321, 95));
    EXPECT_TRUE(scope.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(scope.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(scope.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(scope.font().pixelSize(), 11);
    EXPECT_EQ(scope.font().family(), "MS Sans Serif");

    const struct {
        QWidget* part;
        QWidget* parent;
        QRect place;
    } parts[] = {
        {scope.lblBytesReceived, &scope, {113, 14, 88, 19}},
        {scope.lblTotalBytes, &scope, {114, 43, 88, 19}},
        {scope.GroupBox1, &scope, {4, 10, 238, 62}},
        {scope.radAll, scope.GroupBox1, {13, 8, 129, 25}},
        {scope.radNo, scope.GroupBox1, {13, 32, 65, 25}},
        {scope.edtSelFrom, scope.GroupBox1, {105, 30, 49, 21}},
        {scope.edtSelTo, scope.GroupBox1, {174, 30, 56, 21}},
        {scope.BitBtn1, &scope, {248, 16, 73, 25}},
        {scope.BitBtn2, &scope, {248, 48, 73, 25}},
        {scope.Progress1, &scope, {0, 77, 321, 17}},
    };
    for (const auto& p : parts) {
        // The trace gives the class name, not the member, so two failing parts of one class print
        // the same trace.
        SCOPED_TRACE(p.part->metaObject()->className());
        EXPECT_EQ(p.part->parentWidget(), p.parent);
        EXPECT_EQ(p.part->geometry(), p.place);
    }
    // Labels that size themselves keep their corners; the static texts may only grow.
    EXPECT_EQ(scope.Label1->pos(), QPoint(78, 35));
    EXPECT_EQ(scope.Label2->pos(), QPoint(158, 36));
    EXPECT_EQ(scope.Label1->parentWidget(), scope.GroupBox1);
    EXPECT_EQ(scope.SText1->pos(), QPoint(17, 16));
    EXPECT_GE(scope.SText1->width(), 73);
    EXPECT_EQ(scope.SText2->pos(), QPoint(16, 43));
    EXPECT_GE(scope.SText2->width(), 52);
    // A static text never reaches the value beside it.
    EXPECT_LE(scope.SText1->geometry().right(), scope.lblBytesReceived->x());
    EXPECT_LE(scope.SText2->geometry().right(), scope.lblTotalBytes->x());

    // The "&" marks the mnemonic, and the buddy makes that mnemonic move focus to the named edit.
    EXPECT_EQ(scope.radAll->text(), "&All");
    EXPECT_TRUE(scope.radAll->isChecked());
    EXPECT_EQ(scope.radNo->text(), "&Select");
    EXPECT_EQ(scope.Label1->text(), "&from");
    EXPECT_EQ(scope.Label1->buddy(), scope.edtSelFrom);
    EXPECT_EQ(scope.Label2->text(), "&to");
    EXPECT_EQ(scope.Label2->buddy(), scope.edtSelTo);
    EXPECT_EQ(scope.BitBtn1->text(), "OK");
    EXPECT_TRUE(scope.BitBtn1->isDefault());
    EXPECT_EQ(scope.BitBtn2->text(), "Cancel");
    EXPECT_EQ(scope.SText1->text(), "bytes received");
    EXPECT_EQ(scope.SText2->text(), "total bytes");
    EXPECT_EQ(scope.Progress1->minimum(), 0);
    EXPECT_EQ(scope.Progress1->maximum(), 100);
}

// The eight parts that sit on the window itself, by name.
std::map<std::string, QWidget*> ownParts(TfrmScope& s) {
    // A std::map iterates by key, so the parts come out in alphabetical order; the radio buttons
    // and edits are left out because they sit inside GroupBox1.
    return {{"lblBytesReceived", s.lblBytesReceived},
            {"lblTotalBytes", s.lblTotalBytes},
            {"GroupBox1", s.GroupBox1},
            {"BitBtn1", s.BitBtn1},
            {"BitBtn2", s.BitBtn2},
            {"Progress1", s.Progress1},
            {"SText1", s.SText1},
            {"SText2", s.SText2}};
}

// isVisible is false whenever any ancestor is hidden, so a part counts only when both it and the
// window are shown.
std::set<std::string> visibleParts(TfrmScope& s) {
    std::set<std::string> shown;
    for (const auto& [name, part] : ownParts(s))
        if (part->isVisible()) shown.insert(name);
    return shown;
}

// After show(), none of the eight own parts is visible; isHidden checks only a widget's own flag,
// so the group's children are not hidden themselves and appear as soon as GroupBox1 is shown.
TEST(TfrmScope, ShowsNothingUntilItsUserChoosesParts) {
    TfrmScope scope;
    scope.show();
    EXPECT_TRUE(visibleParts(scope).empty());
    // The range controls come with their group.
    EXPECT_FALSE(scope.radAll->isHidden());
    EXPECT_FALSE(scope.edtSelTo->isHidden());
}

// One row per progress face, with the factory and everything the face must show right after it
// returns.
struct ProgressFace {
    const char* name;
    std::function<ScopedWindow<TfrmScope>(int)> show;
    const char* caption;
    std::set<std::string> visible;
    const char* stext1;
    int barMaximum;  // -1: the bar is not shown
    // ModalResult expected right after the factory; the opening face starts at -1 rather than
    // mrNone.
    int firstResult;
};

// The opening factory ignores the count, and its barMaximum of -1 skips the bar checks.
const ProgressFace kProgressFaces[] = {
    {"download",
     [](int n) { return showDownloadProgress(nullptr, n); },
     "Data Retriving Progress",
     {"Progress1", "lblTotalBytes", "lblBytesReceived", "SText1", "SText2"},
     "bytes received",
     4096,
     mrNone},
    {"saving",
     [](int n) { return showSavingProgress(nullptr, n); },
     "Saving Progress",
     {"Progress1", "SText1", "BitBtn2"},
     "saving.....",
     4096,
     mrNone},
    {"opening",
     [](int) { return showOpenProgress(nullptr); },
     "Open Progress",
     {"SText1", "BitBtn2"},
     "0",
     -1,
     -1},
    {"graphing",
     [](int n) { return showGraphingProgress(nullptr, n); },
     "Graphing Progress",
     {"SText1", "Progress1", "BitBtn2"},
     "graphing.....",
     4096,
     mrNone},
};

TEST(TfrmScope, EachProgressFaceShowsItsOwnParts) {
    for (const ProgressFace& face : kProgressFaces) {
        SCOPED_TRACE(face.name);
        // Each factory gets 4096; for the download face this becomes both lblTotalBytes and the
        // bar maximum.
        auto scope = face.show(4096);
        ASSERT_TRUE(scope);
        EXPECT_TRUE(scope->isVisible());
        EXPECT_FALSE(scope->isModal());
        EXPECT_EQ(scope->windowTitle(), face.caption);
        EXPECT_EQ(visibleParts(*scope), face.visible);
        EXPECT_EQ(scope->SText1->text(), face.stext1);
        // SText1 must be at least as wide as its text needs, so the face's new text is never
        // clipped.
        EXPECT_GE(scope->SText1->width(), scope->SText1->sizeHint().width());
        if (face.barMaximum >= 0) {
            EXPECT_EQ(scope->Progress1->maximum(), face.barMaximum);
            EXPECT_EQ(scope->Progress1->minimum(), 0);
            EXPECT_EQ(scope->Progress1->value(), 0);
        }
        EXPECT_EQ(scope->ModalResult(), face.firstResult);
        EXPECT_FALSE(scope->cancelled());
    }
}

TEST(TfrmScope, DownloadFaceCountsBytes) {
    auto scope = showDownloadProgress(nullptr, 4096);
    EXPECT_EQ(scope->SText2->text(), "total bytes");
    EXPECT_EQ(scope->lblTotalBytes->text(), "4096");
    EXPECT_EQ(scope->lblBytesReceived->text(), "0");
    // One call sets both the label, as a decimal string, and the bar value, to the same number.
    scope->ShowBytesReceived(64);
    EXPECT_EQ(scope->lblBytesReceived->text(), "64");
    EXPECT_EQ(scope->Progress1->value(), 64);
}

// A QProgressBar whose minimum equals its maximum draws a busy indicator, so a span of 0 must
// still give min < max.
TEST(TfrmScope, AnEmptySpanShowsAnEmptyBarNotABusyOne) {
    auto scope = showSavingProgress(nullptr, 0);
    EXPECT_LT(scope->Progress1->minimum(), scope->Progress1->maximum());
    EXPECT_EQ(scope->Progress1->value(), 0);
}

// Range face

TEST(TfrmScope, RangeFaceOffersAllOfTheCount) {
    TfrmScope scope;
    // With a count of 1234, the edits read "1" and "1234" and "All" is checked.
    configureRangeFace(scope, 1234);
    scope.show();
    EXPECT_EQ(scope.windowTitle(), "Save File");
    EXPECT_EQ(visibleParts(scope), (std::set<std::string>{"GroupBox1", "BitBtn1", "BitBtn2"}));
    EXPECT_TRUE(scope.radAll->isChecked());
    EXPECT_EQ(scope.edtSelFrom->text(), "1");
    EXPECT_EQ(scope.edtSelTo->text(), "1234");
}

// How a user leaves the range face, and the result it gives.
const struct {
    // Enter gives mrOk through BitBtn1, the default button; the close box gives mrCancel like
    // Cancel and Esc.
    const char* how;
    std::function<void(TfrmScope&)> leave;
    int result;
} kRangeExits[] = {
    {"OK", [](TfrmScope& s) { QTest::mouseClick(s.BitBtn1, Qt::LeftButton); }, mrOk},
    {"Enter", [](TfrmScope& s) { QTest::keyClick(&s, Qt::Key_Return); }, mrOk},
    {"Cancel", [](TfrmScope& s) { QTest::mouseClick(s.BitBtn2, Qt::LeftButton); }, mrCancel},
    {"Esc", [](TfrmScope& s) { QTest::keyClick(&s, Qt::Key_Escape); }, mrCancel},
    {"close box", [](TfrmScope& s) { s.close(); }, mrCancel},
};

TEST(TfrmScope, RangeFaceGivesTheChosenSpan) {
    for (const auto& exit : kRangeExits) {
        SCOPED_TRACE(exit.how);
        // This must be registered before askRange, because the callback runs inside askRange's
        // modal loop.
        answerNextModal<TfrmScope>([&](TfrmScope& s) {
            EXPECT_TRUE(s.isModal());
            s.radNo->setChecked(true);
            s.edtSelFrom->setText("7");
            s.edtSelTo->setText("x9");  // not checked here: the export reads it
            exit.leave(s);
        });
        // The answer carries the radio state and the raw edit texts whichever way the user left;
        // all is false because radNo was checked.
        const RangeAnswer answer = askRange(nullptr, 50);
        EXPECT_EQ(answer.result, exit.result);
        EXPECT_FALSE(answer.all);
        EXPECT_EQ(answer.from, "7");
        EXPECT_EQ(answer.to, "x9");
    }
}

TEST(TfrmScope, RangeFaceWithAllCheckedSaysAllWhateverTheEditsHold) {
    answerNextModal<TfrmScope>([](TfrmScope& s) {
        s.edtSelFrom->setText("3");
        s.edtSelTo->setText("oops");
        s.BitBtn1->click();
    });
    const RangeAnswer answer = askRange(nullptr, 10);
    EXPECT_EQ(answer.result, mrOk);
    EXPECT_TRUE(answer.all);
}

// The second ask uses count 20 and must see "All", "1" and "20", not the "5" and radNo left by the
// first.
TEST(TfrmScope, EveryUseStartsFresh) {
    answerNextModal<TfrmScope>([](TfrmScope& s) {
        s.radNo->setChecked(true);
        s.edtSelFrom->setText("5");
        s.BitBtn1->click();
    });
    askRange(nullptr, 10);
    answerNextModal<TfrmScope>([](TfrmScope& s) {
        EXPECT_TRUE(s.radAll->isChecked());
        EXPECT_EQ(s.edtSelFrom->text(), "1");
        EXPECT_EQ(s.edtSelTo->text(), "20");
        s.BitBtn2->click();
    });
    askRange(nullptr, 20);
}

// Resetting the owner inside the modal deletes the dialog, yet askRange still returns, with
// mrCancel.
TEST(TfrmScope, RangeFaceFreedWithItsOwnerChoosesNothing) {
    auto owner = std::make_unique<QWidget>();
    answerNextModal<TfrmScope>([&](TfrmScope&) { owner.reset(); });  // frees the dialog with it
    EXPECT_EQ(askRange(owner.get(), 10).result, mrCancel);
}

// Cancel protocol of the progress faces

// A loop over `lines` steps like the exports': one step, then messages, then the check. It holds the
// window through a guarded pointer, as every such loop must. The clock moves 5 ms a step, so
// messages go through every third step.
struct Loop {
    qint64 clock = 0;
    int done = 0;
    // done is never reset, so running one Loop twice adds to the earlier count.
    int run(const QPointer<TfrmScope>& scope, int lines, const std::function<void(int)>& afterStep = {}) {
        MessagePump pump([this] { return clock; });
        for (int line = 1; line <= lines; ++line) {
            // done counts steps that were begun, including the one in which a cancel is seen.
            ++done;  // the line is written
            if (afterStep) afterStep(line);
            // At 5 ms a step the clock reads 15 after step 3 and 30 after step 6, the points where
            // messages pass.
            clock += 5;
            pump.letThrough();
            // The QPointer is checked first because it turns null when the window is freed, so the
            // loop never calls into a freed window.
            if (scope && scope->cancelled()) break;
        }
        return done;
    }
};

TEST(TfrmScope, CancelIsSeenWhenMessagesGoThroughAndTheWindowStaysUp) {
    auto scope = showSavingProgress(nullptr, 100);
    QPointer<QPushButton> cancel = scope->BitBtn2;
    Loop loop;
    // The click arrives as a message while line 4 is written; it is handed over after line 6.
    loop.run(scope.pointer(), 100, [&](int line) {
        if (line == 4)
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(loop.done, 6);
    EXPECT_EQ(scope->ModalResult(), mrCancel);
    // Cancel only sets a flag and the result; it does not hide the window.
    EXPECT_TRUE(scope->isVisible());
}

TEST(TfrmScope, EscCancelsWhereTheCancelButtonIsShown) {
    const struct {
        const char* face;
        std::function<ScopedWindow<TfrmScope>()> show;
        bool cancels;
    } cases[] = {
        {"saving", [] { return showSavingProgress(nullptr, 10); }, true},
        {"opening", [] { return showOpenProgress(nullptr); }, true},
        {"graphing", [] { return showGraphingProgress(nullptr, 10); }, true},
        {"download", [] { return showDownloadProgress(nullptr, 10); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        auto scope = c.show();
        // The download face does not show BitBtn2, so Esc there leaves cancelled() false.
        QTest::keyClick(scope.get(), Qt::Key_Escape);
        EXPECT_EQ(scope->cancelled(), c.cancels);
        EXPECT_TRUE(scope->isVisible());
    }
}

TEST(TfrmScope, CloseBoxOnlyHidesAProgressWindow) {
    auto scope = showSavingProgress(nullptr, 20);
    Loop loop;
    // The close is queued at step 2 and delivered at step 3; it hides the window without
    // cancelling, so all 20 steps run.
    loop.run(scope.pointer(), 20, [&](int line) {
        if (line == 2) QMetaObject::invokeMethod(scope.get(), &QWidget::close, Qt::QueuedConnection);
    });
    EXPECT_EQ(loop.done, 20);  // ran to its end
    ASSERT_TRUE(scope);
    EXPECT_FALSE(scope->isVisible());
    EXPECT_FALSE(scope->cancelled());
}

TEST(TfrmScope, WindowFreedUnderARunningLoopIsNoLongerNamed) {
    auto owner = std::make_unique<QWidget>();
    auto scope = showGraphingProgress(owner.get(), 30);
    Loop loop;
    loop.run(scope.pointer(), 30, [&](int line) {
        // From step 4 on, scope is null, so this guard keeps the callback away from the freed
        // window.
        if (scope) scope->Progress1->setValue(line);
        // The reset is queued during step 3 and runs at that step's pass, freeing the owner and
        // the child window with it.
        if (line == 3)
            QMetaObject::invokeMethod(
                qApp, [&owner] { owner.reset(); }, Qt::QueuedConnection);
    });
    EXPECT_FALSE(scope);  // freed with its owner after the third step
    EXPECT_EQ(loop.done, 30);
    // Resetting a ScopedWindow whose window is already gone must do nothing.
    scope.reset();  // nothing left to free
}

TEST(TfrmScope, ScopedWindowFreesItsWindowWhenTheUseEnds) {
    QPointer<TfrmScope> seen;
    {
        auto scope = showOpenProgress(nullptr);
        seen = scope.get();
        // A seven-digit count widens SText1 to fit, as the next check shows.
        scope->ShowLinesRead(1234567);
        EXPECT_EQ(scope->SText1->text(), "1234567");
        EXPECT_GE(scope->SText1->width(), scope->SText1->sizeHint().width());
    }
    // Leaving the block destroys the ScopedWindow, which deletes the window and nulls the
    // QPointer.
    EXPECT_TRUE(seen.isNull());
}

// Every part a user meets carries a name for screen readers.
void expectAllNamed(QWidget& window) {
    // findChildren searches recursively, so this also covers the children of GroupBox1.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().startsWith("qt_")) continue;  // Qt's own insides (spin box edits, ...)
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
    }
}

TEST(TfrmScope, EveryPartHasAnAccessibleName) {
    TfrmScope scope;
    expectAllNamed(scope);
    QAccessibleInterface* from = QAccessible::queryAccessibleInterface(scope.edtSelFrom);
    // The expected name is the label text without the "&" mnemonic marker.
    EXPECT_EQ(from->text(QAccessible::Name), "from");
}

}  // namespace

/*
 * Tests for the TfrmOpenSave choice window: its fixed layout, the caption and button texts that
 * configureSaveChoice and configureOpenChoice give it, and the result each way of leaving it
 * returns. The asking tests run the real modal through askOpenChoice and askSaveChoice. Before
 * each call, answerNextModal hands the next TfrmOpenSave to a handler that leaves it, so the ask
 * returns and its result can be compared.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "AnswerModal.h"
#include "app/UOpenSave.h"

using namespace qm764::app;
using qm764::app::testing::answerNextModal;

namespace {

TEST(TfrmOpenSave, LayoutIsThreeButtonsInAColumn) {
    TfrmOpenSave choice;
    // Exact pixel sizes and places: moving or resizing the window or any of its three buttons
    // fails here.
    EXPECT_EQ(choice.size(), QSize(319, 150));
    EXPECT_TRUE(choice.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(choice.font().pixelSize(), 11);
    EXPECT_EQ(choice.btnOpenSets->geometry(), QRect(24, 16, 273, 33));
    EXPECT_EQ(choice.btnOpenSingleSet->geometry(), QRect(24, 64, 273, 33));
    EXPECT_EQ(choice.Button1->geometry(), QRect(24, 114, 273, 33));
    EXPECT_EQ(choice.Button1->text(), "Cancel");
    // Every button lies whole inside the window.
    for (QPushButton* b : {choice.btnOpenSets, choice.btnOpenSingleSet, choice.Button1})
        EXPECT_TRUE(choice.rect().contains(b->geometry()));
}

TEST(TfrmOpenSave, EachUseSaysWhatItOffers) {
    // Each row configures a fresh window and gives the caption and both button texts it must show,
    // compared character for character. The decimal separator passed to configureOpenChoice
    // decides whether the single-file button offers CSV: with "," it lists TXT and GHF only, with
    // "." it adds CSV.
    const struct {
        const char* use;
        std::function<void(TfrmOpenSave&)> configure;
        const char* caption;
        const char* sets;
        const char* single;
    } uses[] = {
        {"save", [](TfrmOpenSave& c) { configureSaveChoice(c); }, "Save File",
         "Save all data sets to a data set collection file(*.set)",
         "Save single selected  data set to a  file"},
        {"open, decimal comma", [](TfrmOpenSave& c) { configureOpenChoice(c, ","); }, "Open File",
         "Open a data set collection file(*.rec)", "Open single data flle(*.TXT,*.GHF)"},
        {"open, decimal point", [](TfrmOpenSave& c) { configureOpenChoice(c, "."); }, "Open File",
         "Open a data set collection file(*.rec)", "Open single data file(*.TXT,*.CSV,*.GHF)"},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.use);
        TfrmOpenSave choice;
        u.configure(choice);
        EXPECT_EQ(choice.windowTitle(), u.caption);
        EXPECT_EQ(choice.btnOpenSets->text(), u.sets);
        EXPECT_EQ(choice.btnOpenSingleSet->text(), u.single);
        // Screen readers read the words the button shows now.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(choice.btnOpenSingleSet)->text(QAccessible::Name),
                  u.single);
    }
}

// Two buttons have results of their own: collection gives mrOk and single gives mrNo. Cancel, the
// close box and Esc all give mrCancel. Each way out is tried on both the open and the save
// question.
TEST(TfrmOpenSave, EveryWayOutGivesItsResult) {
    const struct {
        const char* how;
        std::function<void(TfrmOpenSave&)> leave;
        int result;
    } exits[] = {
        {"collection", [](TfrmOpenSave& c) { QTest::mouseClick(c.btnOpenSets, Qt::LeftButton); }, mrOk},
        {"single", [](TfrmOpenSave& c) { QTest::mouseClick(c.btnOpenSingleSet, Qt::LeftButton); }, mrNo},
        {"Cancel", [](TfrmOpenSave& c) { QTest::mouseClick(c.Button1, Qt::LeftButton); }, mrCancel},
        {"close box", [](TfrmOpenSave& c) { c.close(); }, mrCancel},
        {"Esc", [](TfrmOpenSave& c) { QTest::keyClick(&c, Qt::Key_Escape); }, mrCancel},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.how);
        answerNextModal<TfrmOpenSave>([&](TfrmOpenSave& c) {
            // The caption shows that the ask under test put up this window, and not some other
            // TfrmOpenSave.
            EXPECT_EQ(c.windowTitle(), "Open File");
            e.leave(c);
        });
        EXPECT_EQ(askOpenChoice(nullptr, "."), e.result);
        answerNextModal<TfrmOpenSave>([&](TfrmOpenSave& c) {
            EXPECT_EQ(c.windowTitle(), "Save File");
            e.leave(c);
        });
        EXPECT_EQ(askSaveChoice(nullptr), e.result);
    }
}

TEST(TfrmOpenSave, ChoiceFreedWithItsOwnerChoosesNothing) {
    auto owner = std::make_unique<QWidget>();
    // The owner is deleted from inside the modal run; askSaveChoice must still return, and it
    // returns mrCancel.
    answerNextModal<TfrmOpenSave>([&](TfrmOpenSave&) { owner.reset(); });
    EXPECT_EQ(askSaveChoice(owner.get()), mrCancel);
}

}  // namespace

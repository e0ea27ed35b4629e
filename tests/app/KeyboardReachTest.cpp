// Keyboard only: Tab and Shift+Tab take the focus into a list and out of it again, on to the window's
// buttons; arrow keys move within the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "MainFixture.h"
#include "app/ULEQ.h"
#include "app/graph/UDelAnno.h"
#include "app/graph/UGraph.h"

using namespace qm764::app::testing;

namespace {

using KeyboardReach = MainFixture;

// How many presses of the key it takes the focus to leave the list; none when it stays.
std::optional<int> pressesToLeave(QAbstractItemView& list, Qt::KeyboardModifiers modifiers) {
    QWidget* window = list.window();
    list.setFocus();
    for (int i = 1; i <= 100; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab, modifiers);
        if (window->focusWidget() != &list) return i;
    }
    return std::nullopt;
}

TEST_F(KeyboardReach, TabLeavesEveryListForTheWindowsOtherControls) {
    auto main = shownMain();
    auto* graph = new TfrmGraph(*main);
    graph->setWindowTitle("DataLogger");
    graph->Grid2->setRowCount(3);
    main->LEQ1Click();
    ASSERT_TRUE(main->LEQWindow);
    TfrmDelAnno erase;
    erase.setRows({{5, "1", "13/12/2026 14:03:00", "X"}, {6, "2", "13/12/2026 14:03:05", "Door"}});
    erase.show();

    const std::pair<const char*, QAbstractItemView*> cases[] = {
        {"data sets of a graph window", graph->Grid2},
        {"LEQ table", main->LEQWindow->LEQGrid},
        {"annotation list", erase.StringGrid1},
    };
    for (const auto& [what, list] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(pressesToLeave(*list, Qt::NoModifier), 1);
        EXPECT_EQ(pressesToLeave(*list, Qt::ShiftModifier), 1);
    }
}

}  // namespace

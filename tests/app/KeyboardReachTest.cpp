// Keyboard only: Tab and Shift+Tab take the focus into a list and out of it again, on to the window's
// buttons; arrow keys move within the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "InView.h"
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

// Each widget Tab visits from the start, once round (at most 40 presses), and whether it showed whole
// when it took the focus.
std::vector<std::pair<QWidget*, bool>> tabRound(QWidget* start) {
    std::vector<std::pair<QWidget*, bool>> visited;
    start->setFocus();
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(start->window()->focusWidget(), Qt::Key_Tab);
        QWidget* focus = start->window()->focusWidget();
        if (!focus || focus == start ||
            std::any_of(visited.begin(), visited.end(), [&](const auto& v) { return v.first == focus; }))
            break;
        visited.emplace_back(focus, shownWhole(focus));
    }
    return visited;
}

// Save and Graph can be reached with Tab, and the window scrolls them into view where the client area is
// too small for the whole window.
TEST_F(KeyboardReach, TabBringsEveryButtonOfTheLeqWindowIntoView) {
    for (const QSize mainSize : {QSize(1280, 781), QSize(700, 450)}) {
        SCOPED_TRACE(mainSize.height());
        auto main = shownMain();
        main->resize(mainSize);
        main->LEQ1Click();
        ASSERT_TRUE(main->LEQWindow);
        TfrmLEQ& leq = *main->LEQWindow;
        const auto visited = tabRound(leq.cmbTimeSelect);
        QStringList names;
        for (const auto& [w, whole] : visited) names << w->objectName();
        for (QPushButton* button : {leq.btnLEQ, leq.Button1, leq.Button2, leq.Button3}) {
            const auto found = std::find_if(visited.begin(), visited.end(),
                                            [&](const auto& v) { return v.first == button; });
            ASSERT_NE(found, visited.end())
                << button->text().toStdString() << " not in " << names.join(' ').toStdString();
            EXPECT_TRUE(found->second) << button->text().toStdString() << " out of view";
        }
    }
}

}  // namespace

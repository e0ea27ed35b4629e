// Every control a user can click speaks a name to screen readers and desktop automation: what
// AT-SPI reads is the accessible interface's name, so that is what is checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "MainFixture.h"
#include "app/ClickLabel.h"
#include "app/UPanel.h"
#include "app/graph/UGraph.h"

using namespace qm764::app::testing;

namespace {

QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// The clickable controls below root that a screen reader could not name. Qt's own helpers (the tool
// bar's overflow arrow, named qt_..., and a table's select-all corner, hidden in our grids) are Qt's.
QStringList unnamedControls(QWidget* root) {
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->objectName().startsWith("qt_") || w->inherits("QTableCornerButton")) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<TClickLabel*>(w)) continue;
        if (spokenName(w).trimmed().isEmpty())
            unnamed << QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return unnamed;
}

QStringList unnamedMenuCommands(QMenuBar* bar) {
    QStringList unnamed;
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->text().remove('&').trimmed().isEmpty()) unnamed << a->objectName();
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->text().remove('&').trimmed().isEmpty()) unnamed << a->objectName();
    return unnamed;
}

using AccessibleNames = MainFixture;

TEST_F(AccessibleNames, EveryClickableControlOfMainWindowPanelAndGraphHasOne) {
    auto main = shownMain();
    ASSERT_TRUE(main->State.PanelWindow);
    auto* graph = new TfrmGraph(*main);
    graph->setWindowTitle("Graph");

    struct Case {
        const char* window;
        QWidget* root;
        int atLeast;  // so a walk that finds nothing does not pass
    };
    const Case cases[] = {
        {"main window tool bar", main->Panel1, 8},
        {"control panel", main->State.PanelWindow, 6},
        {"graph window", graph, 10},
        {"whole main window", main.get(), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        int controls = 0;
        for (QWidget* w : c.root->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<TClickLabel*>(w)) ++controls;
        EXPECT_GE(controls, c.atLeast);
        EXPECT_EQ(unnamedControls(c.root).join(", ").toStdString(), "");
    }
    EXPECT_EQ(unnamedMenuCommands(main->menuBar()).join(", ").toStdString(), "");
}

// The tool buttons say what their tooltips say, so a reader and a sighted user hear the same command.
TEST_F(AccessibleNames, IconButtonsSpeakTheirHint) {
    auto main = shownMain();
    auto* graph = new TfrmGraph(*main);
    for (QToolButton* b : {main->SpeedButton1, main->btnRun, main->SpeedButton8})
        EXPECT_EQ(spokenName(b), b->toolTip());
    EXPECT_EQ(spokenName(graph->ToolBar1->widgetForAction(graph->ToolButton5)), "Draw A Cross On Graph");
    EXPECT_EQ(spokenName(main->State.PanelWindow->btnAC), "Frequency Weighting select button");
}

}  // namespace

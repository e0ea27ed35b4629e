// Every control a user can click speaks a name to screen readers and desktop automation: what
// AT-SPI reads is the accessible interface's name, so that is what is checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "MainFixture.h"
#include "app/KeyArea.h"
#include "app/UAbout.h"
#include "app/UDateTime.h"
#include "app/ULEQ.h"
#include "app/UList.h"
#include "app/UOpenSave.h"
#include "app/UPanel.h"
#include "app/UScope.h"
#include "app/USetupRealTime.h"
#include "app/graph/UAnnoEdit.h"
#include "app/graph/UDelAnno.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"

using namespace qm764::app::testing;

namespace {

QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// What a user clicks, types into or picks from, and whatever else can take the focus: a screen
// reader speaks the name of what has it.
bool isControl(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<Tslider2*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
           w->focusPolicy() != Qt::NoFocus;
}

// The controls below root that a screen reader could not name. Qt's own helpers, named qt_..., and a
// table's select-all corner, hidden in our grids, are Qt's; but a tool bar's overflow arrow, which a
// narrow window shows, is a button the user presses.
QStringList unnamedControls(QWidget* root) {
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if ((w->objectName().startsWith("qt_") && w->objectName() != "qt_toolbar_ext_button") ||
            w->inherits("QTableCornerButton"))
            continue;
        // A view's headers are parts of a control, named by it. A combo box's edit field and the list it
        // pops up are not: each takes the focus itself, and AT-SPI names the combo box by its text.
        if (w->inherits("QHeaderView")) continue;
        // Hidden by design and never shown; AT-SPI still lists it, so it takes no focus either.
        if (w->isHidden() && w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w)) continue;
        if (!isControl(w)) continue;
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
            if (isControl(w)) ++controls;
        EXPECT_GE(controls, c.atLeast);
        EXPECT_EQ(unnamedControls(c.root).join(", ").toStdString(), "");
    }
    EXPECT_EQ(unnamedMenuCommands(main->menuBar()).join(", ").toStdString(), "");
}

TEST_F(AccessibleNames, EveryControlOfTheTableLeqAndSmallWindowsHasOne) {
    auto main = shownMain();
    main->LEQ1Click();
    ASSERT_TRUE(main->LEQWindow);
    auto* list = new TfrmList(*main);
    TfrmSetupRealTime setup;
    TfrmAnnoEdit annoEdit;
    TfrmDelAnno delAnno;
    const std::pair<const char*, QWidget*> cases[] = {
        {"LEQ window", main->LEQWindow}, {"table window", list},        {"real-time set-up", &setup},
        {"annotation text", &annoEdit},  {"annotation list", &delAnno},
    };
    for (const auto& [window, root] : cases) {
        SCOPED_TRACE(window);
        EXPECT_FALSE(root->findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(unnamedControls(root).join(", ").toStdString(), "");
    }
    delete list;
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

// The text Qt draws for a caption in which & marks the Alt key: the marker goes, && stands for one &.
QString shownText(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// A lone & before a blank, a sign or the end marks no key a user could press: it is a literal & that
// Qt would eat ("Change Date _Time").
bool strayAmpersand(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (i + 1 >= caption.size() || !caption[i + 1].isLetterOrNumber()) return true;
    }
    return false;
}

// What a screen reader hears for a menu's command.
QString spokenMenuItem(QMenu* menu, QAction* action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; face && i < face->childCount(); ++i)
        if (QAccessibleInterface* item = face->child(i); item && item->object() == action)
            return item->text(QAccessible::Name);
    return QString();
}

// Every caption Qt reads for an Alt key: commands, buttons, group titles, labels that lead to a field.
QStringList captionsWithStrayAmpersands(QWidget* root) {
    QStringList stray;
    auto check = [&stray](const QObject* o, const QString& caption) {
        if (strayAmpersand(caption)) stray << QString("%1: %2").arg(o->objectName(), caption);
    };
    for (QAction* a : root->findChildren<QAction*>()) check(a, a->text());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) check(b, b->text());
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) check(g, g->title());
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->buddy()) check(l, l->text());
    return stray;
}

// A caption with a literal & is written && so that Qt shows it and a screen reader speaks it with one
// &; a window title is shown as it stands, so one with an & lists under Window with its &.
TEST_F(AccessibleNames, AnAmpersandInACaptionIsShownAndSpokenAsItStands) {
    auto main = shownMain();
    auto* graph = new TfrmGraph(*main);
    graph->setWindowTitle("/data/Noise & Vibration.ghf");
    emit main->Window1->aboutToShow();
    QAction* listed = nullptr;
    for (QAction* a : main->Window1->actions())
        if (a->text().contains("Noise")) listed = a;
    ASSERT_TRUE(listed);

    const struct {
        const char* where;
        QMenu* menu;
        QAction* action;
        QString shown;
    } cases[] = {
        {"data-set list's popup", graph->PopupMenu1, graph->ChangeDateTime1, "Change Date & Time"},
        // The newest window comes last under its number.
        {"Window menu", main->Window1, listed,
         QString("%1 /data/Noise & Vibration.ghf").arg(main->ClientArea->subWindowList().size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(shownText(c.action->text()).toStdString(), c.shown.toStdString());
        EXPECT_EQ(spokenMenuItem(c.menu, c.action).toStdString(), c.shown.toStdString());
    }
}

TEST_F(AccessibleNames, NoCaptionOfAnyWindowHoldsALoneAmpersandQtWouldEat) {
    auto main = shownMain();
    new TfrmGraph(*main);
    main->LEQ1Click();
    main->Setup1Click();
    auto* list = new TfrmList(*main);
    TfrmSetupRealTime setup;
    TfrmAnnoEdit annoEdit;
    TfrmDelAnno delAnno;
    TfrmScope scope;
    TfrmOpenSave openSave;
    TfrmDateTime dateTime;
    TfrmAbout about(main.get());
    const std::pair<const char*, QWidget*> cases[] = {
        {"main window and its children", main.get()},
        {"real-time set-up", &setup},
        {"annotation text", &annoEdit},
        {"annotation list", &delAnno},
        {"range and progress", &scope},
        {"open or save choice", &openSave},
        {"date and time", &dateTime},
        {"about", &about},
    };
    for (const auto& [window, root] : cases) {
        SCOPED_TRACE(window);
        EXPECT_EQ(captionsWithStrayAmpersands(root).join(", ").toStdString(), "");
    }
    delete list;
}

}  // namespace

// The first start on a real X server with a window manager, which maximises the main window only after
// it has been shown: the Real-Time Graph is laid out for the size the window ends up with, every field
// in view. The program wraps itself in xvfb-run on a 1280 x 800 screen and starts openbox there.
// Exits with 77 (ctest: skipped) when xvfb-run or openbox is missing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include "UnderWindowManager.h"
#include "app/NoLink.h"
#include "app/Startup.h"
#include "app/graph/UGraph.h"

namespace {

constexpr const char* kInside = "QM764_LAYOUT_TEST_INSIDE_XVFB";

TEST(LayoutUnderWindowManager, RealTimeGraphFillsTheMaximisedMainWindowWithEveryFieldInView) {
    QTemporaryDir dir;
    qm764::app::UnavailableLink link;
    const auto main = qm764::app::startMainWindow(qm764::testing::startEnvironment(dir, link));
    // Maximised: as wide as the screen's available area, once the window manager has done its part.
    const QRect screen = main->screen()->availableGeometry();
    ASSERT_TRUE(qm764::testing::waitUntil([&] { return main->width() == screen.width(); }, 10000))
        << "the main window stayed " << main->width() << " wide on a screen of " << screen.width();
    // What arrives from the window manager and what the window does about it.
    qm764::testing::waitUntil([] { return false; }, 500);

    QMdiSubWindow* graph = main->frameOf(main->State.RealTimeGraph);
    QMdiSubWindow* panel = main->frameOf(main->State.PanelWindow);
    ASSERT_TRUE(graph && panel);
    const QRect expected(panel->width(), 0, main->width() - panel->width() - 5,
                         main->height() - main->Panel1->height() - main->StatusBar1->height() - 40);
    EXPECT_EQ(graph->geometry(), expected);
    EXPECT_TRUE(main->ClientArea->viewport()->rect().contains(graph->geometry()));

    // Every field the window shows lies wholly in view, none cut off by the frame's right edge.
    int fields = 0;
    for (QWidget* field : main->State.RealTimeGraph->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field)) continue;
        if (!field->isVisibleTo(graph) || qobject_cast<QComboBox*>(field->parentWidget())) continue;
        ++fields;
        EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect())
            << field->objectName().toStdString() << " (" << field->accessibleName().toStdString()
            << ") is cut off";
    }
    EXPECT_GT(fields, 0);
}

}  // namespace

int main(int argc, char** argv) {
    return qm764::testing::runUnderWindowManager(argc, argv, kInside, "1280x800x24");
}

// Where the child windows go once a window manager has maximised the main window: the windows that the
// files on the command line open, Window > Cascade and Tile, and the LEQ window. Each chart stays
// readable and every field and button within reach, scrolling where the client area is too small.
// ctest runs the program once on a 1280 x 900 and once on a 1024 x 600 screen (--screen=WxHxD); it
// wraps itself in xvfb-run, starts openbox there and exits with 77 (skipped) when either is missing.
// For a look by eye: QM764_ARRANGEMENT_PICTURES=FOLDER keeps a picture of the screen after each step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "InView.h"
#include "UnderWindowManager.h"
#include "app/ChildPlacement.h"
#include "app/NoLink.h"
#include "app/Startup.h"
#include "app/ULEQ.h"
#include "app/UList.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/UGraph.h"
#include "platform/chart/PESGraph.h"

namespace {

constexpr const char* kInside = "QM764_ARRANGEMENT_TEST_INSIDE_XVFB";
constexpr QSize kGraphClientSize{986, 568};
constexpr QSize kLeqClientSize{982, 580};

using qm764::app::testing::withinReach;
using qm764::testing::waitUntil;

std::string text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A collection of one data set of three samples, as the meter's memory holds it.
QByteArray collection() {
    QByteArray b(256, '\0');
    for (int v : {0xA5, 0x5A, 0x00, 0x26, 0x12, 0x13, 0x10, 0x00, 0x00, 0x00, 1, 0, 0, 3, 0x02, 0x00})
        b.append(char(v));
    for (int tenths : {600, 610, 620}) b.append(char(tenths >> 8)).append(char(tenths & 0xFF));
    b.append(char(0x5A)).append(char(0xA5));
    const int end = int(b.size()) - 1;
    b[0] = 0x04, b[31] = 0x05, b[10] = 1;
    b[11] = char(end >> 16), b[12] = char(end >> 8), b[13] = char(end);
    return b;
}

class Arrangement : public ::testing::Test {
protected:
    QTemporaryDir dir;
    qm764::app::UnavailableLink link;
    std::unique_ptr<TfrmMain> main;
    int step = 0;

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }

    // The program's start as main() makes it, with a collection, a chart file and a table named on
    // its command line; returns once the window manager has maximised the main window.
    void startWithFiles() {
        QDir().mkpath(dir.filePath("data"));
        PESGraph chart;
        qm764::app::InitChart(chart, 1, 3, 46369.5, 46369.6, 30, 130, dir.filePath("data"));
        const QString chartFile = dir.filePath("night.ghf");
        qm764::app::StoreChartFile(chart, chartFile);
        QByteArray lines;
        for (int s = 0; s < 20; ++s)
            lines += QString("05/03/2009\t14:03:%1\t%2\r\n").arg(s, 2, 10, QChar('0')).arg(50 + s).toLatin1();
        const QStringList files = {write("sets.rec", collection()), chartFile, write("street.txt", lines)};

        main = qm764::app::startMainWindow(qm764::testing::startEnvironment(dir, link));
        for (const QString& file : files) main->OpenFile(file);
        const QRect screen = main->screen()->availableGeometry();
        ASSERT_TRUE(waitUntil([&] { return main->width() == screen.width(); }, 10000))
            << "the main window stayed " << main->width() << " wide on a screen of " << screen.width();
        settle();
    }

    // What arrives from the window manager and what the windows do about it.
    void settle() {
        waitUntil([] { return false; }, 500);
        if (const QString folder = qEnvironmentVariable("QM764_ARRANGEMENT_PICTURES"); !folder.isEmpty()) {
            const QString name = QString("%1-%2-%3.png")
                                     .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                     .arg(main->screen()->size().height())
                                     .arg(++step);
            main->screen()->grabWindow(0).save(QDir(folder).filePath(name));
        }
    }

    QRect area() const { return main->ClientArea->viewport()->rect(); }

    // The chart's readable height on this screen: 250 pixels on a tall screen, 150 on a short one.
    int readableChartHeight() const { return main->screen()->size().height() >= 900 ? 250 : 150; }

    std::vector<TfrmGraph*> graphs() const {
        std::vector<TfrmGraph*> found;
        for (QMdiSubWindow* frame : main->ClientArea->subWindowList())
            if (auto* g = qobject_cast<TfrmGraph*>(frame->widget()); g && frame->isVisible())
                found.push_back(g);
        return found;
    }

    void expectReadableCharts(const char* after) {
        ASSERT_EQ(graphs().size(), 3u);  // the Real-Time Graph, the DataLogger and the chart file
        for (TfrmGraph* graph : graphs()) {
            QMdiSubWindow* frame = main->frameOf(graph);
            SCOPED_TRACE(graph->windowTitle().toStdString() + " at " + text(frame->geometry()) + " after " +
                         after);
            EXPECT_GE(graph->PESGraph1->height(), readableChartHeight());
            EXPECT_TRUE(area().contains(frame->geometry())) << "area " << text(area());
            for (auto* field : graph->findChildren<QLineEdit*>()) {
                if (!field->isVisibleTo(graph) || !field->accessibleName().size()) continue;
                EXPECT_TRUE(withinReach(field)) << field->accessibleName().toStdString() << " is cut off";
            }
        }
    }
};

TEST_F(Arrangement, WindowsOpenedAtStartAreLaidOutForTheMaximisedMainWindow) {
    ASSERT_NO_FATAL_FAILURE(startWithFiles());
    const TfrmGraph* logger = main->State.DataLoggerGraph;
    ASSERT_TRUE(logger);
    const QMdiSubWindow* frame = main->frameOf(const_cast<TfrmGraph*>(logger));
    const int client = main->height() - main->menuBar()->height();
    EXPECT_EQ(frame->width(), area().width());
    EXPECT_EQ(frame->geometry(), qm764::app::fitInside(area(), QRect(0, 0, main->width(), client - 60)));

    for (QMdiSubWindow* child : main->ClientArea->subWindowList()) {
        SCOPED_TRACE(child->windowTitle().toStdString() + " at " + text(child->geometry()));
        EXPECT_TRUE(area().contains(child->geometry())) << "area " << text(area());
        if (child->windowTitle().endsWith("night.ghf")) {
            EXPECT_EQ(child->geometry(),
                      qm764::app::fitInside(area(), QRect(0, 0, main->width(), client - 40)));
        }
        if (qobject_cast<TfrmList*>(child->widget())) {
            EXPECT_EQ(child->size(), QSize(405, 460).boundedTo(area().size()));
        }
    }
}

TEST_F(Arrangement, CascadeGivesGraphWindowsTheirSizeAsFarAsTheAreaHoldsAndKeepsEveryChartReadable) {
    ASSERT_NO_FATAL_FAILURE(startWithFiles());
    main->Cascade1->trigger();
    settle();
    for (TfrmGraph* graph : graphs()) {
        const QRect frame = main->frameOf(graph)->geometry();
        SCOPED_TRACE(graph->windowTitle().toStdString() + " at " + text(frame));
        // Its own size, or cut where the area ends.
        EXPECT_TRUE(graph->width() == kGraphClientSize.width() || frame.right() == area().right());
        EXPECT_TRUE(graph->height() == kGraphClientSize.height() || frame.bottom() == area().bottom());
    }
    expectReadableCharts("Cascade");
}

TEST_F(Arrangement, TileKeepsEveryChartReadableAndEveryFieldWithinReach) {
    ASSERT_NO_FATAL_FAILURE(startWithFiles());
    main->Tile1->trigger();
    settle();
    expectReadableCharts("Tile");
}

TEST_F(Arrangement, LeqWindowOpensCentredInsideTheAreaWithSaveAndGraphWithinReach) {
    ASSERT_NO_FATAL_FAILURE(startWithFiles());
    main->LEQ1->trigger();
    settle();
    ASSERT_TRUE(main->LEQWindow);
    QMdiSubWindow* frame = main->LEQWindow->frameWindow();
    SCOPED_TRACE("LEQ at " + text(frame->geometry()) + " in " + text(area()));
    EXPECT_TRUE(area().contains(frame->geometry()));
    EXPECT_LE(std::abs(frame->geometry().center().x() - area().center().x()), 1);
    EXPECT_LE(std::abs(frame->geometry().center().y() - area().center().y()), 1);
    if (area().height() > kLeqClientSize.height() + 40) {
        EXPECT_EQ(main->LEQWindow->size(), kLeqClientSize);
    }
    // Tab goes on to Save and Graph, and each shows whole when it has the focus.
    TfrmLEQ& leq = *main->LEQWindow;
    leq.cmbTimeSelect->setFocus();
    std::vector<QPushButton*> reached;
    for (int i = 0; i < 20 && reached.size() < 2; ++i) {
        QTest::keyClick(leq.window()->focusWidget(), Qt::Key_Tab);
        for (QPushButton* button : {leq.Button2, leq.Button3})
            if (button->hasFocus()) {
                reached.push_back(button);
                EXPECT_TRUE(qm764::app::testing::shownWhole(button)) << button->text().toStdString();
            }
    }
    EXPECT_EQ(reached.size(), 2u);
}

}  // namespace

int main(int argc, char** argv) {
    return qm764::testing::runUnderWindowManager(argc, argv, kInside, "1280x900x24");
}

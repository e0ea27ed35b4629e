// Graph windows on a real X server with a window manager, sized as users and window managers size
// them: the cursor slider's thumbs stand under their cursor lines, and its track spans the data
// across the plot area, after every change of size. Registered once for each screen it is judged on.
// Exits with 77 (ctest: skipped) when xvfb-run or openbox is missing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "AnswerModal.h"
#include "UnderWindowManager.h"
#include "app/Startup.h"
#include "app/USetupRealTime.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/ChartPlot.h"
#include "platform/chart/PESGraph.h"

namespace {

using qm764::testing::waitUntil;

constexpr const char* kInside = "QM764_GRAPH_GEOMETRY_TEST_INSIDE_XVFB";
constexpr double kNoon = 46369.5;  // 13 December 2026, 12:00:00
constexpr double kSecond = 1.0 / 86400.0;

// Lets the window manager's answers and what the windows make of them through.
void settle() {
    waitUntil([] { return false; }, 300);
}

// A chart pixel column for a time, and the time under a pixel column.
int pixelOf(const PESGraph& chart, double time) {
    int x = 0, y = 0;
    double level = 50.0;
    chart.convertPoint(1, x, y, time, level);
    return x;
}
double timeAt(const PESGraph& chart, int x) {
    int y = chart.PropPlotRect().center().y();
    double time = 0.0, level = 0.0;
    chart.convertPoint(0, x, y, time, level);
    return time;
}

// The slider's left edge in chart pixels, and where a thumb's tip stands.
int sliderLeft(TfrmGraph& w) {
    return w.Slider1->mapTo(&w, QPoint()).x() - w.PESGraph1->mapTo(&w, QPoint()).x();
}
int tipOf(TfrmGraph& w, const TThumbRect& thumb) {
    return sliderLeft(w) + (thumb.Left + thumb.Right) / 2;
}

void expectThumbsUnderTheirLines(TfrmGraph& w, const std::string& step) {
    SCOPED_TRACE(step);
    const PESGraph& chart = *w.PESGraph1;
    const int n = chart.Points();
    ASSERT_GE(n, 2);
    ASSERT_EQ(w.Slider1->Maximum(), n - 1);
    // The thumbs' rectangles are where they were last drawn, and a slider is drawn only where it shows:
    // a window smaller than its page is scrolled to it first, as the user scrolls to see or use it.
    auto* page = w.findChild<QScrollArea*>();
    ASSERT_TRUE(page);
    page->ensureWidgetVisible(w.Slider1, 0, 0);
    w.Slider1->repaint();
    const QRect plot = chart.PropPlotRect();
    // The track: a thumb's tip travels from the first point's time to the last's, inside the plot area.
    const int first = sliderLeft(w) + w.Slider1->ThumbHeight() / 2;
    const int last = first + w.Slider1->width() - w.Slider1->ThumbHeight();
    EXPECT_NEAR(first, pixelOf(chart, chart.XDataII(0, 0)), 1)
        << "plot " << plot.left() << " to " << plot.right();
    EXPECT_NEAR(last, pixelOf(chart, chart.XDataII(0, n - 1)), 1)
        << "plot " << plot.left() << " to " << plot.right();
    EXPECT_GE(first, plot.left());
    EXPECT_LE(last, plot.right() + 1);  // the axis's end value maps onto the border past the last column
    // Each thumb under its cursor's line, the time under it its cursor's.
    const double secondsPerPixel =
        (timeAt(chart, plot.right()) - timeAt(chart, plot.left())) / plot.width() / kSecond;
    const std::pair<TThumbRect, int> thumbs[] = {{w.Slider1->ThumbRect1(), w.Slider1->Value1()},
                                                 {w.Slider1->ThumbRect2(), w.Slider1->Value2()}};
    for (int i = 0; i < 2; ++i) {
        const auto& [thumb, value] = thumbs[i];
        const int tip = tipOf(w, thumb);
        EXPECT_NEAR(tip, pixelOf(chart, chart.VertLineAnnotation(i)), 1) << "cursor " << char('A' + i);
        EXPECT_NEAR((timeAt(chart, tip) - chart.XDataII(0, value)) / kSecond, 0.0, 1.5 * secondsPerPixel)
            << "cursor " << char('A' + i);
    }
}

class GraphGeometry : public ::testing::Test {
public:
    QTemporaryDir dir;
    std::unique_ptr<qm764::vdlnk::Link> link = qm764::vdlnk::createLink("sim");
    double now = kNoon;
    std::unique_ptr<TfrmMain> main;
    const QLocale userLocale;

    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        TMainEnvironment env = qm764::testing::startEnvironment(dir, *link);
        env.now = [this] { return now; };
        env.delay = [this](unsigned ms) { now += ms / 86400000.0; };
        main = qm764::app::startMainWindow(env);
        const QRect screen = main->screen()->availableGeometry();
        ASSERT_TRUE(waitUntil([&] { return main->width() == screen.width(); }, 10000));
        settle();
        main->MainTimer->stop();
        main->MainTimerTimer();
        ASSERT_TRUE(main->Meter.Connected);
    }
    void TearDown() override {
        main.reset();
        QLocale::setDefault(userLocale);
    }

    TfrmGraph* dataLogger() {
        main->LoadData1Click();
        return main->State.DataLoggerGraph;
    }
    TfrmGraph* tableGraph() {
        QFile file(dir.filePath("street.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i) {
            const int s = 12 * 3600 + i * 2;
            file.write(QString("13/12/2026\t%1:%2:%3\t%4\n")
                           .arg(s / 3600, 2, 10, QChar('0'))
                           .arg(s / 60 % 60, 2, 10, QChar('0'))
                           .arg(s % 60, 2, 10, QChar('0'))
                           .arg(55.0 + (i * 7 % 23), 0, 'f', 1)
                           .toUtf8());
        }
        file.close();
        main->OpenFile(file.fileName());
        main->btnOutputToGraphClick();
        return qobject_cast<TfrmGraph*>(main->ClientArea->activeSubWindow()->widget());
    }
    TfrmGraph* realTimeGraph() {
        qm764::app::testing::answerNextModal<TfrmSetupRealTime>([](TfrmSetupRealTime& dialog) {
            dialog.edtRealTimeNo->setText("40");
            dialog.txtRate->setEditText("0.5");
            dialog.btnOpenSingleSet->click();
        });
        main->btnRunClick();
        for (int i = 0; i < 60 && main->State.RealTimeRunning; ++i) {
            now += 0.5 * kSecond;
            main->Meter.CurrentLevel = 50.0f + float(i % 9);
            main->RealTime_TimerTimer();
        }
        EXPECT_FALSE(main->State.RealTimeRunning);
        return main->State.RealTimeGraph;
    }
};

// What a user or the window manager does to a graph window, in turn; each is judged as it stands.
struct Step {
    const char* what;
    std::function<void(GraphGeometry&, TfrmGraph&, QMdiSubWindow&)> act;
};

// A press, moves and a release, as a hand on the mouse makes them. The pointer comes over the place
// first, as the real pointer, and no move of the real pointer comes between. `ready` says when the
// widget has taken in the pointer's arrival: the X server has moved the pointer before the program has
// handled the move, and a window's frame learns only from that move that its edge is about to be
// dragged (it shows the resize cursor).
void dragBy(QWidget* widget, QPoint from, QPoint by, const std::function<bool()>& ready = {}) {
    QCursor::setPos(widget->mapToGlobal(from));
    EXPECT_TRUE(waitUntil(
        [&] { return widget->mapFromGlobal(QCursor::pos()) == from && (!ready || ready()); }, 5000));
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + by / 2);
    QTest::mouseMove(widget, from + by);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
}

const Step kSteps[] = {
    {"tiled", [](GraphGeometry& t, TfrmGraph&, QMdiSubWindow&) { t.main->Tile1Click(); }},
    {"maximised after Tile", [](GraphGeometry&, TfrmGraph&, QMdiSubWindow& f) { f.showMaximized(); }},
    {"restored", [](GraphGeometry&, TfrmGraph&, QMdiSubWindow& f) { f.showNormal(); }},
    {"cascaded", [](GraphGeometry& t, TfrmGraph&, QMdiSubWindow&) { t.main->Cascade1Click(); }},
    {"right edge dragged",
     [](GraphGeometry&, TfrmGraph&, QMdiSubWindow& f) {
         const int before = f.width();
         dragBy(&f, QPoint(f.width() - 2, f.height() / 2), QPoint(-137, 0),
                [&f] { return f.cursor().shape() == Qt::SizeHorCursor; });
         EXPECT_EQ(f.width(), before - 137);
     }},
    {"splitters moved",
     [](GraphGeometry&, TfrmGraph& w, QMdiSubWindow&) {
         if (w.pnlDataSets->isVisible())
             w.Splitter2->setSizes({w.Splitter2->sizes()[0] - 60, w.Splitter2->width()});
         w.Splitter1->setSizes({w.Splitter1->sizes()[0] - 40, w.Splitter1->sizes()[1] + 40});
     }},
    {"main window made smaller while the window is maximised",
     [](GraphGeometry& t, TfrmGraph&, QMdiSubWindow& f) {
         f.showMaximized();
         t.main->showNormal();
         const QSize smaller = t.main->screen()->availableGeometry().size() - QSize(211, 123);
         t.main->resize(smaller);
         EXPECT_TRUE(waitUntil([&] { return t.main->size() == smaller; }, 5000));
     }},
    {"main window maximised again",
     [](GraphGeometry& t, TfrmGraph&, QMdiSubWindow&) {
         t.main->showMaximized();
         EXPECT_TRUE(waitUntil(
             [&] { return t.main->width() == t.main->screen()->availableGeometry().width(); }, 5000));
     }},
    {"thumb A dragged",
     [](GraphGeometry&, TfrmGraph& w, QMdiSubWindow&) {
         w.Slider1->repaint();
         const TThumbRect a = w.Slider1->ThumbRect1();
         const QPoint from((a.Left + a.Right) / 2, w.Slider1->height() / 2);
         dragBy(w.Slider1, from, QPoint(w.Slider1->width() * 2 / 5 - from.x(), 0));
         EXPECT_NE(w.Slider1->ThumbRect1(), a);
     }},
};

struct Kind {
    const char* what;
    TfrmGraph* (GraphGeometry::*open)();
};

void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.what;
}

class EveryStep : public GraphGeometry, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryStep, ThumbsStandUnderTheirLinesAndTheTimeLabelsKeepClear) {
    TfrmGraph* w = (this->*GetParam().open)();
    ASSERT_TRUE(w);
    QMdiSubWindow* frame = main->frameOf(w);
    ASSERT_TRUE(frame);
    settle();
    expectThumbsUnderTheirLines(*w, "opened");
    for (const Step& step : kSteps) {
        step.act(*this, *w, *frame);
        settle();
        expectThumbsUnderTheirLines(*w, step.what);
        EXPECT_TRUE(qm764::chart::tickLabelsClear(*w->PESGraph1->plot()->xAxis)) << step.what;
    }
}

// Every read-out of the window wholly in view, none cut off by the pane's or the frame's edge.
void expectEveryFieldInView(TfrmGraph& w) {
    int fields = 0;
    for (QWidget* field : w.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field)) continue;
        if (!field->isVisibleTo(&w) || qobject_cast<QComboBox*>(field->parentWidget())) continue;
        ++fields;
        EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect())
            << field->objectName().toStdString() << " (" << field->accessibleName().toStdString()
            << ") is cut off";
    }
    EXPECT_EQ(fields, 17);
}

// The data-set list shows all its columns, the last in view without scrolling.
void expectEveryDataSetColumnInView(TfrmGraph& w) {
    const QHeaderView& header = *w.Grid2->horizontalHeader();
    const int last = header.count() - 1;
    EXPECT_LE(header.sectionViewportPosition(last) + header.sectionSize(last), w.Grid2->viewport()->width())
        << "the list is " << w.Grid2->viewport()->width() << " wide";
    EXPECT_FALSE(w.Grid2->horizontalScrollBar()->isVisible());
}

TEST_F(GraphGeometry, DataLoggerMaximisedShowsEveryFieldAndEveryColumn) {
    TfrmGraph* w = dataLogger();
    ASSERT_TRUE(w);
    main->frameOf(w)->showMaximized();
    settle();
    expectEveryFieldInView(*w);
    expectEveryDataSetColumnInView(*w);
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryStep,
                         ::testing::Values(Kind{"DataLogger", &GraphGeometry::dataLogger},
                                           Kind{"GraphFromATable", &GraphGeometry::tableGraph},
                                           Kind{"RealTimeGraphAfterARecording",
                                                &GraphGeometry::realTimeGraph}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.what; });

}  // namespace

int main(int argc, char** argv) {
    return qm764::testing::runUnderWindowManager(argc, argv, kInside, "1280x900x24");
}

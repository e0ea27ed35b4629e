/*
 * Draws data on the fixture's chart and reads the result either from the image, at pixels found
 * through pixelOf and tested with darkNear, or from the QCustomPlot that plot() exposes. A y of
 * 9999 is a null point, drawn as a gap. A subset whose x values go back switches to a plottable
 * that joins points in index order, which drawsInIndexOrder reports. Reset rebuilds the image and
 * invalidate only repaints it. Further tests cover value and pixel conversion, axis ranges, date
 * labels, annotations, the look settings, and how the legend is emptied when plottables go.
 */
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "ChartFixture.h"
#include "platform/chart/PEEntryPoints.h"

using namespace qm764::chart;

namespace {

using Draw = ChartFixture;

TEST_F(Draw, LineWhereDataIsNothingAtNullValues) {
    // 0..3 at 50 dB, point 4 null, 5..9 at 50 dB: the line stops over the null point.
    std::vector<std::pair<double, float>> pts;
    for (int i = 0; i < 10; ++i) pts.push_back({double(i), i == 4 ? 9999.0f : 50.0f});
    setSeries(pts);
    redraw();
    const QImage img = chart.currentImage();
    EXPECT_TRUE(darkNear(img, pixelOf(1.5, 50)));
    EXPECT_TRUE(darkNear(img, pixelOf(7.5, 50)));
    // Reach 2 at x 4 finds nothing. At 3.6 the reach is 1, so the check stays clear of the segment
    // that ends at point 3.
    EXPECT_FALSE(darkNear(img, pixelOf(4.0, 50)));
    EXPECT_FALSE(darkNear(img, pixelOf(3.6, 50), 1));
    EXPECT_FALSE(darkNear(img, pixelOf(1.5, 80)));  // nothing where there is no data
}

TEST_F(Draw, PointsOutOfTimeOrderAreJoinedInPointOrder) {
    // In point order: (0,10)-(2,10)-(1,90). Sorted by time it would be (0,10)-(1,90)-(2,10).
    setSeries({{0, 10}, {2, 10}, {1, 90}});
    redraw();
    // The x values go from 2 back to 1, so this subset is drawn in index order.
    EXPECT_TRUE(chart.drawsInIndexOrder(0));
    const QImage img = chart.currentImage();
    EXPECT_TRUE(darkNear(img, pixelOf(0.5, 10)));
    // (1.5, 50) is the middle of the segment (2,10)-(1,90). (0.5, 50) would lie on the time-sorted
    // path (0,10)-(1,90), so it must stay blank.
    EXPECT_TRUE(darkNear(img, pixelOf(1.5, 50)));
    EXPECT_FALSE(darkNear(img, pixelOf(0.5, 50)));
}

TEST_F(Draw, TimeOrderedDataKeepsTheFastPathAndNullsDoNotBreakTheOrder) {
    // Without the null point the x values run 1, 3, 4, which keeps the fast path. The pair (1, 0)
    // goes back in x and needs index order, and (0, 1) does not.
    setSeries({{1, 50}, {0, 9999}, {3, 60}, {4, 70}});  // the null point's x does not count
    redraw();
    EXPECT_FALSE(chart.drawsInIndexOrder(0));
    setSeries({{1, 50}, {0, 40}});
    redraw();
    EXPECT_TRUE(chart.drawsInIndexOrder(0));
    setSeries({{0, 50}, {1, 40}});
    redraw();
    EXPECT_FALSE(chart.drawsInIndexOrder(0));
}

TEST_F(Draw, NullsInIndexOrderPathAreGapsToo) {
    setSeries({{0, 50}, {5, 50}, {9, 9999}, {4, 20}, {3, 20}, {1, 80}});
    redraw();
    ASSERT_TRUE(chart.drawsInIndexOrder(0));
    const QImage img = chart.currentImage();
    // (2.5, 50) lies on (0,50)-(5,50) and (3.5, 20) on (4,20)-(3,20).
    EXPECT_TRUE(darkNear(img, pixelOf(2.5, 50)));
    EXPECT_TRUE(darkNear(img, pixelOf(3.5, 20)));
    EXPECT_FALSE(darkNear(img, pixelOf(7, 35)));  // no line through the null point
}

TEST_F(Draw, ImageIsRebuiltOnResetAndOnlyRepaintedOnInvalidate) {
    setSeries({{0, 50}, {10, 50}});
    redraw();
    const QImage first = chart.currentImage();
    ASSERT_TRUE(darkNear(first, pixelOf(5, 50)));
    chart.setYData(0, 1, 90.0f);
    chart.setPEactions(sgInvalidateImage);
    // Invalidate alone keeps the old image although y changed.
    EXPECT_EQ(chart.currentImage(), first);
    chart.setPEactions(sgResetImage);
    const QImage second = chart.currentImage();
    // After reset the line runs (0,50)-(10,90). It passes 70 at x 5 and about 86 at x 9, so
    // nothing dark is left near (9, 50).
    EXPECT_FALSE(darkNear(second, pixelOf(9, 50), 1));
    EXPECT_TRUE(darkNear(second, pixelOf(5, 70)));
}

struct ConvertCase {
    double x, y;
};

class ConvertPoint : public ChartFixture, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertPoint, ValueToPixelAndBack) {
    redraw();
    int axis = 0, px = 0, py = 0;
    double x = GetParam().x, y = GetParam().y;
    // A last argument of 1 turns values into pixels and 0 turns pixels back into values. The pixel
    // may lie one pixel outside the plot rectangle.
    PegrpConvertPoint(chart, &axis, &px, &py, &x, &y, 0, 0, 1);
    const QRect plot = chart.PropPlotRect();
    EXPECT_TRUE(plot.adjusted(-1, -1, 1, 1).contains(px, py));
    double bx = 0, by = 0;
    PegrpConvertPoint(chart, &axis, &px, &py, &bx, &by, 0, 0, 0);
    // One pixel of the axes is 10/plot.width() in x and 100/plot.height() in y.
    EXPECT_NEAR(bx, GetParam().x, 10.0 / plot.width());
    EXPECT_NEAR(by, GetParam().y, 100.0 / plot.height());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertPoint,
                         ::testing::Values(ConvertCase{0, 0}, ConvertCase{10, 100}, ConvertCase{2.5, 65.3},
                                           ConvertCase{9.99, 0.1}));

TEST_F(Draw, PlotRectCornersAreTheAxisEnds) {
    redraw();
    int r[4] = {};
    // The rectangle reads left, top, right, bottom. Its bottom-left corner (r[0], r[3]) maps back
    // to (0, 0) within half a percent of each axis.
    ASSERT_TRUE(PegrpGetData(chart, kPropPlotRect, r));
    int axis = 0;
    double x = 0, y = 0;
    PegrpConvertPoint(chart, &axis, &r[0], &r[3], &x, &y, 0, 0, 0);
    EXPECT_NEAR(x, 0.0, 0.05);
    EXPECT_NEAR(y, 0.0, 0.5);
    EXPECT_GT(r[2], r[0]);
    EXPECT_GT(r[3], r[1]);
}

TEST_F(Draw, XMinMaxRangeFollowsSettingsAndReversedYIsAccepted) {
    // A minimum above the maximum is taken, and the axis runs 30..130.
    chart.setManualMinY(130);
    chart.setManualMaxY(30);
    redraw();
    EXPECT_DOUBLE_EQ(chart.plot()->yAxis->range().lower, 30.0);
    EXPECT_DOUBLE_EQ(chart.plot()->yAxis->range().upper, 130.0);
    chart.setManualScaleControlX(sgNoManualScale);
    setSeries({{2, 50}, {6, 60}});
    redraw();
    // With x set to automatic, the range spans the data exactly, 2..6.
    EXPECT_DOUBLE_EQ(chart.plot()->xAxis->range().lower, 2.0);
    EXPECT_DOUBLE_EQ(chart.plot()->xAxis->range().upper, 6.0);
}

// A point whose time is no finite number is not drawn and does not stretch an automatic axis.
class NonFiniteX : public ChartFixture, public ::testing::WithParamInterface<double> {};

TEST_P(NonFiniteX, IsLeftOutOfTheAutomaticRange) {
    chart.setManualScaleControlX(sgNoManualScale);
    setSeries({{2, 50}, {GetParam(), 55}, {6, 60}});
    redraw();
    EXPECT_DOUBLE_EQ(chart.plot()->xAxis->range().lower, 2.0);
    EXPECT_DOUBLE_EQ(chart.plot()->xAxis->range().upper, 6.0);
    // Left out like a null point, the non-finite x does not count as going back, so index order is
    // not needed.
    EXPECT_FALSE(chart.drawsInIndexOrder(0));
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteX,
                         ::testing::Values(std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN()));

TEST_F(Draw, DateTimeAxisLabelsShowSecondsAndMilliseconds) {
    chart.setDateTimeMode(sgVBDateTime);
    chart.setDateTimeShowSeconds(true);
    chart.setDateTimeMilliSeconds(true);
    // 45000 whole days plus 14/24 of a day puts the start at 14:00:00. 2/86400 of a day is two
    // seconds.
    const double day = 45000.0 + 14.0 / 24;  // 14:00:00
    chart.setManualMinX(day);
    chart.setManualMaxX(day + 2.0 / 86400);  // two seconds
    chart.resize(900, 300);                  // room for ticks half a second apart
    redraw();
    const QVector<QString> labels = chart.plot()->xAxis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.first().startsWith("14:00:0")) << labels.first().toStdString();
    bool millis = false;
    // At least one label must carry milliseconds, for example 14:00:00.500.
    for (const QString& l : labels) millis = millis || l.contains(QRegularExpression("14:00:0\\d\\.\\d{3}"));
    EXPECT_TRUE(millis);
}

TEST_F(Draw, AnnotationsAreDrawnOnlyWhenShown) {
    chart.setGraphAnnotationType(5, kAnnotCross);
    chart.setGraphAnnotationX(5, 5.0);
    chart.setGraphAnnotationY(5, 50.0);
    chart.setVertLineAnnotation(0, 2.0);
    chart.setShowGraphAnnotations(false);
    chart.setShowVertLineAnnotations(false);
    redraw();
    QImage img = chart.currentImage();
    // The point 3 px off the annotation's centre stays blank while annotations are hidden and is
    // dark once they are shown.
    EXPECT_FALSE(darkNear(img, pixelOf(5, 50) + QPoint(3, 3), 1));
    chart.setShowGraphAnnotations(true);
    chart.setShowVertLineAnnotations(true);
    // The vertical line is made black so darkNear sees it at x 2. It is checked at y 20.
    chart.setVertLineAnnotationColor(0, PEargb(255, 0, 0, 0));
    redraw();
    img = chart.currentImage();
    EXPECT_TRUE(darkNear(img, pixelOf(5, 50) + QPoint(3, 3), 1));
    EXPECT_TRUE(darkNear(img, pixelOf(2, 20), 1));
}

}  // namespace

namespace {

TEST_F(Draw, ExtremeScalesAreHeldToWhatTheAxesCanShow) {
    chart.setDateTimeMode(sgVBDateTime);
    // Both x bounds lie beyond what the axis accepts, and the y minimum equals the maximum. The
    // ranges come back held within the checked bounds, and y gets a nonzero size.
    chart.setManualMinX(-1e300);
    chart.setManualMaxX(1e300);
    chart.setManualMinY(5.0);
    chart.setManualMaxY(5.0);
    redraw();
    const QCPRange x = chart.plot()->xAxis->range();
    EXPECT_GE(x.lower, -657434.0);
    EXPECT_LE(x.upper, 2958465.0);
    EXPECT_GT(chart.plot()->yAxis->range().size(), 0.0);
    int px = 0, py = 0;
    double vx = 1e300, vy = -1e300;
    chart.convertPoint(1, px, py, vx, vy);
    // Converting 1e300 still gives pixels within 2e8, so they fit in an int.
    EXPECT_LE(std::abs(px), 200000000);
    EXPECT_LE(std::abs(py), 200000000);
}

}  // namespace

namespace {

QString titleText(QCustomPlot* plot, int row) {
    // Reads the text of the element at a layout row. Any other element, or none, gives an empty
    // string.
    auto* e = qobject_cast<QCPTextElement*>(plot->plotLayout()->element(row, 0));
    return e ? e->text() : QString();
}

TEST_F(Draw, LookFollowsTheSettings) {
    chart.setMainTitle("Main");
    chart.setSubTitle(" ");
    chart.setXAxisLabel("Time");
    chart.setYAxisColor(PEargb(255, 255, 0, 0));
    chart.setGridStyle(sgDot);
    chart.setShowLegend(true);
    chart.setSubsets(2);
    chart.setSubsetLabels(0, "SPL");
    chart.setSubsetLabels(1, "Leq");
    redraw();
    QCustomPlot* plot = chart.plot();
    EXPECT_EQ(titleText(plot, 0), "Main");
    EXPECT_EQ(titleText(plot, 1), " ");
    EXPECT_EQ(plot->xAxis->label(), "Time");
    EXPECT_EQ(plot->yAxis->basePen().color(), QColor(Qt::red));
    EXPECT_EQ(plot->xAxis->grid()->pen().style(), Qt::DotLine);
    EXPECT_TRUE(plot->legend->visible());
    EXPECT_EQ(plot->legend->itemCount(), 2);

    chart.setMainTitle("");
    chart.setSubsetLabels(1, "");
    redraw();
    // An empty main title is drawn as a single space. A subset with an empty label drops out of
    // the legend.
    EXPECT_EQ(titleText(plot, 0), " ");
    EXPECT_EQ(plot->legend->itemCount(), 1);
}

TEST_F(Draw, MonochromeDrawsEverySubsetBlack) {
    setSeries({{0, 50}, {10, 50}});
    chart.setSubsetColors(0, PEargb(255, 255, 0, 0));
    redraw();
    // Looks up and down 2 px for the first pixel with grey below 200 and returns its colour, or
    // white when there is none. Red passes the test at a grey of about 76.
    const auto pixelAt = [&](QPoint p) {
        const QImage img = chart.currentImage();
        for (int dy = -2; dy <= 2; ++dy)
            if (qGray(img.pixel(p + QPoint(0, dy))) < 200) return QColor(img.pixel(p + QPoint(0, dy)));
        return QColor(Qt::white);
    };
    EXPECT_EQ(pixelAt(pixelOf(5, 50)), QColor(Qt::red));
    chart.setViewingStyle(sgMonochrome);
    redraw();
    // In monochrome, a subset set to red is drawn black.
    EXPECT_EQ(pixelAt(pixelOf(5, 50)), QColor(Qt::black));
}

}  // namespace

namespace {

// Taking plottables out of a filled legend one by one lays the legend out again each time, which
// made closing a chart with thousands of labelled subsets take minutes. Every road that removes
// subsets empties the legend first: each plottable finds it empty as it goes.
struct RemovalCase {
    const char* name;
    // Takes the unique_ptr itself, so the chart_closed road can destroy the chart.
    std::function<void(std::unique_ptr<PESGraph>&)> remove;
    // The number of plottables this road destroys, each of which must find the legend empty.
    int removed;
};

// Gives gtest the case's name to print instead of the raw bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class LegendOnRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(LegendOnRemoval, IsEmptyBeforeTheFirstSubsetGoes) {
    // The plottables a road keeps die with the chart at the end, and still report then: what they
    // report into outlives the chart.
    std::vector<int> legendAtRemoval;
    // Made after legendAtRemoval, so it is destroyed first and its plottables report into a vector
    // that still exists.
    auto chart = std::make_unique<PESGraph>();
    chart->resize(400, 300);
    chart->show();
    chart->setSubsets(kMaxSubsets);
    chart->setPoints(2);
    for (int s = 0; s < kMaxSubsets; ++s) {
        // Point 0 keeps x 0 and point 1 gets x 1, so every subset is in time order and uses the
        // fast-path plottable.
        chart->setXDataII(s, 1, 1.0);
        chart->setSubsetLabels(s, QString("S%1").arg(s));
    }
    chart->setPEactions(sgResetImage);
    QCustomPlot* plot = chart->plot();
    ASSERT_EQ(plot->legend->itemCount(), kMaxSubsets);

    // Connected only once the legend is full. Each plottable records the legend's item count as it
    // is destroyed.
    for (int i = 0; i < plot->plottableCount(); ++i)
        QObject::connect(plot->plottable(i), &QObject::destroyed,
                         [&legendAtRemoval, plot] { legendAtRemoval.push_back(plot->legend->itemCount()); });
    GetParam().remove(chart);
    EXPECT_EQ(legendAtRemoval, std::vector<int>(std::size_t(GetParam().removed), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LegendOnRemoval,
    ::testing::Values(RemovalCase{"reinit", [](auto& c) { c->setPEactions(sgReinitAndReset); }, kMaxSubsets},
                      RemovalCase{"fewer_subsets",
                                  [](auto& c) {
                                      // Dropping to one subset destroys the other kMaxSubsets - 1
                                      // plottables.
                                      c->setSubsets(1);
                                      c->setPEactions(sgResetImage);
                                  },
                                  kMaxSubsets - 1},
                      // Points out of time order are drawn by another kind of plottable.
                      RemovalCase{"plottables_replaced",
                                  [](auto& c) {
                                      // Point 0 moves to x 2, after point 1, so every subset needs
                                      // index order and its plottable is replaced.
                                      for (int s = 0; s < kMaxSubsets; ++s) c->setXDataII(s, 0, 2.0);
                                      c->setPEactions(sgResetImage);
                                  },
                                  kMaxSubsets},
                      RemovalCase{"chart_closed", [](auto& c) { c.reset(); }, kMaxSubsets}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Legend, FollowsTheLabelsInSubsetOrderAfterRemovals) {
    PESGraph chart;
    chart.setSubsets(3);
    chart.setPoints(1);
    for (int s = 0; s < 3; ++s) chart.setSubsetLabels(s, QString("S%1").arg(s));
    chart.setPEactions(sgResetImage);
    // Label 0 is emptied and later restored. Its legend item must come back first, in subset
    // order, not after the others.
    chart.setSubsetLabels(0, "");
    chart.setPEactions(sgResetImage);
    chart.setSubsetLabels(0, "S0");
    chart.setPEactions(sgResetImage);
    QCPLegend* legend = chart.plot()->legend;
    ASSERT_EQ(legend->itemCount(), 3);
    for (int s = 0; s < 3; ++s) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(s));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->plottable()->name().toStdString(), "S" + std::to_string(s));
    }
}

}  // namespace

/*
 * Checks how the chart widget handles mouse clicks, moves and drags. The Mouse fixture draws a
 * three-point series that peaks at (5, 60), a cross annotation at (2, 80) and a vertical line
 * annotation at x = 8. Each test turns hot spots or zooming on or off and then clicks or drags at
 * pixels that pixelOf works out from data values. QSignalSpy counts which chart signals fire. A
 * click that an enabled hot spot takes must not come out as OnClick, and a rubber-band drag zooms
 * instead of clicking.
 */
#include <gtest/gtest.h>
#include <qcustomplot.h>
#include <QSignalSpy>
#include <QTest>

#include "ChartFixture.h"
#include "platform/chart/PEEntryPoints.h"

using namespace qm764::chart;

namespace {

class Mouse : public ChartFixture {
protected:
    // Redraw runs last, after the series and both annotations are set, so the clicks hit a chart
    // already drawn with them.
    void SetUp() override {
        ChartFixture::SetUp();
        setSeries({{0, 20}, {5, 60}, {10, 20}});
        chart.setShowGraphAnnotations(true);
        chart.setShowVertLineAnnotations(true);
        chart.setGraphAnnotationType(5, kAnnotCross);
        chart.setGraphAnnotationX(5, 2.0);
        chart.setGraphAnnotationY(5, 80.0);
        chart.setVertLineAnnotation(0, 8.0);
        redraw();
    }
    // pixelOf gives points in the chart's own coordinates; the last-mouse-point test below reads
    // the same point back unchanged. QTest posts the event to the plot child, so the plot's offset
    // inside the chart is subtracted first.
    void click(QPoint p) { QTest::mouseClick(chart.plot(), Qt::LeftButton, {}, p - chart.plot()->pos()); }
};

// The three flags set which hot spot kinds are enabled; expectClick says whether OnClick should
// still fire.
struct HotCase {
    const char* name;
    double x, y;
    bool annotHot, lineHot, dataHot;
    bool expectClick;
};

class HotSpot : public Mouse, public ::testing::WithParamInterface<HotCase> {};

TEST_P(HotSpot, AClickTakenByAHotSpotIsNoClick) {
    const HotCase& c = GetParam();
    chart.setAllowGraphAnnotHotSpots(c.annotHot);
    chart.setAllowVertLineAnnotHotSpots(c.lineHot);
    chart.setAllowDataHotSpots(c.dataHot);
    QSignalSpy clicks(&chart, &PESGraph::OnClick);
    QSignalSpy data(&chart, &PESGraph::OnDataHotSpot);
    click(pixelOf(c.x, c.y));
    EXPECT_EQ(clicks.count(), c.expectClick ? 1 : 0);
    // Only a data hot spot that takes the click reports through OnDataHotSpot, so its arguments
    // are checked only in that case.
    if (c.dataHot && !c.expectClick) {
        ASSERT_EQ(data.count(), 1);
        EXPECT_EQ(data.at(0).at(0).toBool(), false);
        EXPECT_EQ(data.at(0).at(1).toInt(), 0);
        EXPECT_EQ(data.at(0).at(2).toInt(), 1);
    }
}

// Each _not_hot case enables the other hot spot kinds but not the one under the cursor, so the
// click falls through to OnClick. In empty_place every kind is enabled, but nothing lies at (4,
// 90).
INSTANTIATE_TEST_SUITE_P(
    Cases, HotSpot,
    ::testing::Values(HotCase{"on_annotation", 2.0, 80.0, true, false, false, false},
                      HotCase{"on_annotation_not_hot", 2.0, 80.0, false, false, false, true},
                      HotCase{"on_vertical_line", 8.0, 40.0, false, true, false, false},
                      HotCase{"on_vertical_line_not_hot", 8.0, 40.0, true, false, false, true},
                      HotCase{"on_data_point", 5.0, 60.0, false, false, true, false},
                      HotCase{"on_data_point_not_hot", 5.0, 60.0, true, true, false, true},
                      HotCase{"empty_place", 4.0, 90.0, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The annotation's hot spot is allowed but the annotation is hidden, so the click at its position
// still reaches OnClick.
TEST_F(Mouse, HiddenAnnotationsTakeNoClicks) {
    chart.setAllowGraphAnnotHotSpots(true);
    chart.setShowGraphAnnotations(false);
    QSignalSpy clicks(&chart, &PESGraph::OnClick);
    click(pixelOf(2.0, 80.0));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Mouse, LastMousePointFollowsTheMouse) {
    const QPoint p = pixelOf(3, 30);
    QSignalSpy moves(&chart, &PESGraph::OnMouseMove);
    QTest::mouseMove(chart.plot(), p - chart.plot()->pos());
    // A MouseMove is also sent directly with no button held, so the plot gets at least one move
    // event; the spy asks for one or more.
    QMouseEvent move(QEvent::MouseMove, QPointF(p - chart.plot()->pos()), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart.plot(), &move);
    EXPECT_GE(moves.count(), 1);
    int xy[2] = {};
    // The two ints come back as x then y, in the same chart coordinates that pixelOf returned, not
    // in plot coordinates.
    ASSERT_TRUE(PegrpGetData(chart, kPropLastMousePoint, xy));
    EXPECT_EQ(QPoint(xy[0], xy[1]), p);
}

// Press, one move with the left button in the buttons mask, then release, all at plot-local
// points. The move carries a global position so that code mapping it back finds the same place.
void drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST_F(Mouse, RubberBandZoomsBothAxesScrollsAndUndoes) {
    chart.setAllowZooming(sgHorzPlusVertZooming);
    chart.setScrollingHorzZoom(true);
    redraw();
    QSignalSpy zoom(&chart, &PESGraph::OnZoomIn);
    QSignalSpy clicks(&chart, &PESGraph::OnClick);
    // The band runs from (2, 80) down to (4, 40), so both axes should end up close to those
    // bounds.
    drag(chart.plot(), pixelOf(2, 80), pixelOf(4, 40));
    ASSERT_EQ(zoom.count(), 1);
    // A drag that zooms must not also count as a click.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(chart.isZoomed());
    const QCPRange x = chart.plot()->xAxis->range(), y = chart.plot()->yAxis->range();
    EXPECT_NEAR(x.lower, 2.0, 0.1);
    EXPECT_NEAR(x.upper, 4.0, 0.1);
    EXPECT_NEAR(y.lower, 40.0, 1.0);
    EXPECT_NEAR(y.upper, 80.0, 1.0);

    // A redraw keeps the zoom; the scroll bar moves the window over the whole range.
    redraw();
    EXPECT_NEAR(chart.plot()->xAxis->range().lower, 2.0, 0.1);
    // first() is a fallback; the loop keeps the last horizontal bar found, since the chart may
    // also own a vertical one.
    auto* bar = chart.findChildren<QScrollBar*>().first();
    for (QScrollBar* b : chart.findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Horizontal) bar = b;
    ASSERT_TRUE(bar->isVisible());
    // At the bar's maximum the window lies against the data's end at x = 10 and keeps its zoomed
    // width of about 2.
    bar->setValue(bar->maximum());
    EXPECT_NEAR(chart.plot()->xAxis->range().upper, 10.0, 0.01);
    EXPECT_NEAR(chart.plot()->xAxis->range().size(), 2.0, 0.1);

    // Undoing the zoom hides the bar and restores the full ranges: x starts at 0 again and y
    // reaches 100.
    chart.setPEactions(sgUndoZoom);
    EXPECT_FALSE(chart.isZoomed());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_DOUBLE_EQ(chart.plot()->xAxis->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart.plot()->yAxis->range().upper, 100.0);
}

// With horizontal zooming only, the same drag narrows x to about 2..4 while y keeps its full upper
// bound of 100.
TEST_F(Mouse, HorizontalOnlyZoomKeepsY) {
    chart.setAllowZooming(sgHorzZooming);
    drag(chart.plot(), pixelOf(2, 80), pixelOf(4, 40));
    EXPECT_NEAR(chart.plot()->xAxis->range().upper, 4.0, 0.1);
    EXPECT_DOUBLE_EQ(chart.plot()->yAxis->range().upper, 100.0);
}

// With zooming off, the drag emits no OnZoomIn and leaves the chart unzoomed.
TEST_F(Mouse, NoZoomingMakesADragNothing) {
    chart.setAllowZooming(sgNoZooming);
    QSignalSpy zoom(&chart, &PESGraph::OnZoomIn);
    drag(chart.plot(), pixelOf(2, 80), pixelOf(4, 40));
    EXPECT_EQ(zoom.count(), 0);
    EXPECT_FALSE(chart.isZoomed());
}

}  // namespace

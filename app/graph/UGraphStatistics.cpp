// The graph window's statistics fields, cursors, mouse read-out and the panels that show them. The
// arithmetic and the texts come from GraphStatistics; this file only reads the chart and writes fields.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>

#include "app/ProgramState.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;
using namespace qm764::graph;

namespace {

PlotRect plotRect(const PESGraph& chart) {
    const QRect r = chart.PropPlotRect();
    return {r.left(), r.top(), r.right(), r.bottom()};
}

// Where the points at the ends of the slider's range stand on the chart as it is laid out now; none
// where the range is not the series from its first point to its last (a recording under way fills a
// chart longer than the range the last one left), or an end holds no level at a time.
std::optional<PointColumns> pointColumns(const PESGraph& chart, int first, int last) {
    if (first != 0 || last != chart.Points() - 1 || first >= last) return std::nullopt;
    int columns[2] = {};
    for (const int k : {0, 1}) {
        const int p = k == 0 ? first : last;
        double x = chart.XDataII(0, p), level = chart.YData(0, p);
        if (!std::isfinite(x) || isNullLevel(float(level), chart.NullDataValueY())) return std::nullopt;
        int y = 0;
        chart.convertPoint(1, columns[k], y, x, level);
    }
    return PointColumns{columns[0], columns[1]};
}

}  // namespace

GraphSeries TfrmGraph::Series() const {
    const PESGraph* chart = PESGraph1;
    return {chart->Points(), [chart](int i) { return chart->XDataII(0, i); },
            [chart](int i) { return chart->YData(0, i); }, chart->NullDataValueY()};
}

void TfrmGraph::setSamplingRateText(const QString& text) {
    if (txtSamplingRate->isEditable())
        txtSamplingRate->setEditText(text);
    else
        txtSamplingRate->setCurrentIndex(txtSamplingRate->findText(text));  // none when no item reads so
}

void TfrmGraph::UpdateGraphStatistics() {
    const QLocale locale;
    const GraphSeries series = Series();
    const SeriesStatistics s = seriesStatistics(series, locale);
    txtStartTime->setText(s.startTime);
    setSamplingRateText(s.samplingRate);
    txtDataNo->setText(s.dataNo);
    txtAvgAll->setText(s.avgAll);
    txtMax->setText(s.max);
    txtMaxTime->setText(s.maxTime);
    txtMin->setText(s.min);
    txtMinTime->setText(s.minTime);

    placeSlider();
    // Each change moves a cursor through Slider1ValueChange1.
    scaleSlider(series.points);
}

void TfrmGraph::scaleSliderQuietly(int points) {
    const QSignalBlocker quiet(Slider1);
    scaleSlider(points);
}

void TfrmGraph::scaleSlider(int points) {
    const SliderScale scale = sliderScale(points);
    Slider1->SetMin(scale.minimum);
    Slider1->SetMax(scale.maximum);
    // The track's ends are the points the range names.
    placeSlider();
    Slider1->SetValue1(scale.value1);
    Slider1->SetValue2(scale.value2);
}

void TfrmGraph::Slider1ValueChange1() {
    state_.Graph.CursorAIndex = Slider1->Value1();
    state_.Graph.CursorBIndex = Slider1->Value2();
    const std::optional<CursorUpdate> update = cursorUpdate(
        Series(), state_.Graph.CursorAIndex, state_.Graph.CursorBIndex, Slider1->Maximum(), QLocale());
    if (!update) return;  // a one-point range: the fields keep their texts
    showCursors(*update);
}

void TfrmGraph::showSinglePointCursors() {
    const GraphSeries series = Series();
    if (series.points < 1) return;
    state_.Graph.CursorAIndex = 0;
    state_.Graph.CursorBIndex = 0;
    const QLocale locale;
    showCursors({cursorReadout(series, 0, locale), cursorReadout(series, 0, locale)});
}

void TfrmGraph::showCursors(const CursorUpdate& cursors) {
    txtCursorA->setText(cursors.a.level);
    txtCursorATime->setText(cursors.a.time);
    PESGraph1->setVertLineAnnotation(0, cursors.a.x);
    PESGraph1->setVertLineAnnotationText(0, cursors.a.lineText);
    txtCursorB->setText(cursors.b.level);
    txtCursorBTime->setText(cursors.b.time);
    PESGraph1->setVertLineAnnotation(1, cursors.b.x);
    PESGraph1->setVertLineAnnotationText(1, cursors.b.lineText);
    UpdateCursorStatistics();

    pnlSlider->update();
    redraw();
}

void TfrmGraph::UpdateCursorStatistics() {
    const GraphSeries series = Series();
    const int a = state_.Graph.CursorAIndex, b = state_.Graph.CursorBIndex;
    if (a < 0 || b < 0 || a >= series.points || b >= series.points) return;
    const RangeStatistics r = rangeStatistics(series, a, b, QLocale());
    txtAvgAB->setText(r.avg);
    txtMaxAB->setText(r.max);
    txtMaxABTime->setText(r.maxTime);
    txtMinAB->setText(r.min);
    txtMinABTime->setText(r.minTime);
}

void TfrmGraph::PESGraph1MouseMove() {
    // The position comes from the chart, as the annotation clicks take it.
    const QPoint mouse = PESGraph1->PropLastMousePoint();
    if (!insidePlotRect(plotRect(*PESGraph1), mouse.x(), mouse.y())) return;
    int x = mouse.x(), y = mouse.y();
    double time = 0.0, level = 0.0;
    PESGraph1->convertPoint(0, x, y, time, level);
    Panel12->setText(mouseReadoutText(level, time, QLocale()));
}

void TfrmGraph::ToolButton1Click() {
    pnlGraphStatistic->setVisible(ToolButton1->isChecked());
    placeReadout();  // the chart moved up or down
}

void TfrmGraph::ToolButton2Click() {
    pnlStatistic->setVisible(ToolButton2->isChecked());
    // The cursor lines show exactly while the cursor panel does.
    PESGraph1->setShowVertLineAnnotations(ToolButton2->isChecked());
}

void TfrmGraph::FormResize() {
    placeSlider();
}

void TfrmGraph::pnlGraphResize() {
    placeReadout();
}

void TfrmGraph::placeReadout() {
    pnlGraph->layout()->activate();
    Panel12->move(PESGraph1->pos());
    Panel12->raise();
}

void TfrmGraph::placeSlider() {
    const SliderPlacement place = sliderPlacement(
        plotRect(*PESGraph1), pointColumns(*PESGraph1, Slider1->Minimum(), Slider1->Maximum()),
        Slider1->ThumbHeight());
    // The chart's pixels, counted where the slider's panel counts them (the panels' frames differ).
    const int left = pnlSlider->mapFrom(this, PESGraph1->mapTo(this, QPoint(place.left, 0))).x();
    Slider1->setGeometry(left, Slider1->y(), place.width, Slider1->height());
}

bool TfrmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlGraph && event->type() == QEvent::Resize) pnlGraphResize();
    return QWidget::eventFilter(watched, event);
}

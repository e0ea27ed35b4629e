// The graph window's tools that act on what it shows: the running-Leq window ("CAL Leq"), the
// statistics to the clipboard ("Export Statistic"), the marks placed by clicking, the data-point
// marker and the Erase Annotation list. The arithmetic and the texts come from RunningLeq and
// Annotations; this file reads the chart and the fields and writes back.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/Messages.h"
#include "app/ProgramState.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/Annotations.h"
#include "app/graph/RunningLeq.h"
#include "app/graph/UAnnoEdit.h"
#include "app/graph/UDelAnno.h"
#include "app/graph/UGraph.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;
using namespace qm764::chart;

static_assert(graph::kTextAlone == kAnnotNoSymbol && graph::kCross == kAnnotCross);

namespace {

const QString RunningLeqCaption = QStringLiteral("LEQ");
constexpr std::uint32_t kMarkerColor = PEargb(255, 255, 255, 0);  // yellow

graph::SlotReader slotReader(const PESGraph& chart) {
    return [&chart](int slot) {
        return graph::AnnotationSlot{chart.GraphAnnotationType(slot), chart.GraphAnnotationText(slot),
                                     chart.GraphAnnotationX(slot), chart.GraphAnnotationY(slot)};
    };
}

}  // namespace

void TfrmGraph::bunCalLEQClick() {
    const int n = PESGraph1->Points();
    auto* window = new TfrmGraph(host_, this);
    window->setWindowTitle(RunningLeqCaption);
    PESGraph& chart = *window->PESGraph1;

    // Only the first subset is the level, also where this window shows a Leq of its own.
    const auto count = static_cast<std::size_t>(n);
    std::vector<double> x(count);
    std::vector<float> y(count);
    PESGraph1->xDataBulk(x.data(), n);
    PESGraph1->yDataBulk(y.data(), n);
    // Without points the x scale stays as the chart has it. The points a recording saved before its
    // end has not yet filled have no time (0): the axis ends at the last point that has one, not at
    // 30 December 1899.
    const double start = n > 0 ? x.front() : 0.0;
    const auto lastFilled = std::find_if(x.rbegin(), x.rend(), [](double t) { return t != 0.0; });
    const double end = lastFilled != x.rend() ? *lastFilled : 0.0;
    try {
        app::InitChart(chart, 2, n, start, end, app::kLevelMin, app::kLevelMax, host_.programDataFolder());
    } catch (const app::ChartFileError& e) {
        // A template that cannot be read: the window stays as it was made.
        app::ShowError(window, QString::fromStdString(e.what()));
        return;
    }
    // After the template, which must not take the two curves apart.
    chart.setSubsetLabels(0, QStringLiteral("SPL"));
    chart.setSubsetLabels(1, QStringLiteral("Leq"));
    chart.setSubsetColors(0, PEargb(255, 0, 0, 0));
    chart.setSubsetColors(1, PEargb(255, 255, 0, 0));

    // A point without a level stays one in the new chart, whose null value may be another.
    const double sourceNull = PESGraph1->NullDataValueY();
    const auto null = static_cast<float>(chart.NullDataValueY());
    for (float& level : y)
        if (graph::isNullLevel(level, sourceNull)) level = null;
    // Masked float errors let infinities through, as everywhere else in the program.
    const std::vector<float> leq = graph::runningLeq(y, state_.FloatPolicy.masked(), chart.NullDataValueY());
    // Both curves at the source's times, written in one go each.
    x.resize(2 * count);
    std::copy_n(x.begin(), count, x.begin() + n);
    y.insert(y.end(), leq.begin(), leq.end());
    chart.setXDataBulk(x.data(), qsizetype(x.size()));
    chart.setYDataBulk(y.data(), qsizetype(y.size()));

    window->bunCalLEQ->setEnabled(false);
    window->frameWindow()->showNormal();
    window->UpdateGraphStatistics();
    chart.setPEactions(sgReinitAndReset);
    window->redraw();
}

void TfrmGraph::Button2Click() {
    const graph::StatisticFields fields{txtStartTime->text(), txtSamplingRate->currentText(),
                                        txtDataNo->text(),    txtAvgAll->text(),
                                        txtMax->text(),       txtMaxTime->text(),
                                        txtMin->text(),       txtMinTime->text(),
                                        txtCursorA->text(),   txtCursorATime->text(),
                                        txtCursorB->text(),   txtCursorBTime->text(),
                                        txtMaxAB->text(),     txtMaxABTime->text(),
                                        txtMinAB->text(),     txtMinABTime->text(),
                                        txtAvgAB->text()};
    QGuiApplication::clipboard()->setText(graph::statisticsExportText(fields));
    app::ShowMessage(this, "The statistic has been copy to clipboard");
}

void TfrmGraph::PESGraph1Click() {
    const int mode = state_.Graph.ToolMode;
    const std::optional<graph::PixelOffset> offset = graph::toolOffset(mode);
    if (!offset) return;
    int mouse[2] = {};
    int plot[4] = {};
    PegrpGetData(*PESGraph1, kPropLastMousePoint, mouse);
    PegrpGetData(*PESGraph1, kPropPlotRect, plot);
    int x = mouse[0] + offset->dx, y = mouse[1] + offset->dy;
    int axis = 0;
    double time = 0.0, level = 0.0;
    PegrpConvertPoint(*PESGraph1, &axis, &x, &y, &time, &level, 0, 0, 0);
    // A click on an axis or the margin places nothing.
    if (!graph::insidePlotRect({plot[0], plot[1], plot[2], plot[3]}, x, y)) return;

    const graph::SlotReader marks = slotReader(*PESGraph1);
    // A chart with every slot taken keeps no more, and asks for no text it could not keep.
    if (!graph::nextAnnotationSlot(state_.Graph.AnnotationCount, kMaxGraphAnnotations, marks)) {
        app::ShowMessage(this, graph::kAnnotationsFull);
        return;
    }
    QString text;
    if (mode == tmText) {
        QPointer<TfrmGraph> self(this);
        const std::optional<QString> typed = app::askAnnotationText(this);
        if (!self) return;
        if (!typed) {
            redraw();
            return;
        }
        text = *typed;
    }
    // Asked again: the count is every graph window's.
    const std::optional<int> slot =
        graph::nextAnnotationSlot(state_.Graph.AnnotationCount, kMaxGraphAnnotations, marks);
    if (!slot) {
        app::ShowMessage(this, graph::kAnnotationsFull);
    } else {
        // A slot below the count, taken once the count reached the chart's last slot, leaves it.
        state_.Graph.AnnotationCount = std::max(state_.Graph.AnnotationCount, *slot);
        // An empty text takes its slot all the same; it shows nothing and is never listed.
        PESGraph1->setGraphAnnotationType(*slot, mode == tmCross ? kAnnotCross : kAnnotNoSymbol);
        PESGraph1->setGraphAnnotationX(*slot, time);
        PESGraph1->setGraphAnnotationY(*slot, level);
        PESGraph1->setGraphAnnotationText(*slot, text);
    }
    redraw();
}

void TfrmGraph::PESGraph1DataHotSpot(bool, int subsetIndex, int pointIndex) {
    // One marker a chart; each press moves it.
    const double x = PESGraph1->XDataII(subsetIndex, pointIndex);
    const float y = PESGraph1->YData(subsetIndex, pointIndex);
    PESGraph1->setGraphAnnotationType(graph::kMarkerSlot, kAnnotCross);
    PESGraph1->setGraphAnnotationColor(graph::kMarkerSlot, kMarkerColor);
    PESGraph1->setGraphAnnotationX(graph::kMarkerSlot, x);
    PESGraph1->setGraphAnnotationY(graph::kMarkerSlot, double(y));
    PESGraph1->setGraphAnnotationText(graph::kMarkerSlot, graph::markerText(x, y, QLocale()));
    redraw();
}

void TfrmGraph::ToolButton13Click() {
    const std::vector<graph::AnnotationRow> rows =
        graph::annotationRows(state_.Graph.AnnotationCount, slotReader(*PESGraph1), QLocale());
    QPointer<TfrmGraph> self(this);
    const std::vector<int> erased = app::askAnnotationsToErase(this, rows);
    if (!self || erased.empty()) return;
    // An erased mark keeps its slot and its place, invisible and no longer listed.
    for (const int slot : erased) {
        PESGraph1->setGraphAnnotationType(slot, kAnnotNoSymbol);
        PESGraph1->setGraphAnnotationText(slot, QString());
    }
    redraw();
}

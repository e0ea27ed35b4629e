// Turning the chart state into QCustomPlot's plottables, axes and layout.
#include <qcustomplot.h>
#include <cmath>
#include <limits>

#include "platform/chart/OleDateTicker.h"
#include "platform/chart/Overlay.h"
#include "platform/chart/PEColors.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

namespace {

// Default subset colours, cycled by subset index when a subset has no style or its style colour
// has a zero alpha byte.
const QColor kSubsetColors[] = {Qt::black,   Qt::red,      Qt::blue,       Qt::darkGreen,
                                Qt::magenta, Qt::darkCyan, Qt::darkYellow, Qt::gray};

// Scales the application font by the settings' percentage and by factor, taking 9 pt when the font
// reports no point size: 9 pt at 120 % with factor 1.4 gives 15.12 pt. The size never drops below
// 1 pt, and the family changes only when the settings name one.
QFont chartFont(const QFont& appFont, const ChartSettings& s, double factor) {
    QFont f = appFont;
    if (!s.fontFamily.isEmpty()) f.setFamily(s.fontFamily);
    const double base = appFont.pointSizeF() > 0 ? appFont.pointSizeF() : 9.0;
    f.setPointSizeF(std::max(1.0, base * s.fontSizePercent / 100.0 * factor));
    return f;
}

// Axis line, ticks and tick labels take the axis colour; only the axis title takes the text
// colour.
void styleAxis(QCPAxis* axis, const QColor& color, const QColor& text, const QFont& font,
               const QString& label) {
    const QPen pen(color);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTickPen(pen);
    axis->setTickLabelColor(color);
    axis->setLabelColor(text);
    axis->setTickLabelFont(font);
    axis->setLabelFont(font);
    axis->setLabel(label);
}

// An earlier element is taken out of the layout first, so an empty text leaves no title behind.
// Each call inserts a new top row, so of two calls the later one sits above the earlier one.
void placeTitle(QCustomPlot* plot, QCPTextElement*& element, const QString& text, const QFont& font,
                const QColor& color) {
    if (element) {
        plot->plotLayout()->remove(element);
        element = nullptr;
    }
    if (text.isEmpty()) return;
    plot->plotLayout()->insertRow(0);
    element = new QCPTextElement(plot, text, font);
    element->setTextColor(color);
    plot->plotLayout()->addElement(0, 0, element);
}

}  // namespace

// Pushes the settings and subset styles onto the plot and records them as applied, clearing
// lookDirty_. Monochrome forces white backgrounds, black text and axes, a grey grid, and black
// subset pens told apart by line type only.
void PESGraph::syncLook() {
    const ChartSettings& s = state_.settings;
    lookDirty_ = false;
    appliedSettings_ = s;
    appliedStyles_ = state_.subsetStyles;
    const bool mono = s.viewingStyle == sgMonochrome;
    const QColor desk = mono ? QColor(Qt::white) : toQColor(s.deskColor);
    const QColor back = mono ? QColor(Qt::white) : toQColor(s.graphBackColor);
    const QColor text = mono ? QColor(Qt::black) : toQColor(s.textColor);
    const QFont font = chartFont(plot_->font(), s, 1.0);

    plot_->setBackground(desk);
    plot_->axisRect()->setBackground(back);
    styleAxis(plot_->xAxis, mono ? QColor(Qt::black) : toQColor(s.xAxisColor), text, font, s.xAxisLabel);
    styleAxis(plot_->yAxis, mono ? QColor(Qt::black) : toQColor(s.yAxisColor), text, font, s.yAxisLabel);

    if (s.dateTimeMode == sgVBDateTime) {
        // The date ticker is created only when the axis does not already carry one, so repeated
        // calls reuse it; leaving date mode swaps it for a plain ticker.
        auto ticker = qSharedPointerDynamicCast<OleDateTicker>(plot_->xAxis->ticker());
        if (!ticker) {
            ticker = QSharedPointer<OleDateTicker>::create();
            plot_->xAxis->setTicker(ticker);
        }
        ticker->setShowSeconds(s.dateTimeShowSeconds);
        ticker->setShowMilliseconds(s.dateTimeMilliSeconds);
    } else if (qSharedPointerDynamicCast<OleDateTicker>(plot_->xAxis->ticker())) {
        plot_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }

    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        QPen grid(mono ? QColor(Qt::gray) : toQColor(s.gridColor));
        // sgThin and sgNoGrid keep the plain solid pen; sgNoGrid hides the grid below instead.
        switch (s.gridStyle) {
            case sgThick:
                grid.setWidth(2);
                break;
            case sgDot:
                grid.setStyle(Qt::DotLine);
                break;
            case sgDash:
                grid.setStyle(Qt::DashLine);
                break;
            default:
                break;
        }
        axis->grid()->setPen(grid);
        axis->grid()->setVisible(s.gridStyle != sgNoGrid);
    }

    // The subtitle goes first because placeTitle puts each new element in row 0, so the main title
    // placed next ends up above it.
    placeTitle(plot_, subTitle_, s.subTitle, chartFont(plot_->font(), s, 1.1), text);
    placeTitle(
        plot_, title_, s.mainTitle,
        [&] {
            QFont f = chartFont(plot_->font(), s, 1.4);
            f.setBold(true);
            return f;
        }(),
        text);
    // Collapses the rows left empty where old titles were removed.
    plot_->plotLayout()->simplify();

    plot_->legend->setFont(font);
    plot_->legend->setTextColor(text);
    plot_->legend->setBrush(back);
    bool anyLabel = false;
    // The legend shows only when the setting asks for it and at least one subset label from
    // SubsetLabels is non-empty.
    for (int i = 0; i < state_.data.subsets; ++i) anyLabel = anyLabel || !SubsetLabels(i).isEmpty();
    plot_->legend->setVisible(s.showLegend && anyLabel);

    // Built anew in subset order; one by one, each removal would lay the whole legend out again.
    plot_->legend->clearItems();
    for (std::size_t i = 0; i < plottables_.size(); ++i) {
        QCPAbstractPlottable* p = plottables_[i];
        // The style list can be shorter than the plottables; a subset without a style gets its
        // palette colour and a thin solid line.
        const SubsetStyle* st = i < state_.subsetStyles.size() ? &state_.subsetStyles[i] : nullptr;
        QColor color = kSubsetColors[i % std::size(kSubsetColors)];
        int lineType = st ? st->lineType : kLineThinSolid;
        // A style colour counts only when its alpha byte is non-zero: subset 9 with a zero-alpha
        // style keeps kSubsetColors[9 % 8], red.
        if (st && PEalpha(st->color) != 0) color = toQColor(st->color);
        // i % 5 runs through line types 0 to 4, so subset 7 draws as kLineDot and subsets 0 and 5
        // share the thin solid line.
        if (mono) {
            color = Qt::black;
            lineType = int(i % 5);  // series told apart by their dashes
        }
        p->setPen(linePen(lineType, color));
        const QString label = st ? st->label : QString();
        p->setName(label);
        // Only labelled plottables enter the legend, in subset order because it was cleared above.
        if (!label.isEmpty()) p->addToLegend();
    }
}

// Matches the plottables to the subset count, removing the surplus from the end, then rebuilds
// every subset. autoDirty_ is set so the next syncRanges recomputes the data extent.
void PESGraph::syncData() {
    const int subsets = state_.data.subsets;
    while (int(plottables_.size()) > subsets) {
        removePlottable(plottables_.back());
        plottables_.pop_back();
        lookDirty_ = true;  // the legend follows the subsets
    }
    // New slots start as nullptr, so rebuildSubset creates a plottable of the kind the data's
    // order calls for.
    plottables_.resize(std::size_t(subsets), nullptr);
    indexOrder_.resize(std::size_t(subsets), false);
    for (int s = 0; s < subsets; ++s) rebuildSubset(s);
    dataDirty_ = false;
    autoDirty_ = true;
}

// A point is drawn only where both its values are finite: one infinite x would stretch an automatic
// axis over everything and leave the series a dot.
bool PESGraph::isNullPoint(std::size_t k) const {
    const double y = double(state_.data.y[k]);
    return y == state_.settings.nullDataValueY || !std::isfinite(y) || !std::isfinite(state_.data.x[k]);
}

// Fills a subset's plottable from its points: a QCPGraph while the drawn x values never decrease,
// otherwise a QCPCurve that keeps point order.
void PESGraph::rebuildSubset(int s) {
    const ChartData& d = state_.data;
    const int n = d.points;
    const std::size_t base = n ? d.index(s, 0) : 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Null points take the key of the point before them (the first drawn key when they lead), so they
    // keep the keys in order and break the line.
    int first = 0;
    while (first < n && isNullPoint(base + std::size_t(first))) ++first;
    // When every point is null there is no drawn key, and the null points all get key 0.0.
    double key = first < n ? d.x[base + std::size_t(first)] : 0.0;

    QCPAbstractPlottable*& plottable = plottables_[std::size_t(s)];
    auto* graph = qobject_cast<QCPGraph*>(plottable);
    // A graph of the same length is rewritten where it stands: no allocation, no page faults. Otherwise a
    // new vector (QCPGraphData is a primitive type, so it is zero-filled without constructor calls).
    const bool inPlace = graph && graph->data()->size() == n && n > 0;
    QVector<QCPGraphData> line;
    if (!inPlace) line.resize(n);
    QCPGraphData* out = inPlace ? &*graph->data()->begin() : line.data();
    const double* xs = n ? d.x.data() + base : nullptr;
    const float* ys = n ? d.y.data() + base : nullptr;
    const double null = state_.settings.nullDataValueY;
    bool sorted = true;
    // For x 1, 2, null, 4 the keys become 1, 2, 2, 4 with values y, y, NaN, y; a leading null
    // takes the first drawn key.
    for (int p = 0; p < n; ++p) {
        const double x = xs[p], y = double(ys[p]);
        if (y == null || !std::isfinite(y) || !std::isfinite(x)) {
            out[p].key = key;
            out[p].value = nan;
            continue;
        }
        // A drawn x below the last drawn key ends the pass: for x 1, 3, 2 it stops at 2. Output
        // written so far is abandoned, and the graph is swapped for a curve below.
        if (x < key) {
            sorted = false;
            break;
        }
        key = x;
        out[p].key = x;
        out[p].value = y;
    }

    // A plottable whose kind disagrees with the order found (a curve for sorted data, a graph for
    // unsorted) is removed; one of the matching kind is kept.
    if (plottable && (qobject_cast<QCPCurve*>(plottable) != nullptr) == sorted) {
        removePlottable(plottable);
        plottable = nullptr;
        graph = nullptr;
        lookDirty_ = true;  // its replacement needs pen and name
    }
    indexOrder_[std::size_t(s)] = !sorted;

    if (sorted) {
        // Time-ordered: QCPGraph with its sampling, the fast path.
        if (!graph) {
            graph = plot_->addGraph();
            graph->setAdaptiveSampling(true);
            plottable = graph;
            lookDirty_ = true;
        }
        // In place, the points already sit in the graph's own storage; otherwise the new vector is
        // handed over, with true marking its keys as already sorted.
        if (!inPlace) graph->data()->set(line, true);
        return;
    }
    // A table can hold rows out of time order: draw them in point order.
    line = {};
    auto* curve = qobject_cast<QCPCurve*>(plottable);
    if (!curve) {
        curve = new QCPCurve(plot_->xAxis, plot_->yAxis);
        plottable = curve;
        lookDirty_ = true;
    }
    // t is the point index, so the curve joins points in table order; a null point keeps its raw x
    // and gets a NaN value that breaks the line.
    QVector<QCPCurveData> v(n);
    QCPCurveData* cout = v.data();
    for (int p = 0; p < n; ++p) {
        const std::size_t k = base + std::size_t(p);
        cout[p].t = p;
        cout[p].key = d.x[k];
        cout[p].value = isNullPoint(k) ? nan : double(d.y[k]);
    }
    curve->data()->set(v, true);
}

// The data's own extent, needed only where a scale is not fully manual.
void PESGraph::computeAutoRanges() {
    // Scans every subset's points together. When none is drawable haveAuto_ stays false, the
    // previous auto values stay as they were, and syncRanges falls back to 0 to 1.
    autoDirty_ = false;
    haveAuto_ = false;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    const ChartData& d = state_.data;
    for (std::size_t k = 0; k < d.y.size(); ++k) {
        if (isNullPoint(k)) continue;
        minX = std::min(minX, d.x[k]);
        maxX = std::max(maxX, d.x[k]);
        minY = std::min(minY, double(d.y[k]));
        maxY = std::max(maxY, double(d.y[k]));
        haveAuto_ = true;
    }
    if (haveAuto_) autoMinX_ = minX, autoMaxX_ = maxX, autoMinY_ = minY, autoMaxY_ = maxY;
}

void PESGraph::syncRanges() {
    const ChartSettings& s = state_.settings;
    // The extent is recomputed only after a data change, and only when at least one axis is not
    // manual at both ends.
    if (autoDirty_ &&
        (s.manualScaleControlX != sgManualMinAndMax || s.manualScaleControlY != sgManualMinAndMax))
        computeAutoRanges();
    const double autoMinX = haveAuto_ ? autoMinX_ : 0.0, autoMaxX = haveAuto_ ? autoMaxX_ : 1.0;
    const double autoMinY = haveAuto_ ? autoMinY_ : 0.0, autoMaxY = haveAuto_ ? autoMaxY_ : 1.0;
    // Date-times stay within the years 100 to 9999 that the date arithmetic handles; plain numbers
    // within a range the axes can still tick.
    const bool dates = s.dateTimeMode == sgVBDateTime;
    // Each end is manual or automatic by its own control bit: sgManualMin with manual min 10 and
    // auto 0 to 50 gives 10 to 50. A non-finite end resets to 0 to 1; then both ends are clamped,
    // swapped if reversed, and widened when too narrow. For lo = hi = 5, need is max(1e-9, 5e-12)
    // = 1e-9, giving 5 - 5e-10 to 5 + 5e-10.
    const auto pick = [](bool dates, int control, double manualMin, double manualMax, double autoMin,
                         double autoMax, double minSpan) {
        double lo = (control & sgManualMin) ? manualMin : autoMin;
        double hi = (control & sgManualMax) ? manualMax : autoMax;
        if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0.0, hi = 1.0;
        const double limitLo = dates ? -657434.0 : -1e15, limitHi = dates ? 2958465.0 : 1e15;
        lo = std::clamp(lo, limitLo, limitHi);
        hi = std::clamp(hi, limitLo, limitHi);
        if (lo > hi) std::swap(lo, hi);
        const double need = std::max(minSpan, std::max(std::abs(lo), std::abs(hi)) * 1e-12);
        if (hi - lo < need) lo -= need / 2, hi += need / 2;
        return std::pair{lo, hi};
    };
    // In date mode x counts days, so this smallest span is one millisecond.
    const double minSpanX = dates ? 1e-3 / 86400.0 : 1e-9;
    std::tie(baseMinX_, baseMaxX_) =
        pick(dates, s.manualScaleControlX, s.manualMinX, s.manualMaxX, autoMinX, autoMaxX, minSpanX);
    std::tie(baseMinY_, baseMaxY_) =
        pick(false, s.manualScaleControlY, s.manualMinY, s.manualMaxY, autoMinY, autoMaxY, 1e-9);
    // A zoom, when set, decides what is shown, but the base range from the settings and data is
    // stored either way.
    applyRange(true, zoomX_ ? QCPRange(zoomX_->first, zoomX_->second) : QCPRange(baseMinX_, baseMaxX_));
    applyRange(false, zoomY_ ? QCPRange(zoomY_->first, zoomY_->second) : QCPRange(baseMinY_, baseMaxY_));
}

void PESGraph::applyRange(bool horizontal, const QCPRange& r) {
    (horizontal ? plot_->xAxis : plot_->yAxis)->setRange(r);
}

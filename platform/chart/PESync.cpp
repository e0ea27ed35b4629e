// Turning the chart state into QCustomPlot's plottables, axes and layout.
#include <qcustomplot.h>
#include <cmath>
#include <limits>

#include "platform/chart/OleDateTicker.h"
#include "platform/chart/Overlay.h"
#include "platform/chart/PEColors.h"
#include "platform/chart/PESGraph.h"

using namespace pe;

namespace {

const QColor kSubsetColors[] = {Qt::black,   Qt::red,      Qt::blue,       Qt::darkGreen,
                                Qt::magenta, Qt::darkCyan, Qt::darkYellow, Qt::gray};

QFont chartFont(const QFont& appFont, const ChartSettings& s, double factor) {
    QFont f = appFont;
    if (!s.fontFamily.isEmpty()) f.setFamily(s.fontFamily);
    const double base = appFont.pointSizeF() > 0 ? appFont.pointSizeF() : 9.0;
    f.setPointSizeF(std::max(1.0, base * s.fontSizePercent / 100.0 * factor));
    return f;
}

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

void PESGraph::syncLook() {
    const ChartSettings& s = m_state.settings;
    m_lookDirty = false;
    m_appliedSettings = s;
    m_appliedStyles = m_state.subsetStyles;
    const bool mono = s.viewingStyle == sgMonochrome;
    const QColor desk = mono ? QColor(Qt::white) : toQColor(s.deskColor);
    const QColor back = mono ? QColor(Qt::white) : toQColor(s.graphBackColor);
    const QColor text = mono ? QColor(Qt::black) : toQColor(s.textColor);
    const QFont font = chartFont(m_plot->font(), s, 1.0);

    m_plot->setBackground(desk);
    m_plot->axisRect()->setBackground(back);
    styleAxis(m_plot->xAxis, mono ? QColor(Qt::black) : toQColor(s.xAxisColor), text, font, s.xAxisLabel);
    styleAxis(m_plot->yAxis, mono ? QColor(Qt::black) : toQColor(s.yAxisColor), text, font, s.yAxisLabel);

    if (s.dateTimeMode == sgVBDateTime) {
        auto ticker = qSharedPointerDynamicCast<OleDateTicker>(m_plot->xAxis->ticker());
        if (!ticker) {
            ticker = QSharedPointer<OleDateTicker>::create();
            m_plot->xAxis->setTicker(ticker);
        }
        ticker->setShowSeconds(s.dateTimeShowSeconds);
        ticker->setShowMilliseconds(s.dateTimeMilliSeconds);
    } else if (qSharedPointerDynamicCast<OleDateTicker>(m_plot->xAxis->ticker())) {
        m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }

    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
        QPen grid(mono ? QColor(Qt::gray) : toQColor(s.gridColor));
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

    placeTitle(m_plot, m_subTitle, s.subTitle, chartFont(m_plot->font(), s, 1.1), text);
    placeTitle(
        m_plot, m_title, s.mainTitle,
        [&] {
            QFont f = chartFont(m_plot->font(), s, 1.4);
            f.setBold(true);
            return f;
        }(),
        text);
    m_plot->plotLayout()->simplify();

    m_plot->legend->setFont(font);
    m_plot->legend->setTextColor(text);
    m_plot->legend->setBrush(back);
    bool anyLabel = false;
    for (int i = 0; i < m_state.data.subsets; ++i) anyLabel = anyLabel || !SubsetLabels(i).isEmpty();
    m_plot->legend->setVisible(s.showLegend && anyLabel);

    for (std::size_t i = 0; i < m_plottables.size(); ++i) {
        QCPAbstractPlottable* p = m_plottables[i];
        const SubsetStyle* st = i < m_state.subsetStyles.size() ? &m_state.subsetStyles[i] : nullptr;
        QColor color = kSubsetColors[i % std::size(kSubsetColors)];
        int lineType = st ? st->lineType : PELT_THINSOLID;
        if (st && PEalpha(st->color) != 0) color = toQColor(st->color);
        if (mono) {
            color = Qt::black;
            lineType = int(i % 5);  // series told apart by their dashes
        }
        p->setPen(linePen(lineType, color));
        const QString label = st ? st->label : QString();
        p->setName(label);
        if (label.isEmpty())
            p->removeFromLegend();
        else
            p->addToLegend();
    }
}

void PESGraph::syncData() {
    const int subsets = m_state.data.subsets;
    while (int(m_plottables.size()) > subsets) {
        m_plot->removePlottable(m_plottables.back());
        m_plottables.pop_back();
        m_lookDirty = true;  // the legend follows the subsets
    }
    m_plottables.resize(std::size_t(subsets), nullptr);
    m_indexOrder.resize(std::size_t(subsets), false);
    for (int s = 0; s < subsets; ++s) rebuildSubset(s);
    m_dataDirty = false;
    m_autoDirty = true;
}

bool PESGraph::isNullPoint(std::size_t k) const {
    const double y = double(m_state.data.y[k]);
    return y == m_state.settings.nullDataValueY || !std::isfinite(y) || std::isnan(m_state.data.x[k]);
}

void PESGraph::rebuildSubset(int s) {
    const ChartData& d = m_state.data;
    const int n = d.points;
    const std::size_t base = n ? d.index(s, 0) : 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Null points take the key of the point before them (the first drawn key when they lead), so they
    // keep the keys in order and break the line.
    int first = 0;
    while (first < n && isNullPoint(base + std::size_t(first))) ++first;
    double key = first < n ? d.x[base + std::size_t(first)] : 0.0;

    QCPAbstractPlottable*& plottable = m_plottables[std::size_t(s)];
    auto* graph = qobject_cast<QCPGraph*>(plottable);
    // A graph of the same length is rewritten where it stands: no allocation, no page faults. Otherwise a
    // new vector (QCPGraphData is a primitive type, so it is zero-filled without constructor calls).
    const bool inPlace = graph && graph->data()->size() == n && n > 0;
    QVector<QCPGraphData> line;
    if (!inPlace) line.resize(n);
    QCPGraphData* out = inPlace ? &*graph->data()->begin() : line.data();
    const double* xs = n ? d.x.data() + base : nullptr;
    const float* ys = n ? d.y.data() + base : nullptr;
    const double null = m_state.settings.nullDataValueY;
    bool sorted = true;
    for (int p = 0; p < n; ++p) {
        const double x = xs[p], y = double(ys[p]);
        if (y == null || !std::isfinite(y) || std::isnan(x)) {
            out[p].key = key;
            out[p].value = nan;
            continue;
        }
        if (x < key) {
            sorted = false;
            break;
        }
        key = x;
        out[p].key = x;
        out[p].value = y;
    }

    if (plottable && (qobject_cast<QCPCurve*>(plottable) != nullptr) == sorted) {
        m_plot->removePlottable(plottable);
        plottable = nullptr;
        graph = nullptr;
        m_lookDirty = true;  // its replacement needs pen and name
    }
    m_indexOrder[std::size_t(s)] = !sorted;

    if (sorted) {
        // Time-ordered: QCPGraph with its sampling, the fast path.
        if (!graph) {
            graph = m_plot->addGraph();
            graph->setAdaptiveSampling(true);
            plottable = graph;
            m_lookDirty = true;
        }
        if (!inPlace) graph->data()->set(line, true);
        return;
    }
    // A table can hold rows out of time order: draw them in point order.
    line = {};
    auto* curve = qobject_cast<QCPCurve*>(plottable);
    if (!curve) {
        curve = new QCPCurve(m_plot->xAxis, m_plot->yAxis);
        plottable = curve;
        m_lookDirty = true;
    }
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
    m_autoDirty = false;
    m_haveAuto = false;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    const ChartData& d = m_state.data;
    for (std::size_t k = 0; k < d.y.size(); ++k) {
        if (isNullPoint(k)) continue;
        minX = std::min(minX, d.x[k]);
        maxX = std::max(maxX, d.x[k]);
        minY = std::min(minY, double(d.y[k]));
        maxY = std::max(maxY, double(d.y[k]));
        m_haveAuto = true;
    }
    if (m_haveAuto) m_autoMinX = minX, m_autoMaxX = maxX, m_autoMinY = minY, m_autoMaxY = maxY;
}

void PESGraph::syncRanges() {
    const ChartSettings& s = m_state.settings;
    if (m_autoDirty &&
        (s.manualScaleControlX != sgManualMinAndMax || s.manualScaleControlY != sgManualMinAndMax))
        computeAutoRanges();
    const double autoMinX = m_haveAuto ? m_autoMinX : 0.0, autoMaxX = m_haveAuto ? m_autoMaxX : 1.0;
    const double autoMinY = m_haveAuto ? m_autoMinY : 0.0, autoMaxY = m_haveAuto ? m_autoMaxY : 1.0;
    // Date-times stay within the years 100 to 9999 that the date arithmetic handles; plain numbers
    // within a range the axes can still tick.
    const bool dates = s.dateTimeMode == sgVBDateTime;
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
    const double minSpanX = dates ? 1e-3 / 86400.0 : 1e-9;
    std::tie(m_baseMinX, m_baseMaxX) =
        pick(dates, s.manualScaleControlX, s.manualMinX, s.manualMaxX, autoMinX, autoMaxX, minSpanX);
    std::tie(m_baseMinY, m_baseMaxY) =
        pick(false, s.manualScaleControlY, s.manualMinY, s.manualMaxY, autoMinY, autoMaxY, 1e-9);
    applyRange(true, m_zoomX ? QCPRange(m_zoomX->first, m_zoomX->second) : QCPRange(m_baseMinX, m_baseMaxX));
    applyRange(false, m_zoomY ? QCPRange(m_zoomY->first, m_zoomY->second) : QCPRange(m_baseMinY, m_baseMaxY));
}

void PESGraph::applyRange(bool horizontal, const QCPRange& r) {
    (horizontal ? m_plot->xAxis : m_plot->yAxis)->setRange(r);
}

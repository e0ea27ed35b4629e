#include "platform/chart/PESGraph.h"

#include <qcustomplot.h>
#include <QDialog>
#include <QGridLayout>
#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/Overlay.h"

using namespace pe;

namespace {

PESGraph::DialogRunner& dialogRunner() {
    static PESGraph::DialogRunner runner;
    return runner;
}

template <class T>
T* slot(std::vector<T>& list, int i, bool create) {
    if (i < 0 || i >= kMaxSlots) return nullptr;
    if (std::size_t(i) >= list.size()) {
        if (!create) return nullptr;
        list.resize(std::size_t(i) + 1);
    }
    return &list[std::size_t(i)];
}

template <class T>
const T* slot(const std::vector<T>& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? &list[std::size_t(i)] : nullptr;
}

}  // namespace

PESGraph::PESGraph(QWidget* parent) : QWidget(parent) {
    m_plot = new QCustomPlot(this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar->hide();
    m_vbar->hide();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_plot, 0, 0);
    grid->addWidget(m_vbar, 0, 1);
    grid->addWidget(m_hbar, 1, 0);

    m_plot->setInteractions({});
    // Crisp one-pixel lines, and no antialiasing cost on a million points.
    m_plot->setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeSubGrid | QCP::aeAxes);
    m_plot->setMouseTracking(true);
    m_plot->installEventFilter(this);
    m_plot->addLayer(QStringLiteral("annotations"), m_plot->layer(QStringLiteral("main")),
                     QCustomPlot::limAbove);
    m_overlay = new Overlay(m_plot, *this);
    m_plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    m_plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    m_plot->setAutoAddPlottableToLegend(false);  // only labelled subsets go in, see syncLook
    m_band = new QRubberBand(QRubberBand::Rectangle, m_plot);

    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) { scrollBarMoved(true, v); });
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) { scrollBarMoved(false, v); });

    setArrowCursor(1);
    resetImage();
}

PESGraph::~PESGraph() = default;

// ---- data -------------------------------------------------------------------------------------------

void PESGraph::setSubsets(int n) {
    m_state.data.resize(n, m_state.data.points);
    m_dataDirty = true;
}

void PESGraph::setPoints(int n) {
    m_state.data.resize(m_state.data.subsets, n);
    m_dataDirty = true;
}

double PESGraph::XDataII(int s, int p) const {
    const ChartData& d = m_state.data;
    return d.contains(s, p) ? d.x[d.index(s, p)] : 0.0;
}

float PESGraph::YData(int s, int p) const {
    const ChartData& d = m_state.data;
    return d.contains(s, p) ? d.y[d.index(s, p)] : 0.0f;
}

namespace {
template <class T>
void writeIndexed(ChartData& d, std::vector<T>& a, int s, int p, T v) {
    if (s == -1) {
        std::fill(a.begin(), a.end(), v);
    } else if (p == -1 && s >= 0 && s < d.subsets) {
        std::fill_n(a.begin() + qsizetype(d.index(s, 0)), d.points, v);
    } else if (d.contains(s, p)) {
        a[d.index(s, p)] = v;
    }
}
}  // namespace

void PESGraph::setXDataII(int s, int p, double v) {
    writeIndexed(m_state.data, m_state.data.x, s, p, v);
    m_dataDirty = true;
}

void PESGraph::setYData(int s, int p, float v) {
    writeIndexed(m_state.data, m_state.data.y, s, p, v);
    m_dataDirty = true;
}

void PESGraph::setXDataBulk(const double* values, qsizetype count) {
    if (!values || count <= 0) return;
    std::copy_n(values, std::min<std::size_t>(std::size_t(count), m_state.data.x.size()),
                m_state.data.x.begin());
    m_dataDirty = true;
}

void PESGraph::setYDataBulk(const float* values, qsizetype count) {
    if (!values || count <= 0) return;
    std::copy_n(values, std::min<std::size_t>(std::size_t(count), m_state.data.y.size()),
                m_state.data.y.begin());
    m_dataDirty = true;
}

void PESGraph::xDataBulk(double* out, qsizetype count) const {
    if (out && count > 0)
        std::copy_n(m_state.data.x.begin(), std::min<std::size_t>(std::size_t(count), m_state.data.x.size()),
                    out);
}

void PESGraph::yDataBulk(float* out, qsizetype count) const {
    if (out && count > 0)
        std::copy_n(m_state.data.y.begin(), std::min<std::size_t>(std::size_t(count), m_state.data.y.size()),
                    out);
}

// ---- indexed look and annotations -------------------------------------------------------------------

SubsetStyle& PESGraph::subsetStyle(int i) {
    static SubsetStyle sink;
    SubsetStyle* s = slot(m_state.subsetStyles, i, true);
    if (!s) {
        sink = {};
        return sink;
    }
    return *s;
}

QString PESGraph::SubsetLabels(int i) const {
    const auto* s = slot(m_state.subsetStyles, i);
    return s ? s->label : QString();
}
void PESGraph::setSubsetLabels(int i, const QString& v) {
    subsetStyle(i).label = v;
}
std::uint32_t PESGraph::SubsetColors(int i) const {
    const auto* s = slot(m_state.subsetStyles, i);
    return s ? s->color : 0;
}
void PESGraph::setSubsetColors(int i, std::uint32_t v) {
    subsetStyle(i).color = v;
}
int PESGraph::SubsetLineTypes(int i) const {
    const auto* s = slot(m_state.subsetStyles, i);
    return s ? s->lineType : PELT_THINSOLID;
}
void PESGraph::setSubsetLineTypes(int i, int v) {
    subsetStyle(i).lineType = std::clamp(v, 0, PELT_LAST);
}

void PESGraph::setSubsetStyles(std::vector<SubsetStyle> styles) {
    if (styles.size() > std::size_t(kMaxSlots)) styles.resize(std::size_t(kMaxSlots));
    m_state.subsetStyles = std::move(styles);
}

VertLineAnnotation* PESGraph::vertLine(int i, bool create) {
    return slot(m_state.vertLines, i, create);
}
const VertLineAnnotation* PESGraph::vertLine(int i) const {
    return slot(m_state.vertLines, i);
}
GraphAnnotation* PESGraph::graphAnnotation(int i, bool create) {
    return slot(m_state.graphAnnotations, i, create);
}
const GraphAnnotation* PESGraph::graphAnnotation(int i) const {
    return slot(m_state.graphAnnotations, i);
}

double PESGraph::VertLineAnnotation(int i) const {
    const auto* v = vertLine(i);
    return v ? v->x : 0.0;
}
void PESGraph::setVertLineAnnotation(int i, double x) {
    if (auto* v = vertLine(i, true)) v->x = x;
}
QString PESGraph::VertLineAnnotationText(int i) const {
    const auto* v = vertLine(i);
    return v ? v->text : QString();
}
void PESGraph::setVertLineAnnotationText(int i, const QString& t) {
    if (auto* v = vertLine(i, true)) v->text = t;
}
int PESGraph::VertLineAnnotationType(int i) const {
    const auto* v = vertLine(i);
    return v ? v->type : PELT_THINSOLID;
}
void PESGraph::setVertLineAnnotationType(int i, int t) {
    if (auto* v = vertLine(i, true)) v->type = std::clamp(t, 0, PELT_LAST);
}
std::uint32_t PESGraph::VertLineAnnotationColor(int i) const {
    const auto* v = vertLine(i);
    return v ? v->color : 0;
}
void PESGraph::setVertLineAnnotationColor(int i, std::uint32_t c) {
    if (auto* v = vertLine(i, true)) v->color = c;
}

double PESGraph::GraphAnnotationX(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->x : 0.0;
}
void PESGraph::setGraphAnnotationX(int i, double v) {
    if (auto* a = graphAnnotation(i, true)) a->x = v;
}
double PESGraph::GraphAnnotationY(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->y : 0.0;
}
void PESGraph::setGraphAnnotationY(int i, double v) {
    if (auto* a = graphAnnotation(i, true)) a->y = v;
}
int PESGraph::GraphAnnotationType(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->type : PEGAT_NOSYMBOL;
}
void PESGraph::setGraphAnnotationType(int i, int v) {
    if (auto* a = graphAnnotation(i, true)) a->type = v;
}
QString PESGraph::GraphAnnotationText(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->text : QString();
}
void PESGraph::setGraphAnnotationText(int i, const QString& v) {
    if (auto* a = graphAnnotation(i, true)) a->text = v;
}
std::uint32_t PESGraph::GraphAnnotationColor(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->color : 0;
}
void PESGraph::setGraphAnnotationColor(int i, std::uint32_t v) {
    if (auto* a = graphAnnotation(i, true)) a->color = v;
}

// ---- cursor -----------------------------------------------------------------------------------------

void PESGraph::setArrowCursor(int v) {
    m_state.settings.arrowCursor = v;
    switch (v) {
        case 0:
            m_plot->setCursor(Qt::CrossCursor);
            break;
        case 1:
            m_plot->setCursor(Qt::ArrowCursor);
            break;
        case 2:
            m_plot->setCursor(Qt::IBeamCursor);
            break;
        default:
            m_plot->setCursor(m_customCursor);
            break;
    }
}

void PESGraph::setArrowCursor(const QCursor& cursor) {
    m_customCursor = cursor;
    m_state.settings.arrowCursor = -1;
    m_plot->setCursor(cursor);
}

// ---- actions ----------------------------------------------------------------------------------------

void PESGraph::setPEactions(int action) {
    m_lastAction = action;
    switch (action) {
        case sgReinitAndReset:
            reinit();
            break;
        case sgResetImage:
            resetImage();
            break;
        case sgInvalidateImage:
            m_plot->update();
            break;
        case sgCustomize:
            customize();
            break;
        case sgPrintDialog:
            printDialog();
            break;
        case sgUndoZoom:
            undoZoom();
            break;
        default:
            break;  // actions this kit does not offer are ignored
    }
}

void PESGraph::reinit() {
    for (QCPAbstractPlottable* p : m_plottables) m_plot->removePlottable(p);
    m_plottables.clear();
    m_indexOrder.clear();
    m_dataDirty = true;
    resetImage();
}

void PESGraph::resetImage() {
    if (m_dataDirty) syncData();
    if (m_lookDirty || !(m_appliedSettings == m_state.settings) || m_appliedStyles != m_state.subsetStyles)
        syncLook();
    syncRanges();
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
}

QRect PESGraph::PropPlotRect() const {
    const QRect r = m_plot->axisRect()->rect();
    return r.translated(m_plot->pos());
}

void PESGraph::convertPoint(int direction, int& x, int& y, double& xValue, double& yValue) const {
    const QPoint origin = m_plot->pos();
    if (direction == 0) {
        xValue = m_plot->xAxis->pixelToCoord(x - origin.x());
        yValue = m_plot->yAxis->pixelToCoord(y - origin.y());
    } else {
        // Values far off the axes land far off the chart, never beyond what an int holds.
        const auto pixel = [](double v) {
            return int(std::round(std::clamp(std::isnan(v) ? 0.0 : v, -1e8, 1e8)));
        };
        x = pixel(m_plot->xAxis->coordToPixel(xValue)) + origin.x();
        y = pixel(m_plot->yAxis->coordToPixel(yValue)) + origin.y();
    }
}

bool PESGraph::drawsInIndexOrder(int s) const {
    return s >= 0 && std::size_t(s) < m_indexOrder.size() && m_indexOrder[std::size_t(s)];
}

QImage PESGraph::currentImage() const {
    return m_plot->grab().toImage();
}

QByteArray PESGraph::storeState() const {
    return encodeChartState(m_state);
}

bool PESGraph::loadState(QByteArrayView block) {
    std::optional<ChartState> parsed = decodeChartState(block);
    if (!parsed) return false;
    m_state = std::move(*parsed);
    m_zoomX.reset();
    m_zoomY.reset();
    m_dataDirty = true;
    setArrowCursor(m_state.settings.arrowCursor);
    return true;
}

void PESGraph::setDialogRunner(DialogRunner runner) {
    dialogRunner() = std::move(runner);
}

int PESGraph::runDialog(QDialog& dialog) {
    if (dialogRunner()) return dialogRunner()(dialog);
    return dialog.exec();
}

/*
 * Implements the chart widget: a plot, two hidden scroll bars and a rubber band sit in a grid, and
 * every property lives in state_. Writers only change state_ and set dataDirty_; resetImage later
 * pushes the data, the look and the ranges into the plot and queues a replot. Indexed accessors go
 * through the slot helpers, which grow a vector on writes up to a cap and give null outside it.
 * Actions arrive through setPEactions, and modal dialogs go through one runner shared by every
 * chart.
 */
#include "platform/chart/PESGraph.h"

#include <qcustomplot.h>
#include <QDialog>
#include <QGridLayout>
#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/ChartPlot.h"
#include "platform/chart/Overlay.h"

using namespace qm764::chart;

namespace {

// A function-local static, so one runner serves every PESGraph; while it is empty, runDialog falls
// back to exec.
PESGraph::DialogRunner& dialogRunner() {
    static PESGraph::DialogRunner runner;
    return runner;
}

// Write lookup: an index that is negative or at or above max gives null. With create, the list
// grows to i+1 with default elements, so i=5 on a list of 2 makes 6 entries and default-fills 2 to
// 4. Without create, an index past the end gives null even when it is under max.
template <class T>
T* slot(std::vector<T>& list, int i, bool create, int max) {
    if (i < 0 || i >= max) return nullptr;
    if (std::size_t(i) >= list.size()) {
        if (!create) return nullptr;
        list.resize(std::size_t(i) + 1);
    }
    return &list[std::size_t(i)];
}

// Read lookup never grows the list; an index past the current size gives null, and the getters
// turn that into their default.
template <class T>
const T* slot(const std::vector<T>& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? &list[std::size_t(i)] : nullptr;
}

}  // namespace

PESGraph::PESGraph(QWidget* parent) : QWidget(parent) {
    auto* plot = new ChartPlot(this);
    plot_ = plot;
    connect(plot, &ChartPlot::laidOutOnScreen, this, &PESGraph::laidOut);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_->hide();
    vbar_->hide();
    hbar_->setAccessibleName(tr("Chart horizontal"));
    vbar_->setAccessibleName(tr("Chart vertical"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(plot_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);

    // The plot gets no built-in interactions; mouse input reaches the chart through the event
    // filter installed below.
    plot_->setInteractions({});
    // Crisp one-pixel lines, and no antialiasing cost on a million points.
    plot_->setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeSubGrid | QCP::aeAxes);
    plot_->setMouseTracking(true);
    // A click gives the plot the focus, and a screen reader speaks the name of what has it.
    plot_->setAccessibleName(tr("Chart"));
    plot_->installEventFilter(this);
    // The annotations layer sits above main, so items placed on it draw over the plottables.
    plot_->addLayer(QStringLiteral("annotations"), plot_->layer(QStringLiteral("main")),
                    QCustomPlot::limAbove);
    overlay_ = new Overlay(plot_, state_);
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    plot_->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot_->setAutoAddPlottableToLegend(false);  // only labelled subsets go in, see syncLook
    band_ = new QRubberBand(QRubberBand::Rectangle, plot_);

    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { scrollBarMoved(true, v); });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { scrollBarMoved(false, v); });

    // Sets the arrow cursor and records it in the settings before the first resetImage, which
    // syncs everything because dataDirty_ starts true.
    setArrowCursor(1);
    resetImage();
}

PESGraph::~PESGraph() {
    // QCustomPlot removes the plottables one by one and lays the legend out again after each.
    dropLegend();
}

// ---- data -------------------------------------------------------------------------------------------

void PESGraph::setSubsets(int n) {
    // Keeps the point count and changes only the subset count; the next resetImage rebuilds the
    // plot from the new layout.
    state_.data.resize(n, state_.data.points);
    dataDirty_ = true;
}

void PESGraph::setPoints(int n) {
    state_.data.resize(state_.data.subsets, n);
    dataDirty_ = true;
}

double PESGraph::XDataII(int s, int p) const {
    const ChartData& d = state_.data;
    return d.contains(s, p) ? d.x[d.index(s, p)] : 0.0;
}

float PESGraph::YData(int s, int p) const {
    const ChartData& d = state_.data;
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
    writeIndexed(state_.data, state_.data.x, s, p, v);
    dataDirty_ = true;
}

void PESGraph::setYData(int s, int p, float v) {
    writeIndexed(state_.data, state_.data.y, s, p, v);
    dataDirty_ = true;
}

void PESGraph::setXDataBulk(const double* values, qsizetype count) {
    // Null input or a count of zero or less changes nothing and leaves the data clean. Otherwise
    // at most the array's size is copied: extra values are ignored and a short input leaves the
    // tail as it was.
    if (!values || count <= 0) return;
    std::copy_n(values, std::min<std::size_t>(std::size_t(count), state_.data.x.size()),
                state_.data.x.begin());
    dataDirty_ = true;
}

void PESGraph::setYDataBulk(const float* values, qsizetype count) {
    if (!values || count <= 0) return;
    std::copy_n(values, std::min<std::size_t>(std::size_t(count), state_.data.y.size()),
                state_.data.y.begin());
    dataDirty_ = true;
}

void PESGraph::xDataBulk(double* out, qsizetype count) const {
    // The caller's buffer must hold count values; fewer are written when the array is smaller.
    if (out && count > 0)
        std::copy_n(state_.data.x.begin(), std::min<std::size_t>(std::size_t(count), state_.data.x.size()),
                    out);
}

void PESGraph::yDataBulk(float* out, qsizetype count) const {
    if (out && count > 0)
        std::copy_n(state_.data.y.begin(), std::min<std::size_t>(std::size_t(count), state_.data.y.size()),
                    out);
}

// ---- indexed look and annotations -------------------------------------------------------------------

SubsetStyle& PESGraph::subsetStyle(int i) {
    // Writes to an index the slot helper rejects land in a shared throwaway, reset on each call,
    // so the setters need no checks and such values never stick.
    static SubsetStyle sink;
    SubsetStyle* s = slot(state_.subsetStyles, i, true, kMaxSubsets);
    if (!s) {
        sink = {};
        return sink;
    }
    return *s;
}

QString PESGraph::SubsetLabels(int i) const {
    const auto* s = slot(state_.subsetStyles, i);
    return s ? s->label : QString();
}
void PESGraph::setSubsetLabels(int i, const QString& v) {
    subsetStyle(i).label = fittedText(v, kMaxLabelLength);
}
std::uint32_t PESGraph::SubsetColors(int i) const {
    const auto* s = slot(state_.subsetStyles, i);
    return s ? s->color : 0;
}
void PESGraph::setSubsetColors(int i, std::uint32_t v) {
    subsetStyle(i).color = v;
}
int PESGraph::SubsetLineTypes(int i) const {
    const auto* s = slot(state_.subsetStyles, i);
    return s ? s->lineType : kLineThinSolid;
}
void PESGraph::setSubsetLineTypes(int i, int v) {
    // Out-of-range types are held to the valid range, so -3 becomes 0.
    subsetStyle(i).lineType = std::clamp(v, 0, kLastLineType);
}

// Replaces the whole list, cut to kMaxSubsets with labels fitted. resetImage sees that it differs
// from appliedStyles_ and applies the look again.
void PESGraph::setSubsetStyles(std::vector<SubsetStyle> styles) {
    if (styles.size() > std::size_t(kMaxSubsets)) styles.resize(std::size_t(kMaxSubsets));
    for (SubsetStyle& s : styles) s.label = fittedText(std::move(s.label), kMaxLabelLength);
    state_.subsetStyles = std::move(styles);
}

VertLineAnnotation* PESGraph::vertLine(int i, bool create) {
    return slot(state_.vertLines, i, create, kMaxVertLines);
}
const VertLineAnnotation* PESGraph::vertLine(int i) const {
    return slot(state_.vertLines, i);
}
GraphAnnotation* PESGraph::graphAnnotation(int i, bool create) {
    return slot(state_.graphAnnotations, i, create, kMaxGraphAnnotations);
}
const GraphAnnotation* PESGraph::graphAnnotation(int i) const {
    return slot(state_.graphAnnotations, i);
}

double PESGraph::VertLineAnnotation(int i) const {
    const auto* v = vertLine(i);
    return v ? v->x : 0.0;
}
void PESGraph::setVertLineAnnotation(int i, double x) {
    // The setters create the annotation on demand; indexes at or past the cap are dropped
    // silently.
    if (auto* v = vertLine(i, true)) v->x = x;
}
QString PESGraph::VertLineAnnotationText(int i) const {
    const auto* v = vertLine(i);
    return v ? v->text : QString();
}
void PESGraph::setVertLineAnnotationText(int i, const QString& t) {
    if (auto* v = vertLine(i, true)) v->text = fittedText(t, kMaxLabelLength);
}
int PESGraph::VertLineAnnotationType(int i) const {
    const auto* v = vertLine(i);
    return v ? v->type : kLineThinSolid;
}
void PESGraph::setVertLineAnnotationType(int i, int t) {
    if (auto* v = vertLine(i, true)) v->type = std::clamp(t, 0, kLastLineType);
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
    return a ? a->type : kAnnotNoSymbol;
}
void PESGraph::setGraphAnnotationType(int i, int v) {
    if (auto* a = graphAnnotation(i, true)) a->type = v;
}
QString PESGraph::GraphAnnotationText(int i) const {
    const auto* a = graphAnnotation(i);
    return a ? a->text : QString();
}
void PESGraph::setGraphAnnotationText(int i, const QString& v) {
    if (auto* a = graphAnnotation(i, true)) a->text = fittedText(v, kMaxLabelLength);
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
    state_.settings.arrowCursor = v;
    // The value is stored before the cursor is picked. Any value other than 0, 1 or 2 shows the
    // last QCursor given.
    switch (v) {
        case 0:
            plot_->setCursor(Qt::CrossCursor);
            break;
        case 1:
            plot_->setCursor(Qt::ArrowCursor);
            break;
        case 2:
            plot_->setCursor(Qt::IBeamCursor);
            break;
        default:
            plot_->setCursor(customCursor_);
            break;
    }
}

void PESGraph::setArrowCursor(const QCursor& cursor) {
    customCursor_ = cursor;
    // -1 marks the custom cursor, so adoptState restores it through the default branch of the int
    // overload.
    state_.settings.arrowCursor = -1;
    plot_->setCursor(cursor);
}

// ---- actions ----------------------------------------------------------------------------------------

void PESGraph::setPEactions(int action) {
    // Recorded even for actions that are ignored, so PEactions reads back the last value written.
    lastAction_ = action;
    switch (action) {
        case sgReinitAndReset:
            reinit();
            break;
        case sgResetImage:
            resetImage();
            break;
        case sgInvalidateImage:
            // Repaints what the plot already holds without syncing the state.
            plot_->update();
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

void PESGraph::dropLegend() {
    // Returning early keeps lookDirty_ unchanged when the legend is already empty, so each removal
    // after the first in a loop costs nothing.
    if (plot_->legend->itemCount() == 0) return;
    plot_->legend->clearItems();
    lookDirty_ = true;  // syncLook puts the labelled subsets back
}

void PESGraph::removePlottable(QCPAbstractPlottable* p) {
    // Taking one plottable out of a legend lays the whole legend out again, so closing or rebuilding
    // a chart with n labelled subsets cost n^2 (3,000 subsets: 15 s). Emptied first, the legend is
    // laid out once and every removal after finds nothing to take out.
    dropLegend();
    plot_->removePlottable(p);
}

void PESGraph::reinit() {
    // Only the first removal empties the legend. dataDirty_ then makes resetImage rebuild the
    // plottables from the data.
    for (QCPAbstractPlottable* p : plottables_) removePlottable(p);
    plottables_.clear();
    indexOrder_.clear();
    dataDirty_ = true;
    resetImage();
}

void PESGraph::resetImage() {
    if (dataDirty_) syncData();
    // The look is applied again only when it is flagged or the settings or styles differ from what
    // syncLook last applied. The ranges are synced on every call, and the replot is queued rather
    // than immediate.
    if (lookDirty_ || !(appliedSettings_ == state_.settings) || appliedStyles_ != state_.subsetStyles)
        syncLook();
    syncRanges();
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
}

QRect PESGraph::PropPlotRect() const {
    // The axis rect is in the plot's own coordinates; shifting it by the plot's position gives
    // chart pixels.
    const QRect r = plot_->axisRect()->rect();
    return r.translated(plot_->pos());
}

void PESGraph::convertPoint(int direction, int& x, int& y, double& xValue, double& yValue) const {
    const QPoint origin = plot_->pos();
    // Direction 0 reads x and y and writes the values; any other direction reads the values and
    // writes x and y.
    if (direction == 0) {
        xValue = plot_->xAxis->pixelToCoord(x - origin.x());
        yValue = plot_->yAxis->pixelToCoord(y - origin.y());
    } else {
        // Values far off the axes land far off the chart, never beyond what an int holds.
        const auto pixel = [](double v) {
            // NaN maps to pixel 0, and the clamp to ±1e8 keeps the conversion to int defined.
            return int(std::round(std::clamp(std::isnan(v) ? 0.0 : v, -1e8, 1e8)));
        };
        x = pixel(plot_->xAxis->coordToPixel(xValue)) + origin.x();
        y = pixel(plot_->yAxis->coordToPixel(yValue)) + origin.y();
    }
}

bool PESGraph::drawsInIndexOrder(int s) const {
    // Subsets past indexOrder_, which holds only what the last data sync recorded, report false.
    return s >= 0 && std::size_t(s) < indexOrder_.size() && indexOrder_[std::size_t(s)];
}

QImage PESGraph::currentImage() const {
    // Grabs the widget as last painted, so property writes not yet applied by resetImage do not
    // show.
    return plot_->grab().toImage();
}

QByteArray PESGraph::storeState() const {
    return encodeChartState(state_);
}

bool PESGraph::loadState(QByteArrayView block) {
    std::optional<ChartState> parsed = decodeChartState(block);
    // A block that fails to decode leaves the state and the zoom untouched.
    if (!parsed) return false;
    adoptState(std::move(*parsed));
    return true;
}

void PESGraph::adoptState(ChartState state) {
    state_ = std::move(state);
    // Zooms are cleared because the old ranges may not fit the new data. The image is not rebuilt
    // here; it follows on the next resetImage, which also reapplies the look by comparison.
    zoomX_.reset();
    zoomY_.reset();
    dataDirty_ = true;
    setArrowCursor(state_.settings.arrowCursor);
}

void PESGraph::setDialogRunner(DialogRunner runner) {
    dialogRunner() = std::move(runner);
}

int PESGraph::runDialog(QDialog& dialog) {
    // The runner, when set, answers in place of the modal loop and its result is returned
    // unchanged.
    if (dialogRunner()) return dialogRunner()(dialog);
    return dialog.exec();
}

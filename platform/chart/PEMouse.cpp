// Mouse handling: clicks, hot spots, rubber-band zoom and the scroll bars of a zoomed chart.
#include <qcustomplot.h>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <cmath>

#include "platform/chart/Overlay.h"
#include "platform/chart/PESGraph.h"

using namespace pe;

namespace {
constexpr int kDragStart = 4;       // pixels the mouse must travel before a press becomes a zoom drag
constexpr double kHotRadius = 6.0;  // pixels around an annotation or a point that take a click
constexpr double kLineReach = 3.0;  // pixels either side of a vertical line
constexpr int kScrollSteps = 10000;
}  // namespace

bool PESGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_plot) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressed(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            mouseMoved(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleased(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            mouseDoubleClicked(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Wheel:
            return true;  // the wheel neither zooms nor scrolls this chart
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void PESGraph::mousePressed(QMouseEvent* e) {
    m_lastMouse = e->position().toPoint() + m_plot->pos();
    if (e->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_dragging = false;
    m_pressPos = e->position().toPoint();
}

void PESGraph::mouseMoved(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    m_lastMouse = pos + m_plot->pos();
    if (m_pressed && AllowZooming() != sgNoZooming) {
        if (!m_dragging && (pos - m_pressPos).manhattanLength() >= kDragStart &&
            m_plot->axisRect()->rect().contains(m_pressPos))
            m_dragging = true;
        if (m_dragging) {
            const QRect area = m_plot->axisRect()->rect();
            QRect band = QRect(m_pressPos, pos).normalized().intersected(area);
            if (!(AllowZooming() & sgVertZooming)) band.setTop(area.top()), band.setBottom(area.bottom());
            if (!(AllowZooming() & sgHorzZooming)) band.setLeft(area.left()), band.setRight(area.right());
            m_band->setGeometry(band);
            m_band->show();
        }
    }
    emit OnMouseMove(e->modifiers(), m_lastMouse.x(), m_lastMouse.y());
}

void PESGraph::mouseReleased(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    m_lastMouse = pos + m_plot->pos();
    if (e->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            m_band->hide();
            zoomTo(QRect(m_pressPos, pos).normalized().intersected(m_plot->axisRect()->rect()));
        } else if (!takeHotSpot(pos, false)) {
            emit OnClick();
        }
    }
    if (e->button() == Qt::RightButton && AllowPopup()) showPopup(e->globalPosition().toPoint());
    emit OnMouseUp(e->button(), e->modifiers(), m_lastMouse.x(), m_lastMouse.y());
}

// The chart's own right-button menu, for charts that allow it.
void PESGraph::showPopup(QPoint globalPos) {
    QMenu menu(this);
    QAction* undo = menu.addAction(tr("Undo Zoom"));
    undo->setEnabled(isZoomed());
    QAction* custom = menu.addAction(tr("Customize..."));
    custom->setEnabled(AllowCustomization());
    QAction* print = menu.addAction(tr("Print..."));
    QAction* chosen = menu.exec(globalPos);
    if (chosen == undo)
        setPEactions(sgUndoZoom);
    else if (chosen == custom)
        setPEactions(sgCustomize);
    else if (chosen == print)
        setPEactions(sgPrintDialog);
}

void PESGraph::mouseDoubleClicked(QMouseEvent* e) {
    m_lastMouse = e->position().toPoint() + m_plot->pos();
    m_pressed = false;  // the release that follows is not a second click
    if (e->button() == Qt::LeftButton) takeHotSpot(e->position().toPoint(), true);
}

// A press on something clickable is that thing's, not a click on the chart.
bool PESGraph::takeHotSpot(QPoint pos, bool dblClick) {
    const QRect area = m_plot->axisRect()->rect();
    const QPointF p(pos);
    const ChartSettings& s = m_state.settings;

    if (s.allowGraphAnnotHotSpots && s.showGraphAnnotations) {
        const auto& list = m_state.graphAnnotations;
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            if (list[std::size_t(i)].type == PEGAT_NOSYMBOL && list[std::size_t(i)].text.isEmpty()) continue;
            const QPointF a = m_overlay->graphAnnotationPixel(i);
            if (!QRectF(area).contains(a)) continue;
            if (QLineF(a, p).length() <= kHotRadius) {
                if (!dblClick) emit OnGraphAnnotHotSpot(i);
                return true;
            }
        }
    }
    if (s.allowVertLineAnnotHotSpots && s.showVertLineAnnotations && area.contains(pos)) {
        const auto& lines = m_state.vertLines;
        for (int i = 0; i < int(lines.size()); ++i) {
            const double x = m_overlay->vertLinePixel(i);
            if (std::isfinite(x) && x >= area.left() - 1 && x <= area.right() + 1 &&
                std::abs(x - p.x()) <= kLineReach) {
                if (!dblClick) emit OnVertLineAnnotHotSpot(i);
                return true;
            }
        }
    }
    if (s.allowDataHotSpots && area.contains(pos)) {
        const ChartData& d = m_state.data;
        const QCPAxis* xa = m_plot->xAxis;
        const QCPAxis* ya = m_plot->yAxis;
        double best = kHotRadius;
        int bestS = -1, bestP = -1;
        for (int si = 0; si < d.subsets; ++si) {
            for (int pi = 0; pi < d.points; ++pi) {
                const std::size_t k = d.index(si, pi);
                if (double(d.y[k]) == s.nullDataValueY) continue;
                const double dx = xa->coordToPixel(d.x[k]) - p.x();
                if (std::abs(dx) > best) continue;
                const double dist = std::hypot(dx, ya->coordToPixel(d.y[k]) - p.y());
                if (dist <= best) best = dist, bestS = si, bestP = pi;
            }
        }
        if (bestS >= 0) {
            emit OnDataHotSpot(dblClick, bestS, bestP);
            return true;
        }
    }
    return false;
}

void PESGraph::zoomTo(QRect px) {
    const int allow = AllowZooming();
    bool zoomed = false;
    if ((allow & sgHorzZooming) && px.width() >= 3) {
        m_zoomX = std::pair{m_plot->xAxis->pixelToCoord(px.left()), m_plot->xAxis->pixelToCoord(px.right())};
        zoomed = true;
    }
    if ((allow & sgVertZooming) && px.height() >= 3) {
        m_zoomY = std::pair{m_plot->yAxis->pixelToCoord(px.bottom()), m_plot->yAxis->pixelToCoord(px.top())};
        zoomed = true;
    }
    if (!zoomed) return;
    if (m_zoomX) applyRange(true, QCPRange(m_zoomX->first, m_zoomX->second));
    if (m_zoomY) applyRange(false, QCPRange(m_zoomY->first, m_zoomY->second));
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
    emit OnZoomIn();
}

void PESGraph::undoZoom() {
    m_zoomX.reset();
    m_zoomY.reset();
    applyRange(true, QCPRange(m_baseMinX, m_baseMaxX));
    applyRange(false, QCPRange(m_baseMinY, m_baseMaxY));
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
}

void PESGraph::updateScrollBars() {
    m_scrolling = true;
    const auto place = [](QScrollBar* bar, bool wanted, double lo, double hi, double fullLo, double fullHi,
                          bool invert) {
        const double full = fullHi - fullLo;
        if (!wanted || full <= 0) {
            bar->hide();
            return;
        }
        const int page =
            int(std::clamp(std::round((hi - lo) / full * kScrollSteps), 1.0, double(kScrollSteps)));
        const int value =
            int(std::clamp(std::round((lo - fullLo) / full * kScrollSteps), 0.0, double(kScrollSteps)));
        bar->setRange(0, kScrollSteps - page);
        bar->setPageStep(page);
        bar->setSingleStep(std::max(1, page / 10));
        bar->setValue(invert ? (kScrollSteps - page) - value : value);
        bar->show();
    };
    const ChartSettings& s = m_state.settings;
    place(m_hbar, m_zoomX && s.scrollingHorzZoom, m_zoomX ? m_zoomX->first : 0, m_zoomX ? m_zoomX->second : 0,
          m_baseMinX, m_baseMaxX, false);
    place(m_vbar, m_zoomY && s.scrollingVertZoom, m_zoomY ? m_zoomY->first : 0, m_zoomY ? m_zoomY->second : 0,
          m_baseMinY, m_baseMaxY, true);
    m_scrolling = false;
}

void PESGraph::scrollBarMoved(bool horizontal, int value) {
    if (m_scrolling) return;
    auto& zoom = horizontal ? m_zoomX : m_zoomY;
    if (!zoom) return;
    const double fullLo = horizontal ? m_baseMinX : m_baseMinY;
    const double full = (horizontal ? m_baseMaxX : m_baseMaxY) - fullLo;
    const double span = zoom->second - zoom->first;
    QScrollBar* bar = horizontal ? m_hbar : m_vbar;
    // The vertical bar runs top to bottom while values grow upwards.
    const int v = horizontal ? value : bar->maximum() - value;
    const double lo = fullLo + double(v) / kScrollSteps * full;
    zoom = std::pair{lo, lo + span};
    applyRange(horizontal, QCPRange(lo, lo + span));
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
}

// Mouse handling: clicks, hot spots, rubber-band zoom and the scroll bars of a zoomed chart.
#include <qcustomplot.h>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <cmath>

#include "platform/chart/Overlay.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

namespace {
constexpr int kDragStart = 4;       // pixels the mouse must travel before a press becomes a zoom drag
constexpr double kHotRadius = 6.0;  // pixels around an annotation or a point that take a click
constexpr double kLineReach = 3.0;  // pixels either side of a vertical line
// The scroll bars measure the full unzoomed range in this many steps, so positions are fractions
// of 1/10000.
constexpr int kScrollSteps = 10000;
}  // namespace

bool PESGraph::eventFilter(QObject* watched, QEvent* event) {
    // Only events aimed at the plot widget are handled; everything else goes on as usual.
    if (watched != plot_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressed(static_cast<QMouseEvent*>(event));
            // Returning true keeps the mouse events from the plot, so only this code acts on them.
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
    // lastMouse_ is kept in the chart widget's coordinates by adding the plot's position. Every
    // button records it, but only the left button starts a press.
    lastMouse_ = e->position().toPoint() + plot_->pos();
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragging_ = false;
    pressPos_ = e->position().toPoint();
}

void PESGraph::mouseMoved(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    lastMouse_ = pos + plot_->pos();
    if (pressed_ && AllowZooming() != sgNoZooming) {
        // A drag starts only after 4 pixels of travel and only if the press was inside the plot
        // area. A press at (100,100) moved to (102,101) travels 3 and is still a click.
        if (!dragging_ && (pos - pressPos_).manhattanLength() >= kDragStart &&
            plot_->axisRect()->rect().contains(pressPos_))
            dragging_ = true;
        if (dragging_) {
            const QRect area = plot_->axisRect()->rect();
            QRect band = QRect(pressPos_, pos).normalized().intersected(area);
            // Without vertical zooming the band spans the full height, showing that only the x
            // range will change. The comma sets both edges in one statement.
            if (!(AllowZooming() & sgVertZooming)) band.setTop(area.top()), band.setBottom(area.bottom());
            if (!(AllowZooming() & sgHorzZooming)) band.setLeft(area.left()), band.setRight(area.right());
            band_->setGeometry(band);
            band_->show();
        }
    }
    emit OnMouseMove(e->modifiers(), lastMouse_.x(), lastMouse_.y());
}

void PESGraph::mouseReleased(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    lastMouse_ = pos + plot_->pos();
    if (e->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        if (dragging_) {
            dragging_ = false;
            band_->hide();
            // The zoom uses the band at release, clipped to the plot area.
            zoomTo(QRect(pressPos_, pos).normalized().intersected(plot_->axisRect()->rect()));
        } else if (!takeHotSpot(pos, false)) {
            emit OnClick();
        }
    }
    // The popup depends only on the right button. OnMouseUp is emitted for every button.
    if (e->button() == Qt::RightButton && AllowPopup()) showPopup(e->globalPosition().toPoint());
    emit OnMouseUp(e->button(), e->modifiers(), lastMouse_.x(), lastMouse_.y());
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
    lastMouse_ = e->position().toPoint() + plot_->pos();
    // pressed_ is cleared here.
    pressed_ = false;  // the release that follows is not a second click
    if (e->button() == Qt::LeftButton) takeHotSpot(e->position().toPoint(), true);
}

// A press on something clickable is that thing's, not a click on the chart.
bool PESGraph::takeHotSpot(QPoint pos, bool dblClick) {
    const QRect area = plot_->axisRect()->rect();
    const QPointF p(pos);
    const ChartSettings& s = state_.settings;

    if (s.allowGraphAnnotHotSpots && s.showGraphAnnotations) {
        const auto& list = state_.graphAnnotations;
        // The last annotation is tested first, so the one drawn on top wins where markers overlap.
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            // An annotation with neither symbol nor text draws nothing and takes no click.
            if (list[std::size_t(i)].type == kAnnotNoSymbol && list[std::size_t(i)].text.isEmpty()) continue;
            const QPointF a = overlay_->graphAnnotationPixel(i);
            // Only annotations inside the plot area take clicks, although up to 40 pixels more of
            // them are drawn.
            if (!QRectF(area).contains(a)) continue;
            if (QLineF(a, p).length() <= kHotRadius) {
                // A double click on an annotation is swallowed without a signal.
                if (!dblClick) emit OnGraphAnnotHotSpot(i);
                return true;
            }
        }
    }
    // Lines are tested from first to last, and the first within 3 pixels wins. Lines are tested
    // with the same 1-pixel edge tolerance the drawing uses.
    if (s.allowVertLineAnnotHotSpots && s.showVertLineAnnotations && area.contains(pos)) {
        const auto& lines = state_.vertLines;
        for (int i = 0; i < int(lines.size()); ++i) {
            const double x = overlay_->vertLinePixel(i);
            if (std::isfinite(x) && x >= area.left() - 1 && x <= area.right() + 1 &&
                std::abs(x - p.x()) <= kLineReach) {
                if (!dblClick) emit OnVertLineAnnotHotSpot(i);
                return true;
            }
        }
    }
    if (s.allowDataHotSpots && area.contains(pos)) {
        const ChartData& d = state_.data;
        const QCPAxis* xa = plot_->xAxis;
        const QCPAxis* ya = plot_->yAxis;
        // best starts at the hot radius, so only points within 6 pixels count, and each match
        // narrows it. Because the test is <=, a later point at equal distance replaces an earlier
        // one.
        double best = kHotRadius;
        int bestS = -1, bestP = -1;
        for (int si = 0; si < d.subsets; ++si) {
            for (int pi = 0; pi < d.points; ++pi) {
                const std::size_t k = d.index(si, pi);
                if (double(d.y[k]) == s.nullDataValueY) continue;
                const double dx = xa->coordToPixel(d.x[k]) - p.x();
                // The cheap horizontal test skips the hypot for points too far sideways.
                if (std::abs(dx) > best) continue;
                const double dist = std::hypot(dx, ya->coordToPixel(d.y[k]) - p.y());
                if (dist <= best) best = dist, bestS = si, bestP = pi;
            }
        }
        if (bestS >= 0) {
            // Unlike the annotation and line hot spots, a data hot spot reports double clicks too,
            // with the flag set.
            emit OnDataHotSpot(dblClick, bestS, bestP);
            return true;
        }
    }
    return false;
}

void PESGraph::zoomTo(QRect px) {
    const int allow = AllowZooming();
    bool zoomed = false;
    // Each axis zooms only if it is allowed and the band is at least 3 pixels along it. A 200 by 2
    // band with both allowed zooms x only and keeps any earlier y zoom.
    if ((allow & sgHorzZooming) && px.width() >= 3) {
        zoomX_ = std::pair{plot_->xAxis->pixelToCoord(px.left()), plot_->xAxis->pixelToCoord(px.right())};
        zoomed = true;
    }
    if ((allow & sgVertZooming) && px.height() >= 3) {
        // Pixel y grows downward, so the band's bottom gives the lower value.
        zoomY_ = std::pair{plot_->yAxis->pixelToCoord(px.bottom()), plot_->yAxis->pixelToCoord(px.top())};
        zoomed = true;
    }
    // A band too small on both axes changes nothing and emits no OnZoomIn.
    if (!zoomed) return;
    // Both stored zooms are applied again, so an earlier zoom on one axis stays when only the
    // other changes.
    if (zoomX_) applyRange(true, QCPRange(zoomX_->first, zoomX_->second));
    if (zoomY_) applyRange(false, QCPRange(zoomY_->first, zoomY_->second));
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
    emit OnZoomIn();
}

void PESGraph::undoZoom() {
    zoomX_.reset();
    zoomY_.reset();
    applyRange(true, QCPRange(baseMinX_, baseMaxX_));
    applyRange(false, QCPRange(baseMinY_, baseMaxY_));
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    updateScrollBars();
}

void PESGraph::updateScrollBars() {
    // scrolling_ lets scrollBarMoved ignore the value changes that the setup below causes.
    scrolling_ = true;
    const auto place = [](QScrollBar* bar, bool wanted, double lo, double hi, double fullLo, double fullHi,
                          bool invert) {
        const double full = fullHi - fullLo;
        // A bar is hidden when its axis is not zoomed, scrolling is off, or the full range is
        // empty or inverted.
        if (!wanted || full <= 0) {
            bar->hide();
            return;
        }
        // The page is the zoomed share of the full range. A zoom of 20..30 on 0..100 gives page
        // 1000, value 2000 and a bar range of 0..9000.
        const int page =
            int(std::clamp(std::round((hi - lo) / full * kScrollSteps), 1.0, double(kScrollSteps)));
        const int value =
            int(std::clamp(std::round((lo - fullLo) / full * kScrollSteps), 0.0, double(kScrollSteps)));
        bar->setRange(0, kScrollSteps - page);
        bar->setPageStep(page);
        bar->setSingleStep(std::max(1, page / 10));
        // The vertical bar is inverted: value 2000 becomes 7000, so the bar's top stands for the
        // high end.
        bar->setValue(invert ? (kScrollSteps - page) - value : value);
        bar->show();
    };
    const ChartSettings& s = state_.settings;
    place(hbar_, zoomX_ && s.scrollingHorzZoom, zoomX_ ? zoomX_->first : 0, zoomX_ ? zoomX_->second : 0,
          baseMinX_, baseMaxX_, false);
    place(vbar_, zoomY_ && s.scrollingVertZoom, zoomY_ ? zoomY_->first : 0, zoomY_ ? zoomY_->second : 0,
          baseMinY_, baseMaxY_, true);
    scrolling_ = false;
}

void PESGraph::scrollBarMoved(bool horizontal, int value) {
    if (scrolling_) return;
    auto& zoom = horizontal ? zoomX_ : zoomY_;
    // An axis that is not zoomed has nothing to scroll.
    if (!zoom) return;
    const double fullLo = horizontal ? baseMinX_ : baseMinY_;
    const double full = (horizontal ? baseMaxX_ : baseMaxY_) - fullLo;
    const double span = zoom->second - zoom->first;
    QScrollBar* bar = horizontal ? hbar_ : vbar_;
    // The vertical bar runs top to bottom while values grow upwards.
    const int v = horizontal ? value : bar->maximum() - value;
    // The span stays fixed and only the lower end moves. Value 2500 on a full range of 0..100 puts
    // a 10-wide zoom at 25..35.
    const double lo = fullLo + double(v) / kScrollSteps * full;
    // The stored zoom follows the bar, so a later zoom or update of the scroll bars starts from
    // the new place.
    zoom = std::pair{lo, lo + span};
    applyRange(horizontal, QCPRange(lo, lo + span));
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

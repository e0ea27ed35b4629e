#include "app/ChildPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace qm764::app {

namespace {

QRect visibleArea(const QMdiSubWindow& frame) {
    const QMdiArea* area = frame.mdiArea();
    return area ? area->viewport()->rect() : QRect();
}

}  // namespace

QRect fitInside(const QRect& area, const QRect& wanted) {
    if (area.isEmpty()) return wanted;
    const int width = std::min(wanted.width(), area.width());
    const int height = std::min(wanted.height(), area.height());
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

QRect cutToArea(const QRect& area, const QRect& wanted, const QSize& least) {
    if (area.isEmpty()) return wanted;
    const QSize size(std::max(std::min(least.width(), area.width()),
                              std::min(wanted.width(), area.right() + 1 - wanted.left())),
                     std::max(std::min(least.height(), area.height()),
                              std::min(wanted.height(), area.bottom() + 1 - wanted.top())));
    return fitInside(area, QRect(wanted.topLeft(), size));
}

void placeInside(QMdiSubWindow& frame, const QRect& wanted) {
    if (frame.isMinimized() || frame.isMaximized()) return;  // the client area places those itself
    const QRect area = visibleArea(frame);
    frame.setGeometry(fitInside(area, wanted));
    // A frame that cannot shrink so far keeps at least its caption bar and left edge in view.
    if (!area.isEmpty() && !area.contains(frame.geometry()))
        frame.move(std::max(area.left(), std::min(frame.x(), area.right() + 1 - frame.width())),
                   std::max(area.top(), std::min(frame.y(), area.bottom() + 1 - frame.height())));
}

void keepInside(QMdiSubWindow& frame) {
    placeInside(frame, frame.geometry());
}

void cutInside(QMdiSubWindow& frame) {
    if (frame.isMinimized() || frame.isMaximized()) return;
    frame.setGeometry(cutToArea(visibleArea(frame), frame.geometry(), frame.minimumSizeHint()));
}

void centreInside(QMdiSubWindow& frame, const QSize& wanted) {
    if (frame.isMaximized()) {
        // A window opened while the active one is maximised is maximised with it; it stands centred
        // once restored, not where the client area had put it before maximising it.
        frame.showNormal();
        centreInside(frame, wanted);
        frame.showMaximized();
        return;
    }
    const QRect area = visibleArea(frame);
    placeInside(frame,
                QRect(area.left() + (area.width() - wanted.width()) / 2,
                      area.top() + (area.height() - wanted.height()) / 2, wanted.width(), wanted.height()));
}

}  // namespace qm764::app

#include "app/PanelFrame.h"

#include <QWindowStateChangeEvent>

TPanelFrame::TPanelFrame(QWidget* parent) : QMdiSubWindow(parent, kStanding) {}

void TPanelFrame::placeAt(QPoint place) {
    // The panel has a fixed size and a frameless frame adds nothing to it.
    setGeometry(QRect(place, widget() ? widget()->size() : size()));
}

void TPanelFrame::changeEvent(QEvent* event) {
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool is = windowState() & Qt::WindowMinimized;
    if (!was && is) {
        // Without a caption bar a minimised frame would shrink to nothing: it gets one first.
        standingPlace_ = pos();
        setWindowFlags(kMinimised);
        QMdiSubWindow::changeEvent(event);
    } else if (was && !is) {
        QMdiSubWindow::changeEvent(event);
        setWindowFlags(kStanding);
        placeAt(standingPlace_);
    } else {
        QMdiSubWindow::changeEvent(event);
    }
}

// Whether a control of a child window can be seen whole: no panel of its window, no scroll area's view
// and no edge of the main window's client area cuts it off. Other windows over it do not count: a
// click brings its window forward.
#pragma once

#include <QMdiArea>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

namespace qm764::app::testing {

inline bool shownWhole(const QWidget* child) {
    QRect shown = child->rect();
    QPoint offset;  // of the child in the parent of w
    for (const QWidget* w = child; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= QRect(-offset, w->parentWidget()->size());
        if (qobject_cast<QMdiArea*>(w->parentWidget()->parentWidget())) break;  // the area's viewport
    }
    return shown == child->rect();
}

// Scrolls every scroll area the child lies in so the whole child shows (QScrollArea::ensureWidgetVisible
// would bring only a field's text cursor into view), then says whether it shows whole.
inline bool withinReach(QWidget* child) {
    for (QWidget* w = child->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            const QPoint centre = child->mapTo(scroll->widget(), child->rect().center());
            scroll->ensureVisible(centre.x(), centre.y(), child->width() / 2 + 1, child->height() / 2 + 1);
        }
    return shownWhole(child);
}

}  // namespace qm764::app::testing

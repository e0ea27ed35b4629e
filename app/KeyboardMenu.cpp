/*
 * Opens a list's pop-up menu from the keyboard at the current row. The filter is a child of the
 * list, so the list deletes it. It takes Menu-key context events and Shift+F10 away from the list
 * and shows the menu instead. The menu is held by QPointer: once the menu is deleted, events pass
 * through unchanged.
 */
#include "app/KeyboardMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace qm764::app {

namespace {

class KeyboardMenuFilter : public QObject {
public:
    KeyboardMenuFilter(QAbstractItemView& list, QMenu& menu) : QObject(&list), list_(list), menu_(&menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &list_ || !menu_ || !asksForMenu(*event)) return QObject::eventFilter(watched, event);
        // Below the current row's first visible cell, kept inside the list; its top-left without one.
        const QRect row = list_.visualRect(list_.currentIndex());
        const QRect inside = list_.viewport()->rect();
        // The point is clamped into the viewport: for a row partly scrolled out of view, bottom +
        // 1 lands on the viewport's bottom edge.
        const QPoint at = row.isValid() ? QPoint(qBound(inside.left(), row.left(), inside.right()),
                                                 qBound(inside.top(), row.bottom() + 1, inside.bottom()))
                                        : QPoint();
        menu_->popup(list_.viewport()->mapToGlobal(at));
        return true;
    }

private:
    static bool asksForMenu(const QEvent& event) {
        if (event.type() == QEvent::ContextMenu)
            return static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
        if (event.type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        // The keypad flag is ignored, but any other modifier beside Shift (Ctrl+Shift+F10) does
        // not count.
        return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    }

    QAbstractItemView& list_;
    QPointer<QMenu> menu_;
};

}  // namespace

void openMenuFromKeyboard(QAbstractItemView& list, QMenu& menu) {
    list.installEventFilter(new KeyboardMenuFilter(list, menu));
}

}  // namespace qm764::app

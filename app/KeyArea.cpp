#include "app/KeyArea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleHints>

namespace {

const QString DoublePressAction = QStringLiteral("Double press");

// A screen reader presses the key as a click does; a key that answers a double click offers that too.
class KeyAreaAccessible : public QAccessibleWidget {
public:
    explicit KeyAreaAccessible(TKeyArea* key) : QAccessibleWidget(key, QAccessible::Button) {}

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (key()->doublePress()) names << DoublePressAction;
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!key()->isEnabled()) return;
        if (name == pressAction())
            key()->click();
        else if (name == DoublePressAction && key()->doublePress())
            key()->doubleClick();
        else
            QAccessibleWidget::doAction(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == DoublePressAction) return QStringLiteral("Presses the key twice, as a double click does");
        return QAccessibleWidget::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Enter")};
        if (name == DoublePressAction) return {QStringLiteral("Space Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    TKeyArea* key() const { return static_cast<TKeyArea*>(widget()); }
};

QAccessibleInterface* accessibleKeyArea(const QString& className, QObject* object) {
    if (className == QLatin1String("TKeyArea") && object && object->isWidgetType())
        return new KeyAreaAccessible(static_cast<TKeyArea*>(object));
    return nullptr;
}

}  // namespace

TKeyArea::TKeyArea(QWidget* parent) : QAbstractButton(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleKeyArea);
        return true;
    }();
    Q_UNUSED(accessible);
    // Tab reaches the key; a click leaves the focus where it was, as it did on the picture.
    setFocusPolicy(Qt::TabFocus);
}

void TKeyArea::doubleClick() {
    click();
    emit doubleClicked();
}

void TKeyArea::paintEvent(QPaintEvent*) {
    // The key is the body picture's; only the focus is drawn over it, a ring in the highlight colour
    // that stands out on the dark body and the light keys alike.
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

void TKeyArea::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TKeyArea::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && !afterDoubleClick_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    afterDoubleClick_ = false;
    event->accept();
    if (clicked) click();
}

void TKeyArea::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    afterDoubleClick_ = true;
    emit doubleClicked();
}

void TKeyArea::keyPress(quint64 timestamp) {
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (doublePress_ && lastKeyPress_ && timestamp >= *lastKeyPress_ &&
        timestamp - *lastKeyPress_ <= interval) {
        lastKeyPress_.reset();
        emit doubleClicked();
        return;
    }
    lastKeyPress_ = timestamp;
    click();
}

void TKeyArea::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Select:
            // The press goes out when the space bar comes up, as on any button; held down it repeats nothing.
            if (!event->isAutoRepeat()) spaceDown_ = true;
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) keyPress(event->timestamp());
            event->accept();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

void TKeyArea::keyReleaseEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !event->isAutoRepeat()) {
        event->accept();
        if (spaceDown_) {
            spaceDown_ = false;
            keyPress(event->timestamp());
        }
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void TKeyArea::focusOutEvent(QFocusEvent* event) {
    // A space bar still down when the focus leaves presses nothing when it comes up elsewhere.
    spaceDown_ = false;
    QAbstractButton::focusOutEvent(event);
}

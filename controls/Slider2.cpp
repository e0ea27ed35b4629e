#include "controls/Slider2.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Positions and drags are worked out wider than the control's 32-bit values: a long series on a wide
// track (5 million points over 918 pixels) multiplies past 2^31. The factors are 32-bit values and
// their differences, so their product can need more than 64 bits; 128 holds any of them.
using Wide = std::int64_t;

// base + a * b / c, the division truncating toward zero (c != 0), held to the range of an int.
int addMulDiv(Wide base, Wide a, Wide b, Wide c) {
    const __int128 v = __int128(base) + __int128(a) * b / c;
    return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
           : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : int(v);
}

int saturated(Wide v) {
    return addMulDiv(v, 0, 0, 1);
}

QColor buttonFace(const QWidget& w) {
    return w.palette().color(QPalette::Button);
}
QColor buttonHighlight(const QWidget& w) {
    return w.palette().color(QPalette::Light);
}
QColor buttonShadow(const QWidget& w) {
    return w.palette().color(QPalette::Dark);
}

// A 1-pixel outline and fill covering [x1, x2) x [y1, y2).
void rectangle(QPainter& p, int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

const QString SwitchThumbAction = QStringLiteral("Switch thumb");

// What a screen reader sees of the slider: one value, that of the thumb that has the keys, set through
// the same setters as a drag, with the keyboard's moves as actions.
class Slider2Accessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit Slider2Accessible(Tslider2* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Value:
                return QString::number(slider()->KeyValue());
            case QAccessible::Description: {
                const QString own = QAccessibleWidget::text(t);
                return own.isEmpty() ? slider()->KeyHelp() : own + ". " + slider()->KeyHelp();
            }
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return slider()->KeyValue(); }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || std::isnan(v)) return;
        // Held to an int before it is rounded: a number beyond what an integer holds has no integer.
        slider()->SetKeyValue(int(std::round(
            std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))));
    }
    QVariant maximumValue() const override { return slider()->Maximum(); }
    QVariant minimumValue() const override { return slider()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        names << increaseAction() << decreaseAction() << SwitchThumbAction;
        return names;
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == SwitchThumbAction)
            return QStringLiteral("Gives the keys to %1").arg(slider()->ThumbName(3 - slider()->KeyThumb()));
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override {
        if (name == increaseAction())
            slider()->StepKeyThumb(1);
        else if (name == decreaseAction())
            slider()->StepKeyThumb(-1);
        else if (name == SwitchThumbAction)
            slider()->SetKeyThumb(3 - slider()->KeyThumb());
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == increaseAction()) return {QStringLiteral("Right")};
        if (name == decreaseAction()) return {QStringLiteral("Left")};
        if (name == SwitchThumbAction) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    Tslider2* slider() const { return static_cast<Tslider2*>(widget()); }
};

QAccessibleInterface* accessibleSlider(const QString& className, QObject* object) {
    if (className == QLatin1String("Tslider2") && object && object->isWidgetType())
        return new Slider2Accessible(static_cast<Tslider2*>(object));
    return nullptr;
}

}  // namespace

Tslider2::Tslider2(QWidget* parent)
    : QWidget(parent), FTrackColor(buttonFace(*this)), FThumbColor(buttonFace(*this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleSlider);
        return true;
    }();
    Q_UNUSED(accessible);
    resize(200, 50);
    setAutoFillBackground(true);
    // Hover moves are passed on as OnMouseMove too, not only those with a button held.
    setMouseTracking(true);
    // Tab reaches it and a click on it takes the focus, as on any slider.
    setFocusPolicy(Qt::StrongFocus);
}

void Tslider2::SetTrackWidth(int value) {
    if (value == FTrackWidth) return;
    FTrackWidth = value;
    RequestRepaint();
}

void Tslider2::SetTrackColor(const QColor& value) {
    if (value == FTrackColor) return;
    FTrackColor = value;
    RequestRepaint();
}

void Tslider2::SetThumbHeight(int value) {
    if (value == FThumbHeight) return;
    FThumbHeight = value;
    RequestRepaint();
}

void Tslider2::SetThumbWidth(int value) {
    if (value == FThumbWidth) return;
    FThumbWidth = value;
    RequestRepaint();
}

void Tslider2::SetThumbColor(const QColor& value) {
    if (value == FThumbColor) return;
    FThumbColor = value;
    RequestRepaint();
}

void Tslider2::SetOrientation(TSliderOrientation value) {
    if (value == FOrientation) return;
    FOrientation = value;
    RequestRepaint();
}

void Tslider2::SetMin(int value) {
    if (value == FMin) return;
    FMin = value;
    if (FValue1 < value) SetValue1(value);
    if (FValue2 < value) SetValue2(value);
    RequestRepaint();
}

void Tslider2::SetMax(int value) {
    if (value == FMax) return;
    FMax = value;
    if (FValue1 > value) SetValue1(value);
    if (FValue2 > value) SetValue2(value);
    RequestRepaint();
}

int Tslider2::clamped(int value) const {
    // The lower bound is tested first: with Minimum above Maximum a value lands on Minimum.
    if (value < FMin) return FMin;
    if (value > FMax) return FMax;
    return value;
}

void Tslider2::SetValue1(int value) {
    value = clamped(value);
    if (value == FValue1) return;
    FValue1 = value;
    emit OnValueChange1(this);
    if (FPainted) DrawThumb();
    announceValue(1);
}

void Tslider2::SetValue2(int value) {
    value = clamped(value);
    if (value == FValue2) return;
    FValue2 = value;
    emit OnValueChange2(this);
    if (FPainted) DrawThumb();
    announceValue(2);
}

void Tslider2::SetKeyThumb(int thumb) {
    if ((thumb != 1 && thumb != 2) || thumb == FKeyThumb) return;
    FKeyThumb = thumb;
    if (focusShown()) update();
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    announceValue(thumb);
}

void Tslider2::SetThumbNames(const QString& first, const QString& second) {
    FThumbName1 = first;
    FThumbName2 = second;
}

void Tslider2::SetKeyValue(int value) {
    if (FKeyThumb == 2)
        SetValue2(value);
    else
        SetValue1(value);
}

int Tslider2::PageStep() const {
    const Wide range = Wide(FMax) - FMin;
    return std::max(1, saturated((range < 0 ? -range : range) / 10));
}

void Tslider2::StepKeyThumb(std::int64_t steps) {
    SetKeyValue(saturated(Wide(KeyValue()) + steps));
}

QString Tslider2::KeyHelp() const {
    return QStringLiteral("%1 has the keys; Space switches to %2")
        .arg(ThumbName(FKeyThumb), ThumbName(FKeyThumb == 1 ? 2 : 1));
}

void Tslider2::announceValue(int thumb) const {
    if (thumb != FKeyThumb) return;
    QAccessibleValueChangeEvent changed(const_cast<Tslider2*>(this), KeyValue());
    QAccessible::updateAccessibility(&changed);
}

std::int64_t Tslider2::trackLength() const {
    return Wide(FOrientation == slHoriz ? width() : height()) - FThumbHeight;
}

int Tslider2::thumbPos(int value) const {
    const Wide range = Wide(FMax) - FMin;
    // An empty range keeps both thumbs at the Minimum end.
    if (range == 0) return 0;
    return addMulDiv(0, trackLength(), Wide(value) - FMin, range);
}

TThumbRect Tslider2::thumbRect(int value) const {
    const int pos = thumbPos(value);
    if (FOrientation == slHoriz) return {pos, 0, saturated(Wide(pos) + FThumbHeight), height()};
    const int bottom = saturated(Wide(height()) - pos);
    return {0, saturated(Wide(bottom) - FThumbHeight), width(), bottom};
}

Wide Tslider2::dragPixels(QPoint start, int x, int y) const {
    // Upwards raises a vertical slider, as rightwards raises a horizontal one.
    return FOrientation == slHoriz ? Wide(x) - start.x() : Wide(start.y()) - y;
}

int Tslider2::draggedValue(int startValue, std::int64_t pixels) const {
    const Wide length = trackLength();
    // A track no longer than a thumb has nowhere to drag to: the value stays.
    if (length == 0) return startValue;
    return addMulDiv(startValue, Wide(FMax) - FMin, pixels, length);
}

void Tslider2::RequestRepaint() {
    update();
}

void Tslider2::DrawThumb() {
    // Only the old and new thumb places are redrawn; the rest of the control stays as it is.
    const TThumbRect old1 = FThumbRect1;
    const TThumbRect old2 = FThumbRect2;
    FThumbRect1 = thumbRect(FValue1);
    FThumbRect2 = thumbRect(FValue2);
    QRegion dirty;
    if (old1.Left != -1) dirty += old1.toQRect();
    if (old2.Left != -1) dirty += old2.toQRect();
    dirty += FThumbRect1.toQRect();
    dirty += FThumbRect2.toQRect();
    update(dirty);
}

void Tslider2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void Tslider2::Paint(QPainter& p) {
    FPainted = true;
    int x1, y1, x2, y2;
    if (FOrientation == slHoriz) {
        y1 = (height() - FTrackWidth) / 2;
        y2 = y1 + FTrackWidth;
        x1 = 0;
        x2 = width();
    } else {
        x1 = (width() - FTrackWidth) / 2;
        x2 = x1 + FTrackWidth;
        y1 = 0;
        y2 = height();
    }
    p.setPen(buttonHighlight(*this));
    p.setBrush(FTrackColor);
    rectangle(p, x1, y1, x2, y2);
    p.setPen(buttonShadow(*this));
    if (x2 > x1) p.drawLine(x1, y1, x2 - 1, y1);
    if (y2 > y1) p.drawLine(x1, y1, x1, y2 - 1);
    if (focusShown()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }

    FThumbRect1 = thumbRect(FValue1);
    FThumbRect2 = thumbRect(FValue2);
    // Thumb 2 is drawn last, so it lies on top where they overlap.
    drawThumbShape(p, FThumbRect1, true);
    drawThumbShape(p, FThumbRect2, false);
}

void Tslider2::drawThumbShape(QPainter& p, const TThumbRect& r, bool first) const {
    // While the control has the focus, the thumb that the keys move is filled in the highlight colour.
    const bool keyed = focusShown() && FKeyThumb == (first ? 1 : 2);
    p.setBrush(keyed ? palette().color(QPalette::Highlight) : FThumbColor);
    if (FOrientation == slHoriz) {
        // A tab whose lower third narrows to a point at the bottom centre, lit top and left.
        const int h3 = height() / 3;
        const int m = (r.Left + r.Right) / 2;
        p.setPen(buttonFace(*this));
        rectangle(p, r.Left, r.Top, r.Right - 1, r.Bottom - 1);
        p.setPen(Qt::white);
        p.drawPolyline(
            QPolygon{{r.Right - 1, r.Top}, {r.Left, r.Top}, {r.Left, r.Bottom - h3}, {m, r.Bottom - 1}});
        p.setPen(Qt::black);
        p.drawPolyline(QPolygon{{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - h3}, {m, r.Bottom - 1}});
    } else {
        p.setPen(first ? buttonHighlight(*this) : buttonShadow(*this));
        rectangle(p, r.Left, r.Top, r.Right - 1, r.Bottom - 1);
        p.setPen(buttonShadow(*this));
        p.drawPolyline(
            QPolygon{{r.Left + 1, r.Bottom - 3}, {r.Left + 1, r.Top + 1}, {r.Right - 2, r.Top + 1}});
        p.drawPolyline(
            QPolygon{{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top - 1}});
    }
}

void Tslider2::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    // Thumb 1 is tested first, so where the thumbs overlap a press takes thumb 1.
    // The grabbed thumb also takes the keys, so the arrows go on from where the drag left it.
    if (button == Qt::LeftButton && FThumbRect1.contains(x, y)) {
        FDragging1 = true;
        FDragStart1 = QPoint(x, y);
        FDragValue1 = FValue1;
        SetKeyThumb(1);
        return;
    }
    if (button == Qt::LeftButton && FThumbRect2.contains(x, y)) {
        FDragging2 = true;
        FDragStart2 = QPoint(x, y);
        FDragValue2 = FValue2;
        SetKeyThumb(2);
        return;
    }
    emit OnMouseDown(button, modifiers, x, y);
}

void Tslider2::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) {
    // Measured from the press point and the value at the press, so returning to the press point
    // gives back the value held then, whatever the clamping did on the way.
    if (FDragging1) SetValue1(draggedValue(FDragValue1, dragPixels(FDragStart1, x, y)));
    if (FDragging2) {
        SetValue2(draggedValue(FDragValue2, dragPixels(FDragStart2, x, y)));
        return;
    }
    emit OnMouseMove(buttons, modifiers, x, y);
}

void Tslider2::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    emit OnMouseUp(button, modifiers, x, y);
    if (button == Qt::LeftButton) {
        FDragging1 = false;
        FDragging2 = false;
    }
}

// The control handles its own mouse: events are accepted and never passed to the parent.
void Tslider2::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}

void Tslider2::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseMove(event->buttons(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}

void Tslider2::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}

void Tslider2::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            StepKeyThumb(-1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            StepKeyThumb(1);
            break;
        case Qt::Key_PageDown:
            StepKeyThumb(-PageStep());
            break;
        case Qt::Key_PageUp:
            StepKeyThumb(PageStep());
            break;
        case Qt::Key_Home:
            SetKeyValue(FMin);
            break;
        case Qt::Key_End:
            SetKeyValue(FMax);
            break;
        case Qt::Key_Space:
            // Held down, the space bar would hand the keys back and forth.
            if (!event->isAutoRepeat()) SetKeyThumb(FKeyThumb == 1 ? 2 : 1);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
    if (!FShowFocus) {
        FShowFocus = true;
        update();
    }
}

void Tslider2::focusInEvent(QFocusEvent* event) {
    // Tab shows the focus, a click shows none until a key is used; a window coming back to the front,
    // which gives the focus back from code, keeps what was shown.
    if (event->reason() == Qt::MouseFocusReason)
        FShowFocus = false;
    else if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
             event->reason() == Qt::ShortcutFocusReason)
        FShowFocus = true;
    update();
    QWidget::focusInEvent(event);
}

void Tslider2::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

#include "app/BusyLoop.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace qm764::app {

namespace {

// Marks a control held by a standing guard, so that a guard inside it leaves the control alone.
constexpr char kHeld[] = "qm764BusyHeld";

}  // namespace

BusyGuard::BusyGuard(const QList<QAction*>& actions, const QList<QWidget*>& widgets)
    : layer_(new QActionGroup(this)) {
    layer_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    layer_->setEnabled(false);
    for (QAction* action : actions) {
        if (!action || action->property(kHeld).toBool()) continue;
        action->setProperty(kHeld, true);
        if (action->actionGroup()) {
            holdDisabled(*action);  // an action belongs to one group at most
            continue;
        }
        layer_->addAction(action);
        actions_.append(action);
    }
    for (QWidget* widget : widgets)
        if (widget && !widget->property(kHeld).toBool()) holdDisabled(*widget);
}

void BusyGuard::holdDisabled(QWidget& widget) {
    widget.setProperty(kHeld, true);
    // What the widget asked for itself, whatever its parent says.
    widgets_.push_back({&widget, !widget.testAttribute(Qt::WA_ForceDisabled)});
    applying_ = true;
    widget.setEnabled(false);
    // Cleared again so that a later setEnabled(false) leaves its mark (disabling a disabled widget
    // sends no event), while the widget itself stays disabled.
    widget.setAttribute(Qt::WA_ForceDisabled, false);
    applying_ = false;
    widget.installEventFilter(this);
}

void BusyGuard::holdDisabled(QAction& action) {
    // Disabling a disabled action says nothing, so only what enables it meanwhile is seen here.
    groupedActions_.push_back({&action, action.isEnabled()});
    const std::size_t index = groupedActions_.size() - 1;
    applying_ = true;
    action.setEnabled(false);
    applying_ = false;
    connect(&action, &QAction::enabledChanged, this, [this, index](bool enabled) {
        HeldAction& held = groupedActions_[index];
        if (applying_ || !enabled || !held.action) return;
        held.wanted = true;
        applying_ = true;
        held.action->setEnabled(false);
        applying_ = false;
    });
}

bool BusyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !applying_) {
        for (HeldWidget& held : widgets_) {
            if (held.widget != watched || !held.widget->isEnabled()) continue;
            // Something enabled it while the loop runs: that is its wish for later, not for now.
            held.wanted = true;
            applying_ = true;
            held.widget->setEnabled(false);
            held.widget->setAttribute(Qt::WA_ForceDisabled, false);
            applying_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

BusyGuard::~BusyGuard() {
    layer_->setEnabled(true);
    for (const QPointer<QAction>& action : std::as_const(actions_)) {
        if (!action) continue;
        layer_->removeAction(action);
        action->setProperty(kHeld, QVariant());
    }
    for (HeldAction& held : groupedActions_) {
        if (!held.action) continue;
        disconnect(held.action, &QAction::enabledChanged, this, nullptr);
        held.action->setProperty(kHeld, QVariant());
        held.action->setEnabled(held.wanted);
    }
    for (HeldWidget& held : widgets_) {
        if (!held.widget) continue;
        held.widget->removeEventFilter(this);
        // A setEnabled(false) after the guard's last own act leaves the mark.
        const bool wanted = held.wanted && !held.widget->testAttribute(Qt::WA_ForceDisabled);
        held.widget->setProperty(kHeld, QVariant());
        held.widget->setEnabled(wanted);
    }
}

MessagePump::MessagePump(Clock clock) : clock_(std::move(clock)) {
    elapsed_.start();
    last_ = now();
}

qint64 MessagePump::now() const {
    return clock_ ? clock_() : elapsed_.elapsed();
}

bool MessagePump::due() const {
    return now() - last_ >= kIntervalMs;
}

bool MessagePump::letThrough() {
    if (!due()) return false;
    letThroughNow();
    return true;
}

void MessagePump::letThroughNow() {
    QCoreApplication::processEvents();
    last_ = now();
}

}  // namespace qm764::app

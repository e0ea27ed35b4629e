// What a long operation on the GUI thread needs while it lets messages through between its steps:
// a guard that keeps the commands disabled which would start another such loop or close the window
// being filled, and a pump that hands pending messages over often enough to keep Cancel and the
// timers live without paying for it on every step.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;

namespace qm764::app {

// While it stands, the given actions and widgets stay disabled whatever else asks for them; when it
// goes, each gets the state last asked of it (its state before the guard, unless something asked
// otherwise meanwhile: the connection coming or going while a file is exported, say). A control
// already held by a guard that still stands is left to that one. Controls freed meanwhile are skipped.
class BusyGuard : public QObject {
public:
    explicit BusyGuard(const QList<QAction*>& actions, const QList<QWidget*>& widgets = {});
    ~BusyGuard() override;

    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldWidget {
        QPointer<QWidget> widget;
        bool wanted;
    };
    struct HeldAction {
        QPointer<QAction> action;
        bool wanted;
    };
    void holdDisabled(QWidget& widget);
    void holdDisabled(QAction& action);

    // Actions join a disabled group of their own: a disabled group keeps its actions disabled and
    // gives each back the state last asked of it when it is enabled again.
    QActionGroup* layer_;
    QList<QPointer<QAction>> actions_;
    // Actions that already belong to a group (a set of tool modes, say) are disabled one by one.
    std::vector<HeldAction> groupedActions_;
    std::vector<HeldWidget> widgets_;
    bool applying_ = false;
};

// Hands pending messages over when kIntervalMs have passed since it last did. One hand-over costs
// about 2 us even with nothing pending, which a loop over a million lines would pay on every line.
class MessagePump {
public:
    static constexpr qint64 kIntervalMs = 15;
    // Milliseconds from any fixed start; tests give their own.
    using Clock = std::function<qint64()>;

    explicit MessagePump(Clock clock = {});

    // True when it handed messages over (a click on Cancel can only have been seen then).
    bool letThrough();
    // True when letThrough would hand them over now: a loop brings its progress window up to date
    // just before, since only then does the window get painted.
    bool due() const;
    // Hands them over now, whatever the time.
    void letThroughNow();

private:
    qint64 now() const;

    Clock clock_;
    QElapsedTimer elapsed_;
    qint64 last_;
};

}  // namespace qm764::app

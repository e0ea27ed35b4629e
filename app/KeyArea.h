// A meter key on the control panel: a caption-less area over the key's picture. The mouse clicks
// and double-clicks it in the order a key expects them (press-release gives a click; the second press
// of a double click gives only the double click). It is also a button that Tab reaches, that Space
// and Enter press, and that a screen reader presses through its actions; on a key that tells a double
// press from a single one, a second press within the double-click time is the double click.
#pragma once

#include <QAbstractButton>
#include <optional>

class TKeyArea : public QAbstractButton {
    Q_OBJECT

public:
    explicit TKeyArea(QWidget* parent = nullptr);

    // The key answers a double click (MAX/MIN): a quick second press from the keyboard is one too.
    bool doublePress() const { return doublePress_; }
    void setDoublePress(bool on) { doublePress_ = on; }
    // What a mouse double click does: the click of its first press, then the double click.
    void doubleClick();

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A press from the keyboard at that time (the event's time stamp, in milliseconds).
    void keyPress(quint64 timestamp);

    bool pressed_ = false;
    bool afterDoubleClick_ = false;
    bool doublePress_ = false;
    bool spaceDown_ = false;
    // The time of the last single press from the keyboard, while a second one would make it double.
    std::optional<quint64> lastKeyPress_;
};

// A caption-less label that acts as a key area: click and double click, in the order a key
// expects them (press-release gives a click; the second press of a double click gives only the
// double click).
#pragma once

#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    bool afterDoubleClick_ = false;
};

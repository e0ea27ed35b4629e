// The control panel's frame in the client area. The panel draws its own caption buttons, so the
// frame has no caption bar while it stands; minimised, it is a caption bar reading "Control Panel"
// (restore on a double click or its button), and restoring puts the panel back, frameless, where
// it stood and at its own size.
#pragma once

#include <QMdiSubWindow>
#include <QPoint>

class TPanelFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit TPanelFrame(QWidget* parent = nullptr);

    static constexpr Qt::WindowFlags kStanding = Qt::SubWindow | Qt::FramelessWindowHint;
    static constexpr Qt::WindowFlags kMinimised =
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;

    // Back to the panel's own size at place: Tile and restoring use it.
    void placeAt(QPoint place);

protected:
    void changeEvent(QEvent* event) override;

private:
    QPoint standingPlace_;
};

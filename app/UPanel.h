// The control panel: a picture of the meter with its display drawn over it from the meter's
// status, and key areas that press the meter's keys.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "app/Artwork.h"
#include "meter/StatusView.h"

class TChildHost;
class TKeyArea;

class TfrmPanel : public QWidget {
    Q_OBJECT

public:
    explicit TfrmPanel(TChildHost& host, QWidget* parent = nullptr);

    QLabel* imgPanel;
    std::array<QLabel*, 4> MainD;  // MainD1..MainD4, the large digits
    QLabel* imgPoint;
    std::array<QLabel*, 8> LCDT;  // LCDT1..LCDT8, the clock digits (LCDT1, LCDT2 never drawn)
    QLabel* Image1;
    QLabel* Image2;
    QLabel* lblRangeLow;
    QLabel* lblRangeHigh;
    QLabel* imgColorBar;
    QLabel* lblFAST;
    QLabel* lblSLOW;
    QLabel* lbldBA;
    QLabel* lbldBC;
    QLabel* lblMAX;
    QLabel* lblMIN;
    QLabel* lblREC;
    QLabel* lblFULL;
    QLabel* imgUNDER;
    QLabel* imgOVER;
    QLabel* imgBat;
    QLabel* imgAutoOff;
    QLabel* lblNoConnection;
    TKeyArea* btnPower;
    TKeyArea* btnAC;
    TKeyArea* btnMaxMin;
    TKeyArea* btnFast;
    TKeyArea* btnREC;
    TKeyArea* btnLevel;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QTimer* MMATimer;

    void imgPanelMouseDown(QMouseEvent* event);
    void btnRECClick();
    void btnLevelClick();
    void btnMaxMinClick();
    void btnMaxMinDblClick();
    void btnACClick();
    void btnFastClick();
    void btnPowerClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();

    // The window the panel lives in: its MDI frame, or itself when shown on its own.
    QWidget* frameWindow();

    // What the meter's display shows, set through these so that what a screen reader speaks follows
    // the pictures: the level on MainD1, the clock on LCDT3, the range on its two labels. A spoken
    // text is touched only when it changes, so a poll that changes nothing tells the reader nothing.
    // Level: indices into LCD0..LCD15; one outside them keeps its digit as it is.
    void ShowLevel(const std::array<int, 4>& digits, const qm764::app::TLcdBitmaps& bitmaps);
    // Clock: the pairs the view holds (hour, minute, second), each digit 0 to 9 or kept as it is.
    void ShowClock(const qm764::meter::ClockView& clock, const qm764::app::TLcdBitmaps& bitmaps);
    void ShowRange(const qm764::meter::RangeView& range);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void sendKey(std::uint8_t code);
    void makeDragArea(QWidget* area);
    // Puts "No Connection" between the range labels, in a font that fits there.
    void placeNoConnection();

    // What the digit pictures show, -1 where none has been drawn yet.
    std::array<int, 4> levelShown_{-1, -1, -1, -1};
    std::array<int, 8> clockShown_{-1, -1, -1, -1, -1, -1, -1, -1};

    TChildHost& host_;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint frameStart_;
};

// The control panel: a picture of the meter with its display drawn over it from the meter's
// status, and key areas that press the meter's keys.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>

class TChildHost;
class TClickLabel;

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
    TClickLabel* btnPower;
    TClickLabel* btnAC;
    TClickLabel* btnMaxMin;
    TClickLabel* btnFast;
    TClickLabel* btnREC;
    TClickLabel* btnLevel;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void sendKey(std::uint8_t code);
    void makeDragArea(QWidget* area);

    TChildHost& host_;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint frameStart_;
};

#include "app/UPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/ChildHost.h"
#include "app/ClickLabel.h"
#include "app/LayoutFont.h"
#include "app/Messages.h"
#include "app/ProgramState.h"
#include "platform/protocol/MeterProtocol.h"

using namespace qm764::app;
namespace protocol = qm764::protocol;

namespace {

// Every text on the meter is bold Arial.
QFont arial(int points) {
    return layoutFont("Arial", points, true);
}

const QColor Ink(0x1C, 0x22, 0x18);  // the LCD's dark segments

QLabel* picture(QWidget* parent, const char* name, int x, int y, const QPixmap& pixmap = {},
                QSize size = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setPixmap(pixmap);
    l->setGeometry(QRect(QPoint(x, y), size.isValid() ? size : pixmap.size()));
    return l;
}

QLabel* text(QWidget* parent, const char* name, const QString& caption, int x, int y, const QFont& font,
             bool visible) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, Ink);
    l->setPalette(palette);
    l->move(x, y);
    l->adjustSize();
    l->setVisible(visible);
    return l;
}

TClickLabel* keyArea(QWidget* parent, const char* name, QRect place, const QString& hint) {
    auto* key = new TClickLabel(parent);
    key->setObjectName(name);
    key->setGeometry(place);
    key->setCursor(Qt::PointingHandCursor);
    // A picture area: the key's name is all a screen reader can say about it.
    key->setAccessibleName(hint);
    key->setAccessibleDescription(hint);
    return key;
}

}  // namespace

TfrmPanel::TfrmPanel(TChildHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("frmPanel");
    setWindowTitle("Control Panel");
    setFixedSize(184, 471);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0x3A, 0x3D, 0x42));
    setPalette(back);

    imgPanel = picture(this, "imgPanel", -3, 0, panelPicture(PanelPicture::Body), {186, 470});
    imgPanel->setAttribute(Qt::WA_OpaquePaintEvent);  // the body covers itself: no flicker on redraw

    const int digitLeft[4] = {0, 40, 84, 133}, digitTop[4] = {146, 145, 144, 144};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "MainD" + QByteArray::number(i + 1);
        MainD[std::size_t(i)] = picture(this, name.constData(), digitLeft[i], digitTop[i], {}, {39, 70});
    }
    imgPoint = picture(this, "imgPoint", 120, 200, panelPicture(PanelPicture::Point), {9, 13});
    const int clockLeft[8] = {31, 44, 57, 70, 89, 104, 123, 137};
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "LCDT" + QByteArray::number(i + 1);
        LCDT[std::size_t(i)] = picture(this, name.constData(), clockLeft[i], 89, {}, {13, 22});
    }
    const QPixmap colon = panelPicture(PanelPicture::Colon);
    Image1 = picture(this, "Image1", 117, 88, colon, {5, 22});
    Image2 = picture(this, "Image2", 84, 87, colon, {5, 22});

    lblRangeLow = text(this, "lblRangeLow", "30", 9, 35, arial(13), true);
    lblRangeHigh = text(this, "lblRangeHigh", "130", 150, 35, arial(13), true);
    imgColorBar = picture(this, "imgColorBar", 12, 55, panelPicture(PanelPicture::ColorBar), {156, 25});
    imgColorBar->setAttribute(Qt::WA_OpaquePaintEvent);

    lblFAST = text(this, "lblFAST", "FAST", 57, 15, arial(13), true);
    lblSLOW = text(this, "lblSLOW", "SLOW", 94, 15, arial(13), false);
    lbldBA = text(this, "lbldBA", "dBA", 133, 118, arial(16), true);
    lbldBC = text(this, "lbldBC", "dBC", 93, 118, arial(16), false);
    lblMAX = text(this, "lblMAX", "MAX", 47, 119, arial(13), false);
    lblMIN = text(this, "lblMIN", "MIN", 17, 119, arial(13), false);
    lblREC = text(this, "lblREC", "REC", 89, 223, arial(16), false);
    lblFULL = text(this, "lblFULL", "FULL", 127, 223, arial(16), false);
    imgUNDER = picture(this, "imgUNDER", 13, 16, panelPicture(PanelPicture::Under));
    imgUNDER->hide();
    imgOVER = picture(this, "imgOVER", 140, 16, panelPicture(PanelPicture::Over));
    imgOVER->hide();
    imgBat = picture(this, "imgBat", 12, 225, panelPicture(PanelPicture::Battery));
    imgAutoOff = picture(this, "imgAutoOff", 63, 223, panelPicture(PanelPicture::AutoOff));
    imgAutoOff->hide();

    lblNoConnection = new QLabel("No Connection", this);
    lblNoConnection->setObjectName("lblNoConnection");
    lblNoConnection->setGeometry(20, 31, 140, 24);
    // The mark must fit its 140 pixels whatever font stands in for Arial here.
    QFont mark = arial(20);
    while (mark.pixelSize() > 12 && QFontMetrics(mark).horizontalAdvance("No Connection") > 140)
        mark.setPixelSize(mark.pixelSize() - 1);
    lblNoConnection->setFont(mark);
    lblNoConnection->setStyleSheet("color: red");
    lblNoConnection->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblNoConnection->hide();

    btnPower = keyArea(this, "btnPower", {20, 290, 48, 25}, "Close Control Panel");
    btnAC = keyArea(this, "btnAC", {108, 289, 53, 31}, "Frequency Weighting select button");
    btnMaxMin = keyArea(this, "btnMaxMin", {17, 351, 48, 25},
                        "single click to change MAX/MIN mode, double click  to cancel .");
    btnMaxMin->setToolTip(btnMaxMin->accessibleDescription());  // the only key whose hint is shown
    btnFast = keyArea(this, "btnFast", {111, 348, 49, 31}, "Time weighting select button");
    btnREC = keyArea(this, "btnREC", {17, 407, 48, 30}, QString());
    btnLevel = keyArea(this, "btnLevel", {110, 407, 51, 34}, QString());
    // These two keys have no hint: a screen reader says the key's own label.
    btnREC->setAccessibleName("REC");
    btnLevel->setAccessibleName("LEVEL");

    SpeedButton1 = new QToolButton(this);
    SpeedButton2 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton1->setIcon(toolIcon("minimise"));
    SpeedButton2->setIcon(toolIcon("close"));
    SpeedButton1->setAccessibleName("Minimise");
    SpeedButton2->setAccessibleName("Close");
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) {
        b->setAutoRaise(true);
        b->setIconSize({16, 14});
        b->setFocusPolicy(Qt::NoFocus);
    }
    SpeedButton1->setGeometry(145, 1, 16, 14);
    SpeedButton2->setGeometry(164, 1, 16, 14);

    MMATimer = new QTimer(this);  // kept disabled: the panel has no timed work of its own

    connect(btnREC, &TClickLabel::clicked, this, &TfrmPanel::btnRECClick);
    connect(btnLevel, &TClickLabel::clicked, this, &TfrmPanel::btnLevelClick);
    connect(btnMaxMin, &TClickLabel::clicked, this, &TfrmPanel::btnMaxMinClick);
    connect(btnMaxMin, &TClickLabel::doubleClicked, this, &TfrmPanel::btnMaxMinDblClick);
    connect(btnAC, &TClickLabel::clicked, this, &TfrmPanel::btnACClick);
    connect(btnFast, &TClickLabel::clicked, this, &TfrmPanel::btnFastClick);
    connect(btnPower, &TClickLabel::clicked, this, &TfrmPanel::btnPowerClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmPanel::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmPanel::SpeedButton2Click);

    makeDragArea(imgPanel);
    for (QLabel* digit : MainD) makeDragArea(digit);
    for (QLabel* digit : LCDT) makeDragArea(digit);
}

void TfrmPanel::makeDragArea(QWidget* area) {
    area->installEventFilter(this);
}

QWidget* TfrmPanel::frameWindow() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) return frame;
    return this;
}

bool TfrmPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            imgPanelMouseDown(static_cast<QMouseEvent*>(event));
            return dragging_;
        case QEvent::MouseMove:
            if (dragging_) {
                const auto* move = static_cast<QMouseEvent*>(event);
                frameWindow()->move(frameStart_ + move->globalPosition().toPoint() - dragStart_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                dragging_ = false;
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPanel::imgPanelMouseDown(QMouseEvent* event) {
    // Only the left button drags the panel by its body.
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragStart_ = event->globalPosition().toPoint();
    frameStart_ = frameWindow()->pos();
}

void TfrmPanel::sendKey(std::uint8_t code) {
    if (!host_.sendKey(code)) ShowMessage(this, "Connect fail");
}

void TfrmPanel::btnRECClick() {
    sendKey(protocol::cmdKeyRec);
}
void TfrmPanel::btnLevelClick() {
    sendKey(protocol::cmdKeyLevel);
}
void TfrmPanel::btnMaxMinClick() {
    sendKey(protocol::cmdKeyMaxMin);
}
void TfrmPanel::btnMaxMinDblClick() {
    sendKey(protocol::cmdKeyMaxMinCancel);
}
void TfrmPanel::btnACClick() {
    sendKey(protocol::cmdKeyAC);
}
void TfrmPanel::btnFastClick() {
    sendKey(protocol::cmdKeyFastSlow);
}

void TfrmPanel::btnPowerClick() {
    frameWindow()->close();
}
void TfrmPanel::SpeedButton2Click() {
    frameWindow()->close();
}
void TfrmPanel::SpeedButton1Click() {
    frameWindow()->showMinimized();
}

void TfrmPanel::FormActivate() {
    host_.nonTableActivated();
}

bool TfrmPanel::FormCloseQuery() {
    while (host_.programState().MaxMinTimerBusy) QApplication::processEvents();
    return true;
}

void TfrmPanel::FormClose() {
    host_.panelClosed(this);
}

void TfrmPanel::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

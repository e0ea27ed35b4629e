/*
 * The control panel widget: it lays the meter's body picture, the LCD digit pictures, the text
 * labels and clickable key areas at fixed pixel places, and keeps what a screen reader speaks in
 * step with what ShowLevel, ShowClock and ShowRange draw. A key area's click goes through sendKey
 * to the host, and a refused key shows "Connect fail". The body and digit pictures are drag areas:
 * the event filter moves the panel's frame window by the mouse's travel since a left press. A
 * close first waits, letting events through, until the host's MaxMinTimerBusy clears, then tells
 * the host the panel is gone.
 */
#include "app/UPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/ChildHost.h"
#include "app/KeyArea.h"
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

// Without a size the label takes its pixmap's own, so a digit made before any pixmap is set needs
// its size given, as MainD's 39 by 70.
QLabel* picture(QWidget* parent, const char* name, int x, int y, const QPixmap& pixmap = {},
                QSize size = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setPixmap(pixmap);
    l->setGeometry(QRect(QPoint(x, y), size.isValid() ? size : pixmap.size()));
    return l;
}

// adjustSize fits the label to this caption in this font; a later change of text needs it again,
// as ShowRange does.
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

// The hint becomes both the accessible name and description; btnMaxMin's tooltip is read back from
// the description, and an empty hint leaves the name to be set afterwards.
TKeyArea* keyArea(QWidget* parent, const char* name, QRect place, const QString& hint) {
    auto* key = new TKeyArea(parent);
    key->setObjectName(name);
    key->setGeometry(place);
    key->setCursor(Qt::PointingHandCursor);
    // A picture area: the key's name is all a screen reader can say about it.
    key->setAccessibleName(hint);
    key->setAccessibleDescription(hint);
    return key;
}

// What a large or clock digit picture shows: LCD0..LCD9, blank, two dashes, L, E, r.
QChar lcdCharacter(int index) {
    // The bound of 16 leaves out the string's closing zero; any other index, such as -1 for a
    // digit not drawn yet, reads as a blank.
    static const char characters[] = "0123456789 --LEr";
    return index >= 0 && index < 16 ? QChar(characters[index]) : QChar(' ');
}

// A spoken text is set only when it changes: each setting tells the screen reader anew.
void speak(QWidget* w, const QString& text) {
    if (w->accessibleName() != text) w->setAccessibleName(text);
}

}  // namespace

TfrmPanel::TfrmPanel(TChildHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("frmPanel");
    setWindowTitle("Control Panel");
    setFixedSize(184, 471);
    setAutoFillBackground(true);
    // Activated, the panel keeps the focus itself rather than hand it, ringed, to its first key: a
    // click on the meter's body shows no focus, and Tab goes on to the keys.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(windowTitle());  // what a screen reader says when the panel has the focus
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
    lblNoConnection->setStyleSheet("color: red");
    lblNoConnection->setAlignment(Qt::AlignCenter);
    lblNoConnection->hide();

    btnPower = keyArea(this, "btnPower", {20, 290, 48, 25}, "Close Control Panel");
    btnAC = keyArea(this, "btnAC", {108, 289, 53, 31}, "Frequency Weighting select button");
    btnMaxMin = keyArea(this, "btnMaxMin", {17, 351, 48, 25},
                        "single click to change MAX/MIN mode, double click  to cancel .");
    btnMaxMin->setToolTip(btnMaxMin->accessibleDescription());  // the only key whose hint is shown
    // Turned on for this key alone, whose doubleClicked is connected below to the cancel code.
    btnMaxMin->setDoublePress(true);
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
        // Clicks on the two tool buttons leave the focus where it was, and Tab passes them by.
        b->setFocusPolicy(Qt::NoFocus);
    }
    SpeedButton1->setGeometry(145, 1, 16, 14);
    SpeedButton2->setGeometry(164, 1, 16, 14);

    MMATimer = new QTimer(this);  // kept disabled: the panel has no timed work of its own

    connect(btnREC, &TKeyArea::clicked, this, &TfrmPanel::btnRECClick);
    connect(btnLevel, &TKeyArea::clicked, this, &TfrmPanel::btnLevelClick);
    connect(btnMaxMin, &TKeyArea::clicked, this, &TfrmPanel::btnMaxMinClick);
    connect(btnMaxMin, &TKeyArea::doubleClicked, this, &TfrmPanel::btnMaxMinDblClick);
    connect(btnAC, &TKeyArea::clicked, this, &TfrmPanel::btnACClick);
    connect(btnFast, &TKeyArea::clicked, this, &TfrmPanel::btnFastClick);
    connect(btnPower, &TKeyArea::clicked, this, &TfrmPanel::btnPowerClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmPanel::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmPanel::SpeedButton2Click);

    // Only the body and the digit pictures drag the panel; labels, key areas and tool buttons lie
    // over it and take their own mouse events.
    makeDragArea(imgPanel);
    for (QLabel* digit : MainD) makeDragArea(digit);
    for (QLabel* digit : LCDT) makeDragArea(digit);

    // The read-outs a screen reader speaks; the level and the clock have none until they are drawn.
    speak(MainD[0], "Level");
    speak(LCDT[2], "Clock");
    // Last, because placeNoConnection needs both range labels and lblNoConnection made; this lays
    // the mark out for the layout's 30 and 130 and sets their spoken texts.
    ShowRange({lblRangeLow->text().toStdString(), lblRangeHigh->text().toStdString(), imgColorBar->width()});
}

void TfrmPanel::placeNoConnection() {
    // The mark stands on the row of the range labels: it takes the room between them, so that no
    // label runs into it, in Arial 20 or as much of it as fits there.
    const int left = lblRangeLow->geometry().right() + 1 + 4;
    const int right = lblRangeHigh->x() - 4;
    QFont mark = arial(20);
    // The size steps down by one while its pixel size is above 8 and the text is still wider than
    // the room; at 8 it stops even if it does not fit.
    while (mark.pixelSize() > 8 && QFontMetrics(mark).horizontalAdvance("No Connection") > right - left)
        mark.setPixelSize(mark.pixelSize() - 1);
    lblNoConnection->setFont(mark);
    // Top 31 and height 24 put it on the range labels' row, which starts at y 35.
    lblNoConnection->setGeometry(left, 31, right - left, 24);
}

void TfrmPanel::ShowLevel(const std::array<int, 4>& digits, const qm764::app::TLcdBitmaps& bitmaps) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int index = digits[i];
        if (index < 0 || index >= 16) continue;
        MainD[i]->setPixmap(bitmaps[std::size_t(index)]);
        // Kept, so the spoken reading below uses every digit on show and not only those this call
        // changed.
        levelShown_[i] = index;
    }
    // The decimal point stands before the last digit, whatever the digits.
    QString reading;
    for (std::size_t i = 0; i < levelShown_.size(); ++i) {
        if (i == 3) reading += '.';
        reading += lcdCharacter(levelShown_[i]);
    }
    // Digits {10, 1, 2, 5} give " 12.5", trimmed to "Level 12.5"; a blank at the front is dropped,
    // one inside stays.
    speak(MainD[0], "Level " + reading.trimmed());
}

void TfrmPanel::ShowClock(const qm764::meter::ClockView& clock, const qm764::app::TLcdBitmaps& bitmaps) {
    // A skipped view changes neither the pictures nor the spoken clock.
    if (clock.skip) return;
    for (int pair = 0; pair < clock.pairCount; ++pair) {
        for (int digit = 0; digit < 2; ++digit) {
            const int value = clock.pairs[std::size_t(pair)][std::size_t(digit)];
            if (value < 0 || value > 9) continue;
            // Pair 0 lands on places 2 and 3 (LCDT3, LCDT4), pair 2 on places 6 and 7 (LCDT7,
            // LCDT8); the small digit pictures start at kLcdSmallBase in the bitmaps.
            const std::size_t place = std::size_t(2 + 2 * pair + digit);
            LCDT[place]->setPixmap(bitmaps[std::size_t(qm764::app::kLcdSmallBase + value)]);
            clockShown_[place] = value;
        }
    }
    // LCDT3 to LCDT8: hours, minutes, seconds; a digit not drawn yet reads as a dash.
    QString time;
    // Places 2 to 7 held 1, 2, 3, 4 and two undrawn digits read "12:34:--"; places 0 and 1 are
    // never spoken.
    for (std::size_t place = 2; place < clockShown_.size(); ++place) {
        if (place == 4 || place == 6) time += ':';
        time += clockShown_[place] < 0 ? QChar('-') : QChar('0' + clockShown_[place]);
    }
    speak(LCDT[2], "Clock " + time);
}

void TfrmPanel::ShowRange(const qm764::meter::RangeView& range) {
    lblRangeLow->setText(QString::fromStdString(range.low));
    lblRangeLow->adjustSize();
    lblRangeHigh->setText(QString::fromStdString(range.high));
    lblRangeHigh->adjustSize();
    // Only the width follows the view; the bar keeps its height of 25.
    imgColorBar->resize(range.barWidth, imgColorBar->height());
    speak(lblRangeLow, "Range low " + lblRangeLow->text() + " dB");
    speak(lblRangeHigh, "Range high " + lblRangeHigh->text() + " dB");
    // After both labels were refitted to their new texts, since the mark takes the room left
    // between them.
    placeNoConnection();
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
            // The press is swallowed only when it began a drag; a right press passes on, and a
            // double press starts the drag again from its own point.
            return dragging_;
        case QEvent::MouseMove:
            if (dragging_) {
                const auto* move = static_cast<QMouseEvent*>(event);
                // The frame moves by the mouse's travel in global coordinates: pressed at (500,
                // 300) with the frame at (40, 20), a move to (510, 305) puts the frame at (50,
                // 25).
                frameWindow()->move(frameStart_ + move->globalPosition().toPoint() - dragStart_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                // A release ends the drag and is swallowed; without a drag it goes on to the
                // watched widget.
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
    // The frame's position, not the panel's, so an MDI frame moves with its title bar rather than
    // the panel sliding inside it.
    frameStart_ = frameWindow()->pos();
}

void TfrmPanel::sendKey(std::uint8_t code) {
    // The host answers whether the key went out; a failure is reported but not retried.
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
    // Closing the frame rather than the panel alone, so the panel is not left standing in an empty
    // MDI frame; the Close tool button does the same.
    frameWindow()->close();
}
void TfrmPanel::SpeedButton2Click() {
    frameWindow()->close();
}
void TfrmPanel::SpeedButton1Click() {
    frameWindow()->showMinimized();
}

void TfrmPanel::FormActivate() {
    // The host is told that a window other than a table has become active.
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
    // FormCloseQuery returns true once its wait ends, so every close that gets past the wait
    // reaches FormClose.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Told to the host before the event is accepted, while the panel is still whole.
    FormClose();
    event->accept();
}

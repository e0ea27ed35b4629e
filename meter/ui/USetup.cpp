/*
 * Builds the service window and routes each of its six buttons to one ServiceCommands call. Every
 * click first asks the host whether the meter is busy. The resulting status is turned into text by
 * setupMessage and shown through the host's showMessage, or else in a plain-text message box.
 * Controls sit at fixed places on a page inside a scroll area. The host supplies the transactions,
 * state and main-timer switch the commands run on, plus optional hooks for the clock, the busy
 * check, messages and closing. Free helpers turn the interval and integer boxes into optional
 * values, where nullopt means unusable input.
 */
#include "meter/ui/USetup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace qm764;
using meter::ServiceCommand;

namespace {

constexpr QSize kClientSize{770, 575};

// Sizes are set in pixels, not points, so text keeps matching the fixed control geometry.
QFont setupFont(int pixels, bool bold) {
    QFont font("MS Sans Serif");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The accessible name is trimmed because some captions, such as "Read  ", carry trailing blanks.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption.trimmed());
    b->setFont(setupFont(17, true));
    b->setGeometry(at);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, QPoint at) {
    auto* l = new QLabel(text, parent);
    l->setFont(setupFont(17, true));
    l->move(at);
    l->adjustSize();
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& accessibleName, QRect at,
                const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setAccessibleName(accessibleName);
    e->setGeometry(at);
    return e;
}

// An information box with its label in front.
QLineEdit* infoBox(QWidget* parent, const char* name, const QString& caption, QPoint at, int labelWidth,
                   int width) {
    // The label sits 3 pixels lower to line up with the 25-pixel box, which starts labelWidth to
    // its right.
    label(parent, caption, at + QPoint(0, 3));
    QLineEdit* e = edit(parent, name, caption, QRect(at + QPoint(labelWidth, 0), QSize(width, 25)));
    e->setFont(setupFont(11, false));
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::blue);
    e->setPalette(p);
    return e;
}

}  // namespace

// The sum is computed in long long. Examples: "01","00" gives 60 and is accepted; "01","01" gives
// 61 and is refused; a box left blank by its mask fails toInt and gives nullopt.
std::optional<int> intervalFromInput(const QString& minutes, const QString& seconds) {
    bool minutesOk = false, secondsOk = false;
    const int m = minutes.toInt(&minutesOk);
    const int s = seconds.toInt(&secondsOk);
    if (!minutesOk || !secondsOk) return std::nullopt;
    const long long v = m * 60LL + s;
    // 00:00 is taken as it stands. Below none cannot be typed into the boxes, and would send a byte
    // the meter never offers.
    if (v > 60 || v < 0) return std::nullopt;
    return static_cast<int>(v);
}

// Surrounding blanks are allowed, so " 15 " gives 15. Parsing is decimal only, so a hexadecimal
// text such as "0x0E" gives nullopt.
std::optional<std::int64_t> integerFromText(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString notAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// Both host_.transactions and host_.state are dereferenced here, so a host must supply them.
TfrmSetup::TfrmSetup(TSetupHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), commands_(*host_.transactions, *host_.state, host_.mainTimer) {
    setObjectName("frmSetup");
    setWindowTitle("Data Logger Setup");
    setFont(setupFont(11, false));
    // The controls keep their fixed places on a page of the window's size; in a client area too small
    // for it the page scrolls, so every control stays within reach.
    auto* page = new QWidget;
    page->setObjectName("pnlPage");
    page->setFixedSize(kClientSize);

    Button1 = button(page, "Button1", "Adjust Meter Time To Computer Time", {40, 20, 420, 33});

    GroupBox1 = new QGroupBox("Meter Recording Interval ", page);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setFont(setupFont(17, true));
    GroupBox1->setGeometry(40, 66, 690, 84);
    edtInt1 = edit(GroupBox1, "edtInt1", "Recording interval minutes", {20, 38, 36, 25}, "00");
    edtInt2 = edit(GroupBox1, "edtInt2", "Recording interval seconds", {64, 38, 36, 25}, "02");
    for (QLineEdit* e : {edtInt1, edtInt2}) {
        // Two digits, blanks shown as '_'.
        e->setInputMask("99;_");
        e->setMaxLength(2);
        // The text is set again after the mask is applied, so the boxes start with the masked form
        // of the defaults.
        e->setText(e == edtInt1 ? "00" : "02");
    }
    label(GroupBox1, "mm:ss(00:01~01:00)", {112, 41});
    Button2 = button(GroupBox1, "Button2", "Adjust Meter Recording Interval ", {330, 34, 340, 33});

    Button3 = button(page, "Button3", "Erase Meter Memory", {40, 164, 420, 33});

    GroupBox2 = new QGroupBox("Meter DataLogger Information", page);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setFont(setupFont(17, true));
    GroupBox2->setGeometry(40, 212, 690, 262);
    txtVer = infoBox(GroupBox2, "txtVer", "FirmWare Version:", {16, 32}, 216, 210);
    txtMeterTime = infoBox(GroupBox2, "txtMeterTime", "Meter Time:", {16, 68}, 216, 210);
    label(GroupBox2, "MM/DD/YY   hh:mm:ss", {462, 71});
    txtInt = infoBox(GroupBox2, "txtInt", "Recording Interval:", {16, 104}, 216, 210);
    txtDataSets = infoBox(GroupBox2, "txtDataSets", "Data Sets In Memory:", {16, 140}, 216, 210);
    txtMemoryAvailable = infoBox(GroupBox2, "txtMemoryAvailable", "Memory Available:", {16, 176}, 216, 210);
    txtSN = infoBox(GroupBox2, "txtSN", "SN:", {16, 212}, 216, 210);
    txt94dB = infoBox(GroupBox2, "txt94dB", "94dB cali:", {462, 104}, 100, 118);
    txt70dB = infoBox(GroupBox2, "txt70dB", "70dB cali", {462, 140}, 100, 118);
    Button4 = button(GroupBox2, "Button4", "Read  ", {462, 208, 208, 33});

    Button6 = button(page, "Button6", "Write EEProm", {40, 490, 180, 33});
    txtWAddress = edit(page, "txtWAddress", "Write EEProm address", {236, 494, 120, 25}, "0");
    txtWData = edit(page, "txtWData", "Write EEProm data", {366, 494, 80, 25}, "0");
    Button7 = button(page, "Button7", "Read EEProm", {40, 530, 180, 33});
    txtRAddress = edit(page, "txtRAddress", "Read EEProm address", {236, 534, 120, 25}, "0");
    txtRData = edit(page, "txtRData", "Read EEProm data", {366, 534, 80, 25}, "0");

    // The scroll area fills the window without margins. Capping the window at the page size keeps
    // it from growing past the controls.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrollBox1");
    scroll->setAccessibleName(windowTitle());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setMaximumSize(kClientSize);
    resize(kClientSize);

    connect(Button1, &QPushButton::clicked, this, &TfrmSetup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetup::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmSetup::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmSetup::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TfrmSetup::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TfrmSetup::Button7Click);
}

void TfrmSetup::message(const QString& text) {
    // setupMessage returns empty text for outcomes that report nothing, so those show no box.
    if (text.isEmpty()) return;
    if (host_.showMessage) {
        host_.showMessage(text);
    } else {
        // The meter's texts are shown as they stand, never as markup.
        QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// Without a meterBusy hook, a click is never refused. A non-empty reason is shown and ends the
// click.
bool TfrmSetup::refused() {
    const QString why = host_.meterBusy ? host_.meterBusy() : QString();
    message(why);
    return !why.isEmpty();
}

void TfrmSetup::messageFor(ServiceCommand command, int status) {
    message(meter::setupMessage(command, status));
}

void TfrmSetup::Button1Click() {
    if (refused()) return;
    // The wait cursor is restored inside atEnd, which SetMeterTime calls on every path before it
    // restarts the main timer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A host clock, when given, decides the time sent; otherwise the computer's current time is
    // used.
    const QDateTime now = host_.now ? host_.now() : QDateTime::currentDateTime();
    commands_.SetMeterTime(now, [this](int status) {
        QApplication::restoreOverrideCursor();
        messageFor(ServiceCommand::SetClock, status);
    });
}

void TfrmSetup::Button2Click() {
    if (refused()) return;
    // A refused interval reaches SetRecordingInterval as nullopt, which reports 701 ("Invalid
    // Input") without addressing the meter.
    commands_.SetRecordingInterval(intervalFromInput(edtInt1->text(), edtInt2->text()),
                                   [this](int status) { messageFor(ServiceCommand::Interval, status); });
}

void TfrmSetup::Button3Click() {
    if (refused()) return;
    commands_.EraseMeterMemory([this](int status) { messageFor(ServiceCommand::Erase, status); });
}

void TfrmSetup::Button4Click() {
    if (refused()) return;
    // The boxes are cleared first, so a failed read leaves them empty. They are filled only on
    // status 0, inside atEnd, while polling is still stopped.
    for (QLineEdit* e :
         {txtMemoryAvailable, txtMeterTime, txtInt, txtDataSets, txtVer, txtSN, txt70dB, txt94dB})
        e->clear();
    commands_.ReadInformation([this](int status) {
        if (status == 0) {
            // SetupReply and SerialNumber are read straight from the shared state that
            // ReadInformation has just filled.
            const meter::TInfoTexts t = meter::decodeInfo(host_.state->SetupReply);
            txtVer->setText(t.txtVer);
            txtMeterTime->setText(t.txtMeterTime);
            txtInt->setText(t.txtInt);
            txtDataSets->setText(t.txtDataSets);
            txtMemoryAvailable->setText(t.txtMemoryAvailable);
            txt70dB->setText(t.txt70dB);
            txt94dB->setText(t.txt94dB);
            txtSN->setText(host_.state->SerialNumber);
        }
        messageFor(ServiceCommand::Information, status);
    });
}

void TfrmSetup::Button6Click() {
    if (refused()) return;
    const auto address = integerFromText(txtWAddress->text());
    const auto data = integerFromText(txtWData->text());
    const int status = commands_.WriteConfigByte(address, data);
    // kNotAnInteger is returned only after the device has opened. The message names the address
    // text when that failed, and otherwise the data text.
    if (status == meter::setup::kNotAnInteger)
        message(notAnIntegerMessage(address ? txtWData->text() : txtWAddress->text()));
    // Any other outcome of a configuration write goes unreported.
}

void TfrmSetup::Button7Click() {
    if (refused()) return;
    txtRData->clear();
    const auto address = integerFromText(txtRAddress->text());
    std::uint8_t data = 0;
    const int status = commands_.ReadConfigByte(address, data);
    // The early return keeps a bad address from also getting the generic "Error Code=-1" message.
    if (status == meter::setup::kNotAnInteger) {
        message(notAnIntegerMessage(txtRAddress->text()));
        return;
    }
    // A successful read shows the byte in decimal. Any other status is reported as "Error Code=n"
    // by setupMessage.
    if (status == 0) txtRData->setText(QString::number(data));
    messageFor(ServiceCommand::ReadByte, status);
}

// Matches the fixed page, so the window opens without scroll bars.
QSize TfrmSetup::sizeHint() const {
    return kClientSize;
}

void TfrmSetup::FormClose() {
    // Closing touches no timer and no link; the main window forgets the window.
    if (host_.closed) host_.closed();
}

void TfrmSetup::closeEvent(QCloseEvent* event) {
    // The host hook runs before the base close handling.
    FormClose();
    QWidget::closeEvent(event);
}

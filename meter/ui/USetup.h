// The service window "Data Logger Setup": sets the meter's clock and recording interval, erases its
// logger memory, reads its logger information and writes or reads single configuration bytes. The
// transactions are meter::ServiceCommands; the window reads its boxes and shows their outcome.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "meter/ServiceCommands.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the service window needs from the main window, and no more.
struct TSetupHost {
    qm764::meter::MeterTransactions* transactions = nullptr;  // the link, PollBusy and StopPolling
    qm764::meter::SetupState* state = nullptr;                // the buffers that outlive the window
    qm764::meter::MainTimerSwitch mainTimer;                  // stops and starts MainTimer
    std::function<QDateTime()> now;                           // the computer's clock; empty: the real one
    std::function<void(const QString&)> showMessage;          // empty: a modal box
    std::function<void()> closed;                             // the window is closing
    std::function<QString()> meterBusy;  // why the meter takes no command now; empty: it does
};

// The interval the two boxes give, in seconds; nullopt for "Invalid Input" (a box that is no
// integer, more than 60 s in all, or less than none).
std::optional<int> intervalFromInput(const QString& minutes, const QString& seconds);
// The integer in an address or data box; nullopt when the text is none.
std::optional<std::int64_t> integerFromText(const QString& text);
// What a box that is no integer shows.
QString notAnIntegerMessage(const QString& text);

class TfrmSetup : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSetup(TSetupHost host, QWidget* parent = nullptr);
    // The whole page; the window is never larger, and scrolls the page when it is smaller.
    QSize sizeHint() const override;

    QPushButton* Button1;
    QGroupBox* GroupBox1;
    QLineEdit *edtInt1, *edtInt2;
    QPushButton* Button2;
    QPushButton* Button3;
    QGroupBox* GroupBox2;
    QLineEdit *txtVer, *txtMeterTime, *txtInt, *txtDataSets, *txtMemoryAvailable, *txtSN, *txt94dB, *txt70dB;
    QPushButton* Button4;
    QPushButton* Button6;
    QLineEdit *txtWAddress, *txtWData;
    QPushButton* Button7;
    QLineEdit *txtRAddress, *txtRData;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button6Click();
    void Button7Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void message(const QString& text);
    // True (after saying why) when the meter is held by something else and the command is refused.
    bool refused();
    void messageFor(qm764::meter::ServiceCommand command, int status);

    TSetupHost host_;
    qm764::meter::ServiceCommands commands_;
};

// The service window's six transactions without the window: set the meter's clock, set the recording
// interval, erase the logger memory, read the logger information and the serial number, and write or
// read one configuration byte. They use buffers of their own, apart from the main window's, and the
// status codes of their own; the information reply is decoded into the texts the window shows.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "meter/LoggerTransfer.h"
#include "meter/MeterTransactions.h"
#include "platform/protocol/MeterProtocol.h"

namespace qm764::meter {

// Status codes of the service commands.
namespace setup {
inline constexpr int kClockOpenFailed = 201;
inline constexpr int kClockTimeoutsFailed = 202;
inline constexpr int kClockWriteFailed = 203;
inline constexpr int kClockBlockFailed = 205;

// The interval and configuration-byte commands share these.
inline constexpr int kInvalidInput = 701;
inline constexpr int kOpenFailed = 703;
inline constexpr int kTimeoutsFailed = 704;
inline constexpr int kFirstWriteFailed = 705;
inline constexpr int kFirstReadFailed = 706;
inline constexpr int kNotEchoed = 707;
inline constexpr int kWriteFailed = 708;
inline constexpr int kReadFailed = 709;

inline constexpr int kEraseOpenFailed = 803;
inline constexpr int kEraseTimeoutsFailed = 804;
inline constexpr int kEraseWriteFailed = 805;
inline constexpr int kEraseReadFailed = 806;
inline constexpr int kEraseNotEchoed = 807;

inline constexpr int kInfoOpenFailed = 903;
inline constexpr int kInfoTimeoutsFailed = 904;
inline constexpr int kInfoWriteFailed = 905;
inline constexpr int kInfoReadFailed = 906;
inline constexpr int kSerialFailed = 907;  // has a message, but the serial read is never judged

// An address or data text that is not an integer: the link was opened and is left so.
inline constexpr int kNotAnInteger = -1;

// The free logger memory is counted from this address, in two-byte samples.
inline constexpr std::int64_t kMemoryTop = 0x1F500;
}  // namespace setup

// The service commands' buffers. They outlive the window: each command leaves its bytes for the next.
struct SetupState {
    protocol::TMeterCommand SetupCommand{protocol::STX, 0, 0, 0, 0, 0, protocol::ETX};
    // Every reply of the service commands lands here, and the set-clock command sends it as its block.
    protocol::TMeterReply SetupReply{};
    // Status of the last interval, erase or information command.
    int SetupStatus = 0;
    // The serial-number text of the last information read.
    QString SerialNumber;

    static constexpr protocol::TMeterCommand SetupEraseCommand = protocol::EraseCommand;
    static constexpr protocol::TMeterCommand ReadInfoCommand = {
        protocol::STX, protocol::cmdReadInfo, 0, 0, 0, 0, protocol::ETX};
};

// What ends an exclusive command, with its status, before the main timer starts again: the window's
// message (and, after a read, its filled boxes).
using SetupEnd = std::function<void(int status)>;

class ServiceCommands {
public:
    ServiceCommands(MeterTransactions& transactions, SetupState& state, MainTimerSwitch mainTimer = {});

    // Stops polling, sends the set-clock frame (bytes 4 and 5 kept) and the clock block for now, built
    // in SetupReply over what the last reply left there. The link stays open.
    int SetMeterTime(const QDateTime& now, const SetupEnd& atEnd = {});

    // Writes 0 to address 0x0E and the interval to 0x0F; nullopt is input the window refused (701),
    // for which the meter is not addressed. The link is closed at the end on every path.
    int SetRecordingInterval(std::optional<int> seconds, const SetupEnd& atEnd = {});

    // Stops polling, sends the erase frame and checks its echo. The link stays open.
    int EraseMeterMemory(const SetupEnd& atEnd = {});

    // Stops polling, reads the information reply into SetupReply and, on success, the serial number
    // into SerialNumber with the link still open. The link stays open.
    int ReadInformation(const SetupEnd& atEnd = {});

    // Single transactions made with the main timer running. The low 24 bits of the address and the
    // low 8 bits of the data are sent; nullopt is a text that is no integer (kNotAnInteger).
    int WriteConfigByte(std::optional<std::int64_t> address, std::optional<std::int64_t> data);
    int ReadConfigByte(std::optional<std::int64_t> address, std::uint8_t& data);

    SetupState& state() { return state_; }

private:
    void stopTimer();
    void startTimer();
    // Close, open and both time-outs; 0, or the given code of the step that failed.
    int openDevice(int openFailed, int timeoutsFailed);
    // Writes the frame, flushes and reads into SetupReply; then compares the first echoed bytes.
    int exchange(const protocol::TMeterCommand& frame, int writeFailed, int readFailed, int notEchoed,
                 int echoed);
    int setTime(const QDateTime& now);
    int setInterval(int seconds);
    int erase();
    int readInfo();
    void setAddress(std::int64_t address);

    MeterTransactions& transactions_;
    SetupState& state_;
    MainTimerSwitch mainTimer_;
};

// The clock block bytes for a time, put into the block over what it holds.
void fillClockBlock(protocol::TMeterReply& block, const QDateTime& time);

// The information reply as the window shows it.
struct TInfoTexts {
    QString txtVer;
    QString txtMeterTime;
    QString txtInt;
    QString txtDataSets;
    QString txtMemoryAvailable;
    QString txt94dB;
    QString txt70dB;
};
TInfoTexts decodeInfo(const protocol::TMeterReply& reply, const QLocale& locale = QLocale());

// The command a status belongs to, for its message.
enum class ServiceCommand { SetClock, Interval, Erase, Information, ReadByte, WriteByte };
// The message a status gives; empty for none.
QString setupMessage(ServiceCommand command, int status);

}  // namespace qm764::meter

#include "meter/ServiceCommands.h"

#include <algorithm>
#include <array>

namespace qm764::meter {

using namespace protocol;

ServiceCommands::ServiceCommands(MeterTransactions& transactions, SetupState& state,
                                 MainTimerSwitch mainTimer)
    : transactions_(transactions), state_(state), mainTimer_(std::move(mainTimer)) {}

void ServiceCommands::stopTimer() {
    // Bounded for every exclusive command, the clock included: a poll never lets messages through,
    // so the flag is down whenever a button runs, and a stuck one must not hang the program.
    transactions_.StopPolling(mainTimer_.stop);
}

void ServiceCommands::startTimer() {
    if (mainTimer_.start) mainTimer_.start();
}

int ServiceCommands::openDevice(int openFailed, int timeoutsFailed) {
    vdlnk::Link& link = transactions_.link();
    link.VdlnkClose();
    if (link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId) != 0) return openFailed;
    if (link.VdlnkSetTimeouts(kTimeoutMs, kTimeoutMs) != 0) return timeoutsFailed;
    return 0;
}

int ServiceCommands::exchange(const TMeterCommand& frame, int writeFailed, int readFailed, int notEchoed,
                              int echoed) {
    vdlnk::Link& link = transactions_.link();
    // The link library may keep the pointer only for the call; a copy keeps the fixed frames fixed.
    TMeterCommand sent = frame;
    if (link.VdlnkWrite(kFrameSize, sent.data()) != 0) return writeFailed;
    link.VdlnkFlush();
    if (link.VdlnkRead(kReplySize, state_.SetupReply.data()) != 0) return readFailed;
    if (!std::equal(frame.begin(), frame.begin() + echoed, state_.SetupReply.begin())) return notEchoed;
    return 0;
}

void ServiceCommands::setAddress(std::int64_t address) {
    // The meter has a 24-bit address space: higher bits (and a sign) are dropped.
    auto& c = state_.SetupCommand;
    c[frame::kParam1] = static_cast<std::uint8_t>((address >> 16) & 0xFF);
    c[frame::kParam2] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
    c[frame::kParam3] = static_cast<std::uint8_t>(address & 0xFF);
}

void fillClockBlock(TMeterReply& block, const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    block[clockblock::kSecond] = toBcd(t.second());
    block[clockblock::kMinute] = toBcd(t.minute());
    block[clockblock::kHour] = toBcd(t.hour());
    block[clockblock::kDay] = toBcd(d.day());
    block[clockblock::kMonth] = toBcd(d.month());
    block[clockblock::kYear] = toBcd(d.year() % 100);
    block[clockblock::kZero] = 0x00;
}

int ServiceCommands::SetMeterTime(const QDateTime& now, const SetupEnd& atEnd) {
    stopTimer();
    const int status = setTime(now);
    if (atEnd) atEnd(status);
    startTimer();
    return status;
}

int ServiceCommands::setTime(const QDateTime& now) {
    if (const int r = openDevice(setup::kClockOpenFailed, setup::kClockTimeoutsFailed); r != 0) return r;
    vdlnk::Link& link = transactions_.link();
    auto& c = state_.SetupCommand;
    // Bytes 4 and 5 go out as the previous service command left them.
    c[0] = STX;
    c[frame::kCode] = cmdSetTime;
    c[frame::kParam1] = kSetTimeClock;
    c[frame::kParam2] = 0x00;
    c[6] = ETX;
    if (link.VdlnkWrite(kFrameSize, c.data()) != 0) return setup::kClockWriteFailed;
    link.VdlnkFlush();
    // The block is the reply buffer itself: the bytes the clock does not use go out as they stand.
    fillClockBlock(state_.SetupReply, now);
    if (link.VdlnkWriteBlock(kReplySize, state_.SetupReply.data()) != 0) return setup::kClockBlockFailed;
    return 0;
}

int ServiceCommands::SetRecordingInterval(std::optional<int> seconds, const SetupEnd& atEnd) {
    state_.SetupStatus = 0;
    if (!seconds) {
        state_.SetupStatus = setup::kInvalidInput;
    } else {
        stopTimer();
        state_.SetupStatus = setInterval(*seconds);
    }
    transactions_.link().VdlnkClose();
    if (atEnd) atEnd(state_.SetupStatus);
    startTimer();
    return state_.SetupStatus;
}

int ServiceCommands::setInterval(int seconds) {
    if (const int r = openDevice(setup::kOpenFailed, setup::kTimeoutsFailed); r != 0) return r;
    auto& c = state_.SetupCommand;
    // The meter takes the interval from two configuration bytes; the high one is always 0.
    c = {STX, cmdWriteEeprom, 0, 0, static_cast<std::uint8_t>(address::kIntervalHigh), 0, ETX};
    if (const int r = exchange(c, setup::kFirstWriteFailed, setup::kFirstReadFailed, setup::kNotEchoed, 2);
        r != 0)
        return r;
    c = {STX,
         cmdWriteEeprom,
         0,
         0,
         static_cast<std::uint8_t>(address::kInterval),
         static_cast<std::uint8_t>(seconds),
         ETX};
    return exchange(c, setup::kWriteFailed, setup::kReadFailed, setup::kNotEchoed, 2);
}

int ServiceCommands::EraseMeterMemory(const SetupEnd& atEnd) {
    state_.SetupStatus = 0;
    stopTimer();
    state_.SetupStatus = erase();
    if (atEnd) atEnd(state_.SetupStatus);
    startTimer();
    return state_.SetupStatus;
}

int ServiceCommands::erase() {
    if (const int r = openDevice(setup::kEraseOpenFailed, setup::kEraseTimeoutsFailed); r != 0) return r;
    return exchange(SetupState::SetupEraseCommand, setup::kEraseWriteFailed, setup::kEraseReadFailed,
                    setup::kEraseNotEchoed, kFrameSize);
}

int ServiceCommands::ReadInformation(const SetupEnd& atEnd) {
    state_.SetupStatus = 0;
    stopTimer();
    state_.SerialNumber.clear();
    state_.SetupStatus = readInfo();
    if (atEnd) atEnd(state_.SetupStatus);
    startTimer();
    return state_.SetupStatus;
}

int ServiceCommands::readInfo() {
    if (const int r = openDevice(setup::kInfoOpenFailed, setup::kInfoTimeoutsFailed); r != 0) return r;
    // The reply is neither framed nor an echo: nothing to compare.
    if (const int r =
            exchange(SetupState::ReadInfoCommand, setup::kInfoWriteFailed, setup::kInfoReadFailed, 0, 0);
        r != 0)
        return r;
    // Empty before the call, so a library that writes nothing leaves no text; its result says nothing
    // the window shows.
    std::array<char, vdlnk::kSerialBufferSize> serial{};
    transactions_.link().VdlnkGetSerial(0, serial.data(), static_cast<int>(serial.size()));
    serial.back() = '\0';
    state_.SerialNumber = QString::fromLatin1(serial.data());
    return 0;
}

int ServiceCommands::WriteConfigByte(std::optional<std::int64_t> address, std::optional<std::int64_t> data) {
    if (const int r = openDevice(setup::kOpenFailed, setup::kTimeoutsFailed); r != 0) {
        transactions_.link().VdlnkClose();
        return r;
    }
    // The texts are read only now, with the link open; a bad one ends the click there.
    if (!address || !data) return setup::kNotAnInteger;
    auto& c = state_.SetupCommand;
    c[0] = STX;
    c[frame::kCode] = cmdWriteEeprom;
    setAddress(*address);
    c[frame::kParam4] = static_cast<std::uint8_t>(*data & 0xFF);
    c[6] = ETX;
    const int status = exchange(c, setup::kWriteFailed, setup::kReadFailed, setup::kNotEchoed, kFrameSize);
    transactions_.link().VdlnkClose();
    return status;
}

int ServiceCommands::ReadConfigByte(std::optional<std::int64_t> address, std::uint8_t& data) {
    if (const int r = openDevice(setup::kOpenFailed, setup::kTimeoutsFailed); r != 0) {
        transactions_.link().VdlnkClose();
        return r;
    }
    if (!address) return setup::kNotAnInteger;
    auto& c = state_.SetupCommand;
    // Byte 5 goes out as the previous service command left it.
    c[0] = STX;
    c[frame::kCode] = cmdReadEeprom;
    setAddress(*address);
    c[6] = ETX;
    int status = exchange(c, setup::kWriteFailed, setup::kReadFailed, setup::kNotEchoed, 2);
    if (status == 0) data = state_.SetupReply[config::kData];
    transactions_.link().VdlnkClose();
    return status;
}

namespace {

QString hex2(std::uint8_t b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

int u16(const TMeterReply& r, int at) {
    return (r[std::size_t(at)] << 8) | r[std::size_t(at) + 1];
}

QString fixed(const QLocale& locale, double value, int decimals) {
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals);
}

}  // namespace

TInfoTexts decodeInfo(const TMeterReply& r, const QLocale& locale) {
    TInfoTexts t;
    t.txtVer = fixed(locale, r[info::kFirmware] * 0.01, 2);
    // The clock bytes are BCD; their hexadecimal digits are the decimal ones, and a byte the meter
    // marks (0x5A) shows as it is.
    t.txtMeterTime = hex2(r[info::kMonth]) + "/" + hex2(r[info::kDay]) + "/20" + hex2(r[info::kYear]) +
                     "   " + hex2(r[info::kHour]) + ":" + hex2(r[info::kMinute]) + ":" +
                     hex2(r[info::kSecond]);
    t.txtInt = QString::number(r[info::kInterval]);
    t.txtDataSets = QString::number(u16(r, info::kDataSets));
    const std::int64_t end = (std::int64_t(r[info::kEndAddress]) << 16) | (r[info::kEndAddress + 1] << 8) |
                             r[info::kEndAddress + 2];
    // Negative when the meter reports an end above the memory it counts from.
    t.txtMemoryAvailable = QString::number((setup::kMemoryTop - end) / 2);
    t.txt94dB = fixed(locale, static_cast<std::int8_t>(r[info::kCal94]) * 0.1, 1);
    const int cal70 = u16(r, info::kCal70);
    t.txt70dB = fixed(locale, cal70 / 256.0, 2) + "  (" + QString::number(cal70) + ")";
    return t;
}

QString setupMessage(ServiceCommand command, int status) {
    const QString noResponse = QStringLiteral("no response from device, error code=%1").arg(status);
    switch (command) {
        case ServiceCommand::SetClock:
            return status == 0 ? QStringLiteral("Meter time updated successfully \n")
                               : QStringLiteral("Meter time updated fail");
        case ServiceCommand::Interval:
            switch (status) {
                case 0:
                    return QStringLiteral(
                        "Recording Interval Setup Successfully, turn off and turn on the meter to "
                        "effective ");
                case setup::kInvalidInput:
                    return QStringLiteral("Invalid Input");
                case setup::kOpenFailed:
                    return QStringLiteral("fail to open device");
                case setup::kTimeoutsFailed:
                    return QStringLiteral("fail to set timeout");
                case setup::kFirstWriteFailed:
                case setup::kWriteFailed:
                    return QStringLiteral("fail to write command to device");
                default:
                    return noResponse;
            }
        case ServiceCommand::Erase:
            switch (status) {
                case 0:
                    return QStringLiteral("erase memory successfully");
                case setup::kEraseOpenFailed:
                    return QStringLiteral("fail to open device");
                case setup::kEraseTimeoutsFailed:
                    return QStringLiteral("fail to set timeout");
                case setup::kEraseWriteFailed:
                    return QStringLiteral("fail to write command to device");
                case setup::kEraseNotEchoed:
                    return noResponse;
                default:
                    return {};  // a reply that never came is not reported
            }
        case ServiceCommand::Information:
            switch (status) {
                case 0:
                    return QStringLiteral("read data successfully");
                case setup::kInfoOpenFailed:
                    return QStringLiteral("fail to open device");
                case setup::kInfoTimeoutsFailed:
                    return QStringLiteral("fail to set timeout");
                case setup::kInfoWriteFailed:
                    return QStringLiteral("fail to write command to device");
                case setup::kSerialFailed:
                    return QStringLiteral("can not read serail number");
                default:
                    return {};  // a reply that never came is not reported; the boxes stay empty
            }
        case ServiceCommand::ReadByte:
            return status == 0 ? QString() : QStringLiteral("Error Code=%1").arg(status);
        case ServiceCommand::WriteByte:
            return {};  // a configuration write reports nothing
    }
    return {};
}

}  // namespace qm764::meter

// The service commands against a recording link: the frames and blocks they send with the bytes their
// buffers keep, their status codes and messages, where the main timer stops and starts, and the
// texts of the information reply.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeLink.h"
#include "meter/ServiceCommands.h"

namespace qm764::meter {
namespace {

using testing::FakeLink;
using testing::Op;
using namespace protocol;

// Fixture that wires ServiceCommands to a FakeLink through MeterTransactions. Its timer switch
// records each stop and start together with how many link calls had been made at that moment, so a
// test can check where in the call sequence the main timer is paused and resumed.
class ServiceCommandsTest : public ::testing::Test {
protected:
    ServiceCommandsTest() {
        // The meter echoes every frame, as the configuration commands and the erase expect.
        link.responder = [](const TMeterCommand& f) {
            // The reply starts zeroed and takes the seven command bytes at its front. Commands
            // that compare an echo therefore see a match unless a test swaps in another responder.
            TMeterReply r{};
            std::copy(f.begin(), f.end(), r.begin());
            return r;
        };
    }

    // What the timer saw, with the number of link calls made before it.
    std::vector<std::string> timer;
    FakeLink link;
    MeterState meterState;
    // Members initialise in declaration order, so tx must come after meterState and link, which it
    // takes by reference, and commands must come after tx and state.
    MeterTransactions tx{meterState, link};
    SetupState state;
    // The lambdas read link.calls.size() when they run rather than when they are built. "stop@0"
    // therefore means the timer stopped before the first link call.
    ServiceCommands commands{
        tx, state,
        MainTimerSwitch{[this] { timer.push_back("stop@" + std::to_string(link.calls.size())); },
                        [this] { timer.push_back("start@" + std::to_string(link.calls.size())); }}};
};

// All six fields are ordinary decimal values, so each packs into a valid BCD byte in the clock
// block.
const QDateTime kNewYearsEve(QDate(2009, 12, 31), QTime(23, 59, 58));

TEST_F(ServiceCommandsTest, SetClockSendsTheBlockOverTheLastReplyAndKeepsFrameBytes) {
    // A first command finds bytes 4 and 5 at zero; a later one finds what the previous left there.
    ASSERT_EQ(commands.SetMeterTime(kNewYearsEve), 0);
    // The set-time sequence has no Read and no final Close: the frame and then the block are
    // written without waiting for a reply.
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(t) Flush WriteBlock");
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 't', 'c', 0x00, 0x00, 0x00, 0x03}));
    // "start@6" counts Close, Open, Timeouts, Write, Flush and WriteBlock, so the timer restarts
    // only after the block has gone out.
    EXPECT_EQ(timer, (std::vector<std::string>{"stop@0", "start@6"}));

    ASSERT_EQ(commands.WriteConfigByte(0x123456, 0x77), 0);
    state.SetupReply.fill(0xAA);  // what the last reply left in the block's unused bytes
    // Clearing the recorded calls makes framesWritten and the trace cover only the next command;
    // the responder stays as set.
    link.calls.clear();
    ASSERT_EQ(commands.SetMeterTime(kNewYearsEve), 0);
    // Bytes 4 and 5 keep 0x56 and 0x77, the low address byte and the data byte of the config write
    // to 0x123456.
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 't', 'c', 0x00, 0x56, 0x77, 0x03}));

    const auto& block = link.calls.back().data;
    ASSERT_EQ(block.size(), 32u);
    // The block packs the time as BCD from seconds upward: 0x58 s, 0x59 min, 0x23 h, day 0x31,
    // month 0x12, then 0xAA left at byte 5, then year 0x09.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 8),
              (std::vector<std::uint8_t>{0x58, 0x59, 0x23, 0x31, 0x12, 0xAA, 0x09, 0x00}));
    EXPECT_TRUE(std::all_of(block.begin() + 8, block.end(), [](std::uint8_t b) { return b == 0xAA; }));
}

// One row of a failure suite: the link operation made to fail, the code the command must return,
// and the trace up to and including the failing call.
struct FailureCase {
    const char* name;
    Op op;
    int code;
    std::string trace;
    // gtest prints the case by its name rather than dumping its bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SetClockFailure : public ServiceCommandsTest, public ::testing::WithParamInterface<FailureCase> {};

// At whichever step the link fails, the returned code and the callback's code agree and the trace
// ends at that call. The last timer entry is a start, so a failure never leaves the main timer
// stopped. Every failure code maps to the same message.
TEST_P(SetClockFailure, StopsThereStartsTheTimerAndReportsFail) {
    link.fail(GetParam().op);
    // Set to a value no step reports, so a callback that never runs fails the check.
    int seen = -2;
    EXPECT_EQ(commands.SetMeterTime(kNewYearsEve, [&](int s) { seen = s; }), GetParam().code);
    EXPECT_EQ(seen, GetParam().code);
    EXPECT_EQ(link.trace(), GetParam().trace);
    EXPECT_EQ(timer.back().substr(0, 5), "start");
    EXPECT_EQ(setupMessage(ServiceCommand::SetClock, GetParam().code), "Meter time updated fail");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetClockFailure,
    ::testing::Values(FailureCase{"open", Op::Open, 201, "Close Open"},
                      FailureCase{"timeouts", Op::SetTimeouts, 202, "Close Open Timeouts(1000)"},
                      FailureCase{"write", Op::Write, 203, "Close Open Timeouts(1000) Write(t)"},
                      FailureCase{"block", Op::WriteBlock, 205,
                                  "Close Open Timeouts(1000) Write(t) Flush WriteBlock"}),
    [](const auto& info) { return std::string(info.param.name); });

// The interval is written as two config bytes. The link is closed afterwards, unlike the set-time
// and erase sequences.
TEST_F(ServiceCommandsTest, IntervalWritesBothAddressesAndClosesTheLink) {
    ASSERT_EQ(commands.SetRecordingInterval(37), 0);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(W) Flush Read Write(W) Flush Read Close");
    const auto frames = link.framesWritten();
    // The first write puts 0 at address 0x0E, and the second puts the interval, 37, at 0x0F.
    EXPECT_EQ(frames[0], (TMeterCommand{0x02, 'W', 0, 0, 0x0E, 0, 0x03}));
    EXPECT_EQ(frames[1], (TMeterCommand{0x02, 'W', 0, 0, 0x0F, 37, 0x03}));
    // "start@10" counts every call including the final Close, so the timer restarts only after the
    // link is closed.
    EXPECT_EQ(timer, (std::vector<std::string>{"stop@0", "start@10"}));
    EXPECT_EQ(setupMessage(ServiceCommand::Interval, 0),
              "Recording Interval Setup Successfully, turn off and turn on the meter to effective ");
}

class IntervalFailure : public ServiceCommandsTest, public ::testing::WithParamInterface<FailureCase> {};

// Whichever step fails ends the sequence there, yet Close still follows. SetupStatus holds the
// same code that is returned, and the timer is restarted.
TEST_P(IntervalFailure, EndsWithCloseAndTheTimerStarted) {
    const FailureCase& c = GetParam();
    // Code 707 comes from a reply that is no echo, not from a failing call: byte 1 reads 'X'
    // instead of 'W'.
    if (c.code == setup::kNotEchoed) {
        link.responder = [](const TMeterCommand&) { return TMeterReply{0x02, 'X'}; };
    } else {
        // The second write or read must fail while the first goes through. Two failures are queued
        // and the first result is then reset to 0; every other step fails on its first call.
        link.fail(c.op, c.code == setup::kWriteFailed || c.code == setup::kReadFailed ? 2 : 1);
        if (c.code == setup::kWriteFailed) link.results[Op::Write].front() = 0;
        if (c.code == setup::kReadFailed) link.results[Op::Read].front() = 0;
    }
    EXPECT_EQ(commands.SetRecordingInterval(10), c.code);
    EXPECT_EQ(state.SetupStatus, c.code);
    // The expected traces end at the failing call, and " Close" is appended because the link is
    // closed after a failure as after success.
    EXPECT_EQ(link.trace(), c.trace + " Close");
    EXPECT_EQ(timer.back().substr(0, 5), "start");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, IntervalFailure,
    ::testing::Values(
        FailureCase{"open", Op::Open, 703, "Close Open"},
        FailureCase{"timeouts", Op::SetTimeouts, 704, "Close Open Timeouts(1000)"},
        FailureCase{"firstWrite", Op::Write, 705, "Close Open Timeouts(1000) Write(W)"},
        FailureCase{"firstRead", Op::Read, 706, "Close Open Timeouts(1000) Write(W) Flush Read"},
        FailureCase{"echo", Op::Read, 707, "Close Open Timeouts(1000) Write(W) Flush Read"},
        FailureCase{"secondWrite", Op::Write, 708, "Close Open Timeouts(1000) Write(W) Flush Read Write(W)"},
        FailureCase{"secondRead", Op::Read, 709,
                    "Close Open Timeouts(1000) Write(W) Flush Read Write(W) Flush Read"}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes from one command share texts. For example, 705 and 708 both read "fail to write command to
// device", and the no-response texts carry their code. Some codes, such as 806, 906 and 709 for
// WriteByte, give an empty string.
TEST(ServiceMessages, FollowTheFailureTable) {
    struct Row {
        ServiceCommand command;
        int code;
        const char* text;
    };
    const Row rows[] = {
        {ServiceCommand::Interval, 701, "Invalid Input"},
        {ServiceCommand::Interval, 703, "fail to open device"},
        {ServiceCommand::Interval, 704, "fail to set timeout"},
        {ServiceCommand::Interval, 705, "fail to write command to device"},
        {ServiceCommand::Interval, 708, "fail to write command to device"},
        {ServiceCommand::Interval, 706, "no response from device, error code=706"},
        {ServiceCommand::Interval, 707, "no response from device, error code=707"},
        {ServiceCommand::Interval, 709, "no response from device, error code=709"},
        {ServiceCommand::Erase, 0, "erase memory successfully"},
        {ServiceCommand::Erase, 803, "fail to open device"},
        {ServiceCommand::Erase, 804, "fail to set timeout"},
        {ServiceCommand::Erase, 805, "fail to write command to device"},
        {ServiceCommand::Erase, 806, ""},
        {ServiceCommand::Erase, 807, "no response from device, error code=807"},
        {ServiceCommand::Information, 0, "read data successfully"},
        {ServiceCommand::Information, 903, "fail to open device"},
        {ServiceCommand::Information, 904, "fail to set timeout"},
        {ServiceCommand::Information, 905, "fail to write command to device"},
        {ServiceCommand::Information, 906, ""},
        {ServiceCommand::SetClock, 0, "Meter time updated successfully \n"},
        {ServiceCommand::ReadByte, 0, ""},
        {ServiceCommand::ReadByte, 707, "Error Code=707"},
        {ServiceCommand::WriteByte, 709, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(setupMessage(r.command, r.code), QString(r.text)) << int(r.command) << " " << r.code;
}

// Erase sends EraseCommand and reads one reply without closing the link. The timer restarts after
// the sixth call.
TEST_F(ServiceCommandsTest, EraseSendsItsOwnFrameAndChecksAllSevenEchoedBytes) {
    ASSERT_EQ(commands.EraseMeterMemory(), 0);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(e) Flush Read");
    EXPECT_EQ(link.framesWritten().back(), EraseCommand);
    EXPECT_EQ(timer, (std::vector<std::string>{"stop@0", "start@6"}));
    // The main window's buffers are not the service window's.
    EXPECT_EQ(meterState.MeterReply, TMeterReply{});

    // Flipping bit 0x20 of each of the seven frame positions in turn shows that the echo is
    // compared byte for byte. Every variant returns kEraseNotEchoed, which is 807, and the timer
    // is still restarted.
    for (int wrong = 0; wrong < kFrameSize; ++wrong) {
        link.responder = [wrong](const TMeterCommand& f) {
            TMeterReply r{};
            std::copy(f.begin(), f.end(), r.begin());
            r[std::size_t(wrong)] ^= 0x20;
            return r;
        };
        int seen = 0;
        EXPECT_EQ(commands.EraseMeterMemory([&](int s) { seen = s; }), setup::kEraseNotEchoed) << wrong;
        EXPECT_EQ(seen, 807);
        EXPECT_EQ(timer.back().substr(0, 5), "start");
    }
    EXPECT_EQ(setupMessage(ServiceCommand::Erase, 807), "no response from device, error code=807");
}

// The reply starts 0x11, 0x22: it is neither framed nor an echo, yet it is accepted and stored in
// SetupReply. GetSerial follows the read while the link is still open, with b set to 64.
TEST_F(ServiceCommandsTest, InformationReadsTheSerialWithTheLinkStillOpen) {
    link.responder = [](const TMeterCommand&) { return TMeterReply{0x11, 0x22}; };
    ASSERT_EQ(commands.ReadInformation(), 0);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(Y) Flush Read GetSerial");
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 'Y', 0, 0, 0, 0, 0x03}));
    EXPECT_EQ(link.calls.back().b, 64);
    EXPECT_EQ(state.SetupReply[1], 0x22);  // neither framed nor an echo, and taken as it is
    // Seven calls, Close through GetSerial, come before the restart.
    EXPECT_EQ(timer, (std::vector<std::string>{"stop@0", "start@7"}));

    link.calls.clear();
    // A failed read stops before GetSerial and returns kInfoReadFailed, and the timer is still
    // restarted.
    link.fail(Op::Read);
    EXPECT_EQ(commands.ReadInformation(), setup::kInfoReadFailed);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(Y) Flush Read");
    EXPECT_EQ(timer.back().substr(0, 5), "start");
}

// Address 1000 is 0x0003E8 in frame bytes 2 to 4. Byte 5 keeps 0x42 from the earlier write. The
// data is read from reply byte 6, which the responder sets to 0xFF, and the read still succeeds,
// so byte 6 is not part of the echo check.
TEST_F(ServiceCommandsTest, ReadConfigByteKeepsByte5AndShowsTheDataByte) {
    ASSERT_EQ(commands.WriteConfigByte(0, 0x42), 0);
    link.calls.clear();
    link.responder = [](const TMeterCommand& f) {
        TMeterReply r{};
        std::copy(f.begin(), f.end(), r.begin());
        r[6] = 0xFF;
        return r;
    };
    std::uint8_t data = 0;
    ASSERT_EQ(commands.ReadConfigByte(1000, data), 0);
    EXPECT_EQ(data, 255);
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 'r', 0x00, 0x03, 0xE8, 0x42, 0x03}));
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(r) Flush Read Close");
    // A single transaction between two ticks: the timer is left alone.
    EXPECT_TRUE(timer.empty());
}

TEST_F(ServiceCommandsTest, ConfigWriteSendsTheLowBitsOfAddressAndData) {
    struct Row {
        std::int64_t address, data;
        TMeterCommand frame;
    };
    // Only the low 24 address bits and 8 data bits are sent. 16777217 is 0x1000001 and sends 00 00
    // 01. -1 sends all 0xFF. 300 is 0x12C and sends 0x2C.
    const Row rows[] = {
        {16777217, 5, {0x02, 'W', 0x00, 0x00, 0x01, 0x05, 0x03}},
        {-1, -1, {0x02, 'W', 0xFF, 0xFF, 0xFF, 0xFF, 0x03}},
        {0x0F, 300, {0x02, 'W', 0x00, 0x00, 0x0F, 0x2C, 0x03}},
    };
    for (const Row& r : rows) {
        link.calls.clear();
        EXPECT_EQ(commands.WriteConfigByte(r.address, r.data), 0);
        EXPECT_EQ(link.framesWritten().back(), r.frame) << r.address;
        EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(W) Flush Read Close");
    }
    // The write wants all seven bytes echoed.
    link.responder = [](const TMeterCommand& f) {
        TMeterReply r{};
        std::copy(f.begin(), f.end(), r.begin());
        r[5] ^= 1;
        return r;
    };
    // Flipping one bit of byte 5 yields kNotEchoed. Config writes, like config reads, never touch
    // the timer.
    EXPECT_EQ(commands.WriteConfigByte(1, 2), setup::kNotEchoed);
    EXPECT_TRUE(timer.empty());
}

class ConfigReadFailure : public ServiceCommandsTest, public ::testing::WithParamInterface<FailureCase> {};

// On any failure the output byte keeps its prior 99, the link is closed at the end, and the
// message reads "Error Code=" followed by the code.
TEST_P(ConfigReadFailure, ClosesAtTheEndAndLeavesTheData) {
    const FailureCase& c = GetParam();
    if (c.code == setup::kNotEchoed)
        link.responder = [](const TMeterCommand&) { return TMeterReply{0x02, 'W', 0, 0, 0, 0, 7}; };
    else
        link.fail(c.op);
    std::uint8_t data = 99;
    EXPECT_EQ(commands.ReadConfigByte(5, data), c.code);
    EXPECT_EQ(data, 99);
    EXPECT_EQ(link.trace(), c.trace + " Close");
    EXPECT_EQ(setupMessage(ServiceCommand::ReadByte, c.code), QString("Error Code=%1").arg(c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ConfigReadFailure,
    ::testing::Values(FailureCase{"open", Op::Open, 703, "Close Open"},
                      FailureCase{"timeouts", Op::SetTimeouts, 704, "Close Open Timeouts(1000)"},
                      FailureCase{"write", Op::Write, 708, "Close Open Timeouts(1000) Write(r)"},
                      FailureCase{"read", Op::Read, 709, "Close Open Timeouts(1000) Write(r) Flush Read"},
                      FailureCase{"echo", Op::Read, 707, "Close Open Timeouts(1000) Write(r) Flush Read"}),
    [](const auto& info) { return std::string(info.param.name); });

// std::nullopt stands for text that is not an integer. Each call opens the link and sets timeouts,
// then returns kNotAnInteger with nothing written and no Close.
TEST_F(ServiceCommandsTest, TextThatIsNoIntegerEndsAfterTheOpenWithNothingSent) {
    std::uint8_t data = 0;
    EXPECT_EQ(commands.ReadConfigByte(std::nullopt, data), setup::kNotAnInteger);
    EXPECT_EQ(commands.WriteConfigByte(1, std::nullopt), setup::kNotAnInteger);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Close Open Timeouts(1000)");
}

// One information reply, each field set by its row; the rest of the reply is zero.
struct InfoCase {
    const char* name;
    // Pairs of reply index and byte value; every byte not listed stays zero.
    std::vector<std::pair<int, std::uint8_t>> bytes;
    // Pointer to the TInfoTexts member that the row checks, read with .* in the test.
    QString TInfoTexts::*field;
    QString text;
    friend void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }
};

class InfoDecoding : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoDecoding, ShowsTheField) {
    TMeterReply reply{};
    for (auto [at, b] : GetParam().bytes) reply[std::size_t(at)] = b;
    // The C locale fixes the decimal separator to '.', whatever the system locale is.
    EXPECT_EQ(decodeInfo(reply, QLocale::c()).*GetParam().field, GetParam().text);
}

// Worked rows: bytes 25 to 30 hold BCD year, month, day, hour, minute and second. A 0x5A byte is
// printed as "5A". Firmware 0x64 = 100 shows "1.00". Bytes 19 and 20 give 0x4600 = 17920, and
// 17920 / 256 = 70.00. Byte 18 is signed tenths, so 0xFB is -0.5. Bytes 9 and 10 give 0x0102 =
// 258. The memory rows fit (0x01F500 - address) / 2 truncated toward zero: 256 gives 64000,
// 0x01F600 gives -128, and 0x01F503 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Fields, InfoDecoding,
    ::testing::Values(
        InfoCase{"clock",
                 {{25, 0x09}, {26, 0x12}, {27, 0x31}, {28, 0x23}, {29, 0x59}, {30, 0x58}},
                 &TInfoTexts::txtMeterTime,
                 "12/31/2009   23:59:58"},
        InfoCase{"clockSkipByte",
                 {{25, 0x09}, {26, 0x12}, {27, 0x31}, {28, 0x23}, {29, 0x59}, {30, 0x5A}},
                 &TInfoTexts::txtMeterTime,
                 "12/31/2009   23:59:5A"},
        InfoCase{"firmware", {{31, 0x64}}, &TInfoTexts::txtVer, "1.00"},
        InfoCase{"cal70", {{19, 0x46}, {20, 0x00}}, &TInfoTexts::txt70dB, "70.00  (17920)"},
        InfoCase{"cal94Negative", {{18, 0xFB}}, &TInfoTexts::txt94dB, "-0.5"},
        InfoCase{"cal94Positive", {{18, 0x03}}, &TInfoTexts::txt94dB, "0.3"},
        InfoCase{"memoryAvailable", {{12, 0x01}, {13, 0x00}}, &TInfoTexts::txtMemoryAvailable, "64000"},
        InfoCase{
            "memoryAboveTop", {{11, 0x01}, {12, 0xF6}, {13, 0x00}}, &TInfoTexts::txtMemoryAvailable, "-128"},
        InfoCase{"memoryOddTruncates",
                 {{11, 0x01}, {12, 0xF5}, {13, 0x03}},
                 &TInfoTexts::txtMemoryAvailable,
                 "-1"},
        InfoCase{"dataSets", {{9, 0x01}, {10, 0x02}}, &TInfoTexts::txtDataSets, "258"},
        InfoCase{"interval", {{15, 60}}, &TInfoTexts::txtInt, "60"}),
    [](const auto& info) { return std::string(info.param.name); });

// 0x461A = 17946, and 17946 / 256 is about 70.10. The German locale prints it, and the version
// 110, with a comma.
TEST(InfoDecodingLocale, UsesTheSystemDecimalSeparator) {
    TMeterReply reply{};
    reply[31] = 110;
    reply[19] = 0x46;
    reply[20] = 0x1A;
    const TInfoTexts t = decodeInfo(reply, QLocale(QLocale::German));
    EXPECT_EQ(t.txtVer, "1,10");
    EXPECT_EQ(t.txt70dB, "70,10  (17946)");
}

}  // namespace
}  // namespace qm764::meter

/*
 * Drives mainTimerTick against a FakeLink whose responder plays a meter, and checks supervision.
 * While not connected, each tick runs one identify transaction; once connected, each tick runs one
 * poll, and five failures in a row drop the connection. It also checks how a reply is decoded into
 * MeterState and the returned view. connect() runs the first tick and empties the call log, so
 * traces show only what follows. The link's trace string records every call in order, so a test
 * can assert the exact shape of a transaction.
 */
#include "meter/Supervision.h"

#include <gtest/gtest.h>

#include "FakeLink.h"

namespace qm764::meter {
namespace {

using namespace protocol;

using testing::FakeLink;
using testing::identifyReply;
using testing::Op;
using testing::statusReply;

// A meter that answers identify with `digits` and each poll with `status`, echoing its sequence.
class Supervision : public ::testing::Test {
protected:
    Supervision() {
        // Identify frames get the fixture's digits. Every other frame gets the status reply with
        // byte 30 set to the command's byte 5 plus echoOffset. With echoOffset 0 the echo matches;
        // with 1 it is off by one, as in WrongEchoIsAbortedYetDecoded.
        link.responder = [this](const TMeterCommand& f) {
            if (f[1] == cmdIdentify) return identifyReply(digits);
            TMeterReply r = status;
            r[30] = static_cast<std::uint8_t>(f[5] + echoOffset);
            return r;
        };
    }

    // panelOpen defaults to true; the closed-panel test passes false to check that no view comes
    // back.
    TickResult tick(bool panelOpen = true) { return mainTimerTick(state, tx, panelOpen); }

    void connect() {
        // Clearing the calls drops the identify transaction, so trace() and framesWritten()
        // afterwards cover only later ticks.
        ASSERT_EQ(tick().transition, Transition::Connected);
        link.calls.clear();
    }

    // Puts the level big-endian in bytes 5 and 6: 856 is 0x0358, giving 0x03 and 0x58, which the
    // decoding tests read back as 85.6.
    static TMeterReply levelReply(std::uint16_t level, std::uint8_t flags = 0, std::uint8_t second = 0x10) {
        TMeterReply r = statusReply(0);
        r[1] = flags;
        r[3] = 0x11;
        r[5] = level >> 8, r[6] = level & 0xFF;
        r[15] = second;
        return r;
    }

    MeterState state;
    FakeLink link;
    MeterTransactions tx{state, link};
    const char* digits = "764";
    TMeterReply status = levelReply(856, 0x01);
    int echoOffset = 0;
};

TEST_F(Supervision, IdentifiesWhileNotConnected) {
    const TickResult r = tick();
    EXPECT_EQ(r.transition, Transition::Connected);
    EXPECT_TRUE(state.Connected);
    EXPECT_FALSE(r.view);
    // Each transaction opens and closes the link itself, and a Close comes before the Open even on
    // the first tick.
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(K) Flush Read Close");
}

TEST_F(Supervision, PollsWhileConnected) {
    connect();
    EXPECT_EQ(tick().transition, Transition::None);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(A) Flush Read Close");
}

struct NoConnectCase {
    const char* name;
    const char* digits;
    Op failing;  // Op::GetSerial: nothing fails
};

void PrintTo(const NoConnectCase& c, std::ostream* os) {
    *os << c.name;
}

class NeverConnects : public Supervision, public ::testing::WithParamInterface<NoConnectCase> {};

TEST_P(NeverConnects, SilentlyRetriesEachTick) {
    const auto& c = GetParam();
    digits = c.digits;
    // link.fail is armed again before every tick, so the same failure recurs on each identify
    // attempt.
    for (int i = 0; i < 7; ++i) {
        link.fail(c.failing);
        EXPECT_EQ(tick().transition, Transition::None);
    }
    EXPECT_FALSE(state.Connected);
    EXPECT_EQ(state.PollFailures, 0);
    for (const auto& f : link.framesWritten()) EXPECT_EQ(f[1], cmdIdentify);
}

INSTANTIATE_TEST_SUITE_P(Identify, NeverConnects,
                         ::testing::Values(NoConnectCase{"OtherModel", "765", Op::GetSerial},
                                           NoConnectCase{"NoDigits", "\0\0\0", Op::GetSerial},
                                           NoConnectCase{"ReadFails", "764", Op::Read},
                                           NoConnectCase{"OpenFails", "764", Op::Open},
                                           NoConnectCase{"TimeoutsFail", "764", Op::SetTimeouts}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PollRunCase {
    const char* name;
    const char* outcomes;  // per tick while connected: s good poll, r read fails, o open fails
    bool connected;        // after the run
    int failures;          // after the run
    int disconnectAt;      // tick index that reports Disconnected, -1 none
};

void PrintTo(const PollRunCase& c, std::ostream* os) {
    *os << c.name;
}

class PollRuns : public Supervision, public ::testing::WithParamInterface<PollRunCase> {};

TEST_P(PollRuns, FiveFailuresInARowDisconnect) {
    const auto& c = GetParam();
    connect();
    int disconnectAt = -1;
    // Walks the string to its terminator; 'r' and 'o' each arm one failure before their tick, and
    // 's' arms none.
    for (int i = 0; c.outcomes[i]; ++i) {
        if (c.outcomes[i] == 'r') link.fail(Op::Read);
        if (c.outcomes[i] == 'o') link.fail(Op::Open);
        const TickResult r = tick();
        if (r.transition == Transition::Disconnected) disconnectAt = i;
        EXPECT_NE(r.transition, Transition::Connected);
    }
    EXPECT_EQ(state.Connected, c.connected);
    EXPECT_EQ(state.PollFailures, c.failures);
    EXPECT_EQ(disconnectAt, c.disconnectAt);
}

// In MixedFailuresCount, read and open failures add up to five at index 4. In
// GoodPollRestartsCount, the good poll at index 4 resets the count, so the four failures after it
// end at 4 without a disconnect.
INSTANTIATE_TEST_SUITE_P(Supervise, PollRuns,
                         ::testing::Values(PollRunCase{"FourFailures", "rrrr", true, 4, -1},
                                           PollRunCase{"FourFailuresThenGood", "rrrrs", true, 0, -1},
                                           PollRunCase{"FiveFailures", "rrrrr", false, 0, 4},
                                           PollRunCase{"MixedFailuresCount", "rorro", false, 0, 4},
                                           PollRunCase{"GoodPollRestartsCount", "rrrrsrrrr", true, 4, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Supervision, AfterDisconnectTheNextTickIdentifiesAndCountsAfresh) {
    connect();
    // Five failed reads from a connected start drop the connection, so the next tick must
    // identify.
    for (int i = 0; i < 5; ++i) link.fail(Op::Read), tick();
    ASSERT_FALSE(state.Connected);
    link.calls.clear();
    EXPECT_EQ(tick().transition, Transition::Connected);
    EXPECT_EQ(link.framesWritten().at(0)[1], cmdIdentify);
    // One failed poll after reconnecting gives a count of 1, not 6, showing the count started
    // again from zero.
    link.fail(Op::Read);
    tick();
    EXPECT_EQ(state.PollFailures, 1);
}

TEST_F(Supervision, OpenPanelGetsTheDecodedReply) {
    connect();
    const TickResult r = tick();
    ASSERT_TRUE(r.view);
    EXPECT_EQ(r.view->level, 856);
    EXPECT_FLOAT_EQ(state.CurrentLevel, 85.6f);
    EXPECT_TRUE(state.MeterRecording);
    EXPECT_EQ(state.LastClockSecond, 0x10);
}

TEST_F(Supervision, HeldMaxIsTheCurrentLevel) {
    status = levelReply(500, 0x04);
    // With flags 0x04 and byte 4 at 0x11, the level is expected from bytes 11 and 12: 0x0384 = 900
    // gives 90.0, instead of the 50.0 that bytes 5 and 6 would give.
    status[4] = 0x11;
    status[11] = 0x03, status[12] = 0x84;  // 900
    connect();
    tick();
    EXPECT_FLOAT_EQ(state.CurrentLevel, 90.0f);
}

TEST_F(Supervision, ClockSkipSetsLastSecondToTwo) {
    // Only the clock second byte differs from the default; the decoded clock must flag a skip and
    // LastClockSecond becomes 2, not the byte itself.
    status = levelReply(856, 0, 0x5A);
    connect();
    ASSERT_TRUE(tick().view->clock->skip);
    EXPECT_EQ(state.LastClockSecond, 2);
}

TEST_F(Supervision, ClosedPanelKeepsLevelAndRecordingUntilReopened) {
    connect();
    state.CurrentLevel = 42.0f;
    state.LastClockSecond = 0x33;
    // Polls still succeed with the panel closed, so the failure count stays 0 while the level and
    // clock second set above are left alone.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tick(false).view);
    EXPECT_FLOAT_EQ(state.CurrentLevel, 42.0f);
    EXPECT_FALSE(state.MeterRecording);
    EXPECT_EQ(state.LastClockSecond, 0x33);
    EXPECT_EQ(state.PollFailures, 0);

    ASSERT_TRUE(tick(true).view);
    EXPECT_FLOAT_EQ(state.CurrentLevel, 85.6f);
    EXPECT_TRUE(state.MeterRecording);
}

struct FramingCase {
    const char* name;
    int byte;
    std::uint8_t value;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class BadFraming : public Supervision, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(BadFraming, CountsAsGoodPollButIsNotDecoded) {
    const auto& c = GetParam();
    status[c.byte] = c.value;
    connect();
    // Starting from three failures shows that a framing error still resets the count, while
    // CurrentLevel stays at its initial 0.
    state.PollFailures = 3;
    EXPECT_FALSE(tick().view);
    EXPECT_EQ(state.PollFailures, 0);
    EXPECT_FLOAT_EQ(state.CurrentLevel, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Frame, BadFraming,
                         ::testing::Values(FramingCase{"NoStx", 0, 0x00}, FramingCase{"NoEtx", 31, 0x00},
                                           FramingCase{"HeaderFrame", 0, 0x04}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Supervision, WrongEchoIsAbortedYetDecoded) {
    echoOffset = 1;
    connect();
    const TickResult r = tick();
    // The reply with the wrong echo is followed by a second write, Q, before the close, and its
    // contents are still decoded.
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(A) Flush Read Write(Q) Close");
    ASSERT_TRUE(r.view);
    EXPECT_EQ(r.view->level, 856);
}

TEST_F(Supervision, PollBusyMarksTheWholeTick) {
    int callsWhileIdle = 0;
    // Counts link calls made while PollBusy is clear. The three ticks cover an identify, a good
    // poll and a failed read, and PollBusy must be clear again afterwards.
    link.onCall = [&](const testing::Call&) { callsWhileIdle += !state.PollBusy; };
    tick();
    tick();
    link.fail(Op::Read);
    tick();
    EXPECT_EQ(callsWhileIdle, 0);
    EXPECT_FALSE(state.PollBusy);
}

}  // namespace
}  // namespace qm764::meter

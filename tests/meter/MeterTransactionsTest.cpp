/*
 * Tests MeterTransactions against a FakeLink that records every call as a space-separated trace,
 * can fail the first call of chosen operations, and answers written frames through an optional
 * responder. A parameterized table pins the exact call order and the result of Identify, SendKey
 * and PollStatus when each step fails. The remaining tests check the identifiers passed to open,
 * the frame and read sizes, and how the poll sequence in byte 5 advances, wraps and is carried by
 * later frames through the shared MeterState. They also check when MeterReply is cleared, and that
 * StopPolling waits on an injected clock before it disables the timer.
 */
#include "meter/MeterTransactions.h"

#include <gtest/gtest.h>

#include "FakeLink.h"

namespace qm764::meter {
namespace {

using namespace protocol;

using testing::FakeLink;
using testing::Op;
using testing::statusReply;

enum class Action { Identify, SendKey, Poll };

struct CallOrderCase {
    const char* name;
    Action action;
    std::vector<Op> failing;      // the first call of each of these fails
    std::uint8_t sequenceBefore;  // PollSequence before the transaction
    int echoOffset;               // the reply echoes sequence + this; -1: no responder
    // The value the transaction must return, which can be true even when the trace shows an abort.
    bool result;
    // The FakeLink trace expected after the call, compared as one whole string.
    const char* trace;
};

void PrintTo(const CallOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class CallOrder : public ::testing::TestWithParam<CallOrderCase> {};

TEST_P(CallOrder, CallsInOrderAndStopsAtFirstFailure) {
    const auto& c = GetParam();
    MeterState state;
    state.PollSequence = c.sequenceBefore;
    FakeLink link;
    for (Op op : c.failing) link.fail(op);
    // The responder answers with the sequence byte of the written frame, frame[5], plus
    // echoOffset. Offset 0 echoes it, and offset 1 makes PollStatus see a mismatch and send the
    // abort frame, Write(Q).
    if (c.echoOffset >= 0)
        link.responder = [&](const TMeterCommand& f) {
            return statusReply(static_cast<std::uint8_t>(f[5] + c.echoOffset));
        };
    MeterTransactions tx(state, link);

    bool result = false;
    switch (c.action) {
        case Action::Identify:
            result = tx.Identify(cmdIdentify);
            break;
        case Action::SendKey:
            result = tx.SendKey(cmdKeyRec);
            break;
        case Action::Poll:
            result = tx.PollStatus();
            break;
    }
    EXPECT_EQ(link.trace(), c.trace);
    EXPECT_EQ(result, c.result);
}

// Identify and PollStatus share this shape: 1000 ms timeouts, one write, a flush and one read.
// SendKey uses 500 ms and neither flushes nor reads. Ignored write failures leave these traces
// unchanged, and a failed Identify read changes only the result.
const char* const OkIdentify = "Close Open Timeouts(1000) Write(K) Flush Read Close";
const char* const OkPoll = "Close Open Timeouts(1000) Write(A) Flush Read Close";

INSTANTIATE_TEST_SUITE_P(
    Transactions, CallOrder,
    ::testing::Values(
        CallOrderCase{"IdentifyOk", Action::Identify, {}, 0, 0, true, OkIdentify},
        CallOrderCase{"IdentifyOpenFails", Action::Identify, {Op::Open}, 0, 0, false, "Close Open Close"},
        CallOrderCase{"IdentifyTimeoutsFail",
                      Action::Identify,
                      {Op::SetTimeouts},
                      0,
                      0,
                      false,
                      "Close Open Timeouts(1000) Close"},
        CallOrderCase{"IdentifyWriteResultIgnored", Action::Identify, {Op::Write}, 0, 0, true, OkIdentify},
        CallOrderCase{"IdentifyReadFails", Action::Identify, {Op::Read}, 0, 0, false, OkIdentify},
        CallOrderCase{"KeyOk", Action::SendKey, {}, 0, 0, true, "Close Open Timeouts(500) Write(R) Close"},
        CallOrderCase{"KeyOpenFailsWithoutClose", Action::SendKey, {Op::Open}, 0, 0, false, "Close Open"},
        CallOrderCase{"KeyTimeoutsFailWithoutClose",
                      Action::SendKey,
                      {Op::SetTimeouts},
                      0,
                      0,
                      false,
                      "Close Open Timeouts(500)"},
        CallOrderCase{"KeyWriteResultIgnored",
                      Action::SendKey,
                      {Op::Write},
                      0,
                      0,
                      true,
                      "Close Open Timeouts(500) Write(R) Close"},
        CallOrderCase{"PollOk", Action::Poll, {}, 0, 0, true, OkPoll},
        CallOrderCase{"PollOpenFails", Action::Poll, {Op::Open}, 0, 0, false, "Close Open Close"},
        CallOrderCase{"PollTimeoutsFail",
                      Action::Poll,
                      {Op::SetTimeouts},
                      0,
                      0,
                      false,
                      "Close Open Timeouts(1000) Close"},
        CallOrderCase{"PollWriteResultIgnored", Action::Poll, {Op::Write}, 0, 0, true, OkPoll},
        CallOrderCase{"PollWrongEchoAbortsButSucceeds",
                      Action::Poll,
                      {},
                      0,
                      1,
                      true,
                      "Close Open Timeouts(1000) Write(A) Flush Read Write(Q) Close"},
        CallOrderCase{"PollReadFailsAborts",
                      Action::Poll,
                      {Op::Read},
                      0,
                      0,
                      false,
                      "Close Open Timeouts(1000) Write(A) Flush Read Write(Q) Close"},
        CallOrderCase{"PollNoAnswerAborts",
                      Action::Poll,
                      {},
                      0,
                      -1,
                      true,
                      "Close Open Timeouts(1000) Write(A) Flush Read Write(Q) Close"},
        // Sequence 0 equals the cleared echo byte, so a missing answer goes unnoticed.
        CallOrderCase{"PollReadFailsAtSequenceZeroNoAbort", Action::Poll, {Op::Read}, 255, 0, false, OkPoll},
        CallOrderCase{"PollAtSequenceZeroEchoed", Action::Poll, {}, 255, 0, true, OkPoll}),
    [](const auto& info) { return std::string(info.param.name); });

// The trace starts with Close, so calls[1] is the Open call, whose a and b fields carry the vendor
// and product ids.
TEST(Transactions, OpenUsesTheMeterIdentifiers) {
    MeterState state;
    FakeLink link;
    MeterTransactions(state, link).Identify(cmdIdentify);
    ASSERT_GE(link.calls.size(), 2u);
    EXPECT_EQ(link.calls[1].a, vdlnk::MeterVendorId);
    EXPECT_EQ(link.calls[1].b, vdlnk::MeterProductId);
}

// Echoing sequence + 1 makes PollStatus also write an abort, so that frame is checked as well:
// every write is 7 bytes and every read 32.
TEST(Transactions, EveryFrameAndReadIsFullSize) {
    MeterState state;
    FakeLink link;
    link.responder = [](const TMeterCommand& f) { return statusReply(f[5] + 1); };  // forces an abort too
    MeterTransactions tx(state, link);
    tx.Identify(cmdIdentify);
    tx.PollStatus();
    tx.SendKey(cmdKeyAC);
    for (const auto& call : link.calls) {
        if (call.op == Op::Write) {
            EXPECT_EQ(call.a, 7);
        }
        if (call.op == Op::Read) {
            EXPECT_EQ(call.a, 32);
        }
    }
}

// The sequence is incremented before the frame is built: 255 polls send 1 to 255, the 256th wraps
// to 0 and the 257th sends 1. The state keeps the last value sent.
TEST(Frames, PollSequenceStartsAtOneAndWrapsAfter255) {
    MeterState state;
    FakeLink link;
    link.responder = [](const TMeterCommand& f) { return statusReply(f[5]); };
    MeterTransactions tx(state, link);
    std::vector<int> sequences;
    for (int i = 0; i < 257; ++i) {
        ASSERT_TRUE(tx.PollStatus());
        sequences.push_back(link.framesWritten().back()[5]);
    }
    EXPECT_EQ(sequences[0], 1);
    EXPECT_EQ(sequences[254], 255);
    EXPECT_EQ(sequences[255], 0);
    EXPECT_EQ(sequences[256], 1);
    EXPECT_EQ(state.PollSequence, 1);
    EXPECT_EQ(link.framesWritten().size(), 257u) << "an echoed sequence sends no abort";
}

// A failed open does not advance the sequence: it stays 7, and the next successful poll sends 8.
TEST(Frames, PollThatCannotOpenKeepsTheSequence) {
    MeterState state;
    state.PollSequence = 7;
    FakeLink link;
    link.fail(Op::Open);
    MeterTransactions tx(state, link);
    EXPECT_FALSE(tx.PollStatus());
    EXPECT_EQ(state.PollSequence, 7);
    EXPECT_TRUE(tx.PollStatus());
    EXPECT_EQ(link.framesWritten().at(0)[5], 8);
}

// Every frame carries the current PollSequence in byte 5. Identify sends 0 before any poll, the
// poll raises 41 to 42, and the abort and all later frames reuse 42. MeterCommand holds the last
// frame written.
TEST(Frames, LaterFramesCarryTheLastPollSequence) {
    MeterState state;
    FakeLink link;
    MeterTransactions tx(state, link);
    tx.Identify(cmdIdentify);  // before any poll: 0
    state.PollSequence = 41;
    tx.PollStatus();  // no answer: abort with the same sequence
    tx.SendKey(cmdKeyFastSlow);
    tx.Identify(cmdIdentify);

    const std::vector<TMeterCommand> expected = {
        {STX, cmdIdentify, 0, 0, 0, 0, ETX},  {STX, cmdStatus, 0, 0, 0, 42, ETX},
        {STX, cmdAbort, 0, 0, 0, 42, ETX},    {STX, cmdKeyFastSlow, 0, 0, 0, 42, ETX},
        {STX, cmdIdentify, 0, 0, 0, 42, ETX},
    };
    EXPECT_EQ(link.framesWritten(), expected);
    EXPECT_EQ(state.MeterCommand, expected.back());
}

// The zero-filled reply is what makes a missing answer read as sequence 0.
TEST(Frames, PollClearsTheReplyBeforeReading) {
    MeterState state;
    state.MeterReply.fill(0xEE);
    FakeLink link;
    link.fail(Op::Read);
    MeterTransactions(state, link).PollStatus();
    EXPECT_EQ(state.MeterReply, TMeterReply{});
}

// Unlike PollStatus, Identify leaves MeterReply untouched when the read fails.
TEST(Frames, IdentifyKeepsTheReplyWhenNothingIsRead) {
    MeterState state;
    state.MeterReply.fill(0xEE);
    FakeLink link;
    link.fail(Op::Read);
    EXPECT_FALSE(MeterTransactions(state, link).Identify(cmdIdentify));
    EXPECT_EQ(state.MeterReply[0], 0xEE);
}

// A reply whose echo byte is wrong still returns true after the abort and is left in MeterReply
// for the caller to inspect.
TEST(Frames, MismatchedReplyStaysForTheCaller) {
    MeterState state;
    FakeLink link;
    TMeterReply wrong = statusReply(9);
    wrong[5] = 0x12;
    link.responder = [&](const TMeterCommand&) { return wrong; };
    EXPECT_TRUE(MeterTransactions(state, link).PollStatus());
    EXPECT_EQ(state.MeterReply, wrong);
}

struct StopPollingCase {
    const char* name;
    bool pollBusy;
    int maxClockReads;  // the wait is bounded by the injected clock, not by wall time
};

void PrintTo(const StopPollingCase& c, std::ostream* os) {
    *os << c.name;
}

class StopPolling : public ::testing::TestWithParam<StopPollingCase> {};

// Each clock read moves time 100 ms forward, so 25 reads are 2.5 s. A stuck busy flag must be
// waited on for 25 to 27 reads, while an idle state needs at most one. In both cases the timer is
// disabled exactly once and the link is never touched.
TEST_P(StopPolling, DisablesTheTimerAfterAtMostTwoAndAHalfSeconds) {
    const auto& c = GetParam();
    MeterState state;
    state.PollBusy = c.pollBusy;
    FakeLink link;
    auto now = std::chrono::steady_clock::time_point{};
    int reads = 0;
    MeterTransactions tx(state, link, [&] {
        ++reads;
        return now += std::chrono::milliseconds(100);
    });
    int disabled = 0;
    tx.StopPolling([&] { ++disabled; });
    EXPECT_EQ(disabled, 1);
    EXPECT_LE(reads, c.maxClockReads);
    if (c.pollBusy) {
        EXPECT_GE(reads, 25) << "gave up before 2.5 s";
    }
    EXPECT_TRUE(link.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Wait, StopPolling,
                         ::testing::Values(StopPollingCase{"Idle", false, 1},
                                           StopPollingCase{"StuckBusyFlag", true, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::meter

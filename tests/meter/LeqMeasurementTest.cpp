/*
 * Tests the per-second SPL and Leq measurement fed by meter polls, the helpers that compute and
 * format its numbers, and the poll that fetches each sample over a FakeLink. Each reading carries
 * the meter's clock as BCD bytes. The measurement groups readings by the raw second byte, and tick
 * hands back a completed second only when a reading with a different second byte arrives. The
 * fixture gives the measurement a fixed computer time and the C locale, so the texts and the
 * fallback clock come out the same on every machine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakeLink.h"
#include "meter/LeqMeasurement.h"

using namespace qm764::meter;

namespace {

const QDateTime kComputerNow(QDate(2026, 12, 1), QTime(8, 30, 15));

// Builds a good reading. raw is the level in tenths of a decibel, and the clock bytes are BCD, so
// a second byte of 0x10 shows as 14:15:10.
LeqReading reading(double level, std::uint8_t second, std::uint8_t minute = 0x15) {
    LeqReading r;
    r.ok = true;
    r.raw = static_cast<std::uint16_t>(std::lround(level * 10));
    r.second = second;
    r.minute = minute;
    r.hour = 0x14;
    r.month = 0x03;
    r.day = 0x27;
    r.year = 0x26;
    return r;
}

struct LeqFixture : ::testing::Test {
    LeqMeasurement m{[] { return kComputerNow; }, QLocale::c()};
    std::vector<LeqSecond> rows;
    LeqTick last;

    // Keeps the last tick for the test to examine and collects every completed second in order.
    void feed(const LeqReading& r) {
        last = m.tick(r);
        if (last.completed) rows.push_back(*last.completed);
    }
    // One second on the meter's clock: its opening reading, then the added ones.
    void second(std::uint8_t byte, std::vector<double> added, double opening = 50.0) {
        feed(reading(opening, byte));
        for (double l : added) feed(reading(l, byte));
    }
};

}  // namespace

// A second's SPL is the plain mean of its added readings, so 60 and 62 give 61.0 and not an energy
// mean. The expected Leq matches 10·log10(((n−1)·10^(prev/10) + 10^(spl/10))/n) with n the row
// number. Row 2 gives 67.5 from 61 and 70. The empty row 3 carries 67.5 forward, and row 4 gives
// 10·log10((3·10^6.75 + 10^6.5)/4) = 67.0.
TEST_F(LeqFixture, SplAndLeqOfFourSecondsOneWithoutReadings) {
    m.start(60);
    second(0x10, {60.0, 62.0});
    second(0x11, {70.0});
    second(0x12, {});
    second(0x13, {65.0});
    second(0x14, {});  // completes the fourth
    ASSERT_EQ(rows.size(), 4u);
    const char* spl[] = {"61.0", "70.0", "", "65.0"};
    const char* leq[] = {"61.0", "67.5", "", "67.0"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].row, i + 1);
        EXPECT_EQ(rows[i].splText, spl[i]) << i;
        EXPECT_EQ(rows[i].leqText, leq[i]) << i;
    }
    EXPECT_FALSE(rows[2].spl);
    EXPECT_EQ(rows[0].dateText, "27 Mar 2026");
    EXPECT_EQ(rows[0].timeText, "14:15:10");
    EXPECT_EQ(rows[3].timeText, "14:15:13");
    // Four completed seconds out of 60 leave 56, shown as h:m:s without zero padding.
    EXPECT_EQ(last.timeLeftText, "0:0:56");
}

TEST_F(LeqFixture, FirstReadingOnlyOpensTheFirstSecond) {
    m.start(10);
    feed(reading(80.0, 0x30));
    EXPECT_FALSE(last.completed);
    // The very first reading is logged but only opens its second; it adds nothing to that second's
    // SPL.
    EXPECT_EQ(last.logLine, "14:15:30\t80.0");
    second(0x31, {60.0});  // first second had only its opening reading
    second(0x32, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].leq);
    // Row 2 weighs the previous value against the new 60 with n = 2. That previous value is still
    // the first reading's 80, because row 1 had no SPL.
    const float expected =
        static_cast<float>(10.0 * std::log10(0.5 * std::pow(10.0, 6.0) + 0.5 * std::pow(10.0, 8.0)));
    ASSERT_TRUE(rows[1].leq);
    EXPECT_FLOAT_EQ(*rows[1].leq, expected);
}

TEST_F(LeqFixture, UndecodableClockTakesTheComputersTimeButGroupsByTheRawByte) {
    m.start(10);
    // 0x5A is not a BCD second, so the log line takes the computer's time. The next reading with
    // the same raw byte still stays in the same second.
    feed(reading(60.0, 0x5A));
    EXPECT_EQ(last.logLine, "08:30:15\t60.0");
    feed(reading(61.0, 0x5A));
    EXPECT_FALSE(last.completed);
    LeqReading badDate = reading(62.0, 0x5B);
    // Month 0x13 cannot be decoded. This reading's new second byte completes the 0x5A second,
    // whose row takes the computer's date.
    badDate.month = 0x13;
    feed(badDate);
    ASSERT_TRUE(last.completed);
    EXPECT_EQ(last.completed->dateText, "1 Dec 2026");
    EXPECT_EQ(last.completed->splText, "61.0");
    feed(reading(62.0, 0x00));
    EXPECT_EQ(rows.back().timeText, "08:30:15");
}

TEST_F(LeqFixture, SameSecondByteAMinuteLaterIsTheSameSecond) {
    m.start(10);
    feed(reading(60.0, 0x10, 0x15));
    // Only the second byte decides the grouping, so a changed minute byte with the same second
    // completes nothing.
    feed(reading(60.0, 0x10, 0x16));
    EXPECT_FALSE(last.completed);
    EXPECT_EQ(m.seconds(), 0);
}

TEST_F(LeqFixture, FiftyFailuresGoOnTheFiftyFirstEnds) {
    m.start(60);
    LeqReading failed;
    // Good readings in between do not reset the failure count: 25 + 25 failures keep the run going
    // and the 51st ends it.
    for (int i = 0; i < 25; ++i) feed(failed);
    second(0x10, {60.0});  // good polls between do not forgive failures
    for (int i = 0; i < 25; ++i) feed(failed);
    EXPECT_TRUE(m.running());
    EXPECT_EQ(last.end, LeqEnd::None);
    feed(failed);
    EXPECT_EQ(last.end, LeqEnd::Failures);
    EXPECT_FALSE(m.running());
}

TEST_F(LeqFixture, TenSecondRunEndsAtItsTenthCompletedSecond) {
    m.start(10);
    for (std::uint8_t s = 0; s < 10; ++s) {
        second(s, {60.0});
        EXPECT_EQ(last.end, LeqEnd::None);
    }
    // A reading with a new second byte completes the tenth second, which ends the run; after that,
    // ticks complete nothing.
    feed(reading(60.0, 0x10));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(last.end, LeqEnd::TimeUp);
    EXPECT_EQ(last.timeLeftText, "0:0:0");
    EXPECT_FALSE(m.running());
    feed(reading(60.0, 0x11));
    EXPECT_FALSE(last.completed);
}

TEST_F(LeqFixture, RestartClearsCountersAndKeepsTimeLeftWithoutDuration) {
    m.start(3600);
    second(0x10, {60.0});
    feed(reading(60.0, 0x11));
    EXPECT_EQ(last.timeLeftText, "0:59:59");
    // start without a duration keeps the remaining 3599 seconds and restarts the row count. The
    // next reading only opens a second, but it becomes previous.
    m.start(std::nullopt);
    EXPECT_EQ(m.timeLeft(), 3599);
    EXPECT_EQ(m.row(), 1);
    feed(reading(90.0, 0x20));
    EXPECT_FALSE(last.completed);
    EXPECT_FLOAT_EQ(m.previous(), 90.0f);
}

TEST(LeqArithmeticTest, OverflowingPowerKeepsThePreviousLeq) {
    // 6553.5 is the largest uint16 raw value divided by ten, and its power overflows. With n = 2
    // the previous Leq comes back; with n = 1 the level itself does.
    EXPECT_FLOAT_EQ(leqAfter(2, 6553.5f, 61.0f), 61.0f);
    EXPECT_FLOAT_EQ(leqAfter(1, 6553.5f, 61.0f), 6553.5f);
}

TEST(LeqArithmeticTest, TimeLeftText) {
    // Hours are not wrapped at 24, and negative counts show as zero.
    EXPECT_EQ(leqTimeLeftText(599), "0:9:59");
    EXPECT_EQ(leqTimeLeftText(86400), "24:0:0");
    EXPECT_EQ(leqTimeLeftText(-1), "0:0:0");
}

TEST(LeqArithmeticTest, ReadingFromReplyBytes) {
    // The level is bytes 5 and 6 read big-endian, so 0x0262 gives 610 tenths; byte 15 is the
    // second and byte 21 the year.
    qm764::protocol::TMeterReply reply{};
    reply[5] = 0x02;
    reply[6] = 0x62;
    reply[15] = 0x59;
    reply[21] = 0x26;
    const auto r = leqReading(reply);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.raw, 610);
    EXPECT_EQ(r.second, 0x59);
    EXPECT_EQ(r.year, 0x26);
}

TEST(LeqArithmeticTest, DurationsByTheirListedText) {
    // Only the exact listed texts match, letter case included, and Manual maps to a full day of
    // 86400 seconds.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"10 sec", 10},    {"1 minute", 60},         {"8 hour", 28800},         {"24 hours", 86400},
        {"Manual", 86400}, {"10 Sec", std::nullopt}, {"2 hours", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(leqDurationSeconds(text), seconds) << text;
}

TEST(LeqArithmeticTest, TextsInTheUsersFormats) {
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    // No digit grouping even where the locale groups, its own decimal separator.
    EXPECT_EQ(leqLevelText(6553.5f, us), "6553.5");
    // One decimal digit with the locale's separator, so 61.04 becomes 61,0 in German.
    EXPECT_EQ(leqLevelText(61.04f, de), "61,0");
    // The long time format without its zone, wherever the zone stands.
    EXPECT_FALSE(leqTimeFormat(us).contains(u't'));
    EXPECT_TRUE(leqTimeFormat(us).endsWith("ss AP")) << leqTimeFormat(us).toStdString();
    EXPECT_EQ(leqTimeFormat(QLocale::c()), "HH:mm:ss");
}

namespace {

using qm764::meter::testing::FakeLink;
using qm764::meter::testing::Op;

struct LeqPollFixture : ::testing::Test {
    FakeLink link;
    MeterState state;
};

}  // namespace

TEST_F(LeqPollFixture, OpensOnceThenPollsWithoutClosingOrAdvancingTheSequence) {
    // MeterCommand holds another command but the same sequence as PollSequence, so the poll has to
    // write its own A frame carrying that sequence.
    state.PollSequence = 0x37;
    state.MeterCommand = {0x02, 'K', 0, 0, 0, 0x37, 0x03};
    link.responder = [](const qm764::protocol::TMeterCommand&) {
        qm764::protocol::TMeterReply r{};
        r[5] = 0x02;
        r[6] = 0x62;
        r[15] = 0x42;
        return r;
    };
    leqOpenLink(link);
    const LeqReading first = leqPoll(state, link);
    // The second poll's read fails, so the responder never runs and byte 15 keeps the 0x11 put
    // there.
    link.fail(Op::Read);
    state.MeterReply[15] = 0x11;
    const LeqReading failed = leqPoll(state, link);
    // leqOpenLink sets equal read and write timeouts of 100 ms. Each poll flushes after its write,
    // and neither poll closes the link.
    EXPECT_EQ(link.trace(), "Close Open Timeouts(100) Write(A) Flush Read Write(A) Flush Read");
    for (const auto& frame : link.framesWritten())
        EXPECT_EQ(frame, (qm764::protocol::TMeterCommand{0x02, 'A', 0, 0, 0, 0x37, 0x03}));
    EXPECT_EQ(state.PollSequence, 0x37);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.raw, 610);
    EXPECT_EQ(first.second, 0x42);
    EXPECT_FALSE(failed.ok);
    // A failed read leaves the reply buffer to what it held.
    EXPECT_EQ(state.MeterReply[15], 0x11);
}

TEST_F(LeqPollFixture, LinkResultsAtStartAreNotExamined) {
    // Open and SetTimeouts both fail, yet leqOpenLink still goes on to set the timeouts and
    // reports nothing.
    link.fail(Op::Open);
    link.fail(Op::SetTimeouts);
    leqOpenLink(link);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(100)");
}

/*
 * Tests the real-time recording rules: which sampling-rate item a rate selects, how many
 * half-second ticks make up one sample, when a tick counts, and how out-of-range levels are
 * replaced or skipped. It also covers when recording stops, how extremes keep their first time,
 * how far the time axis grows, and how interval and period texts are parsed. Times are in days, so
 * each tick advances kTick from kT0, and RealTimeRecorder::start takes the opening sample before
 * any tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "meter/RealTimeRules.h"

using namespace qm764::meter;

namespace {

// A start time in days; every tick time is kT0 plus a multiple of kTick.
constexpr double kT0 = 46000.5;
// Half a second expressed in days, the spacing of the clock ticks.
constexpr double kTick = 0.5 / 86400.0;

// Runs the clock until `want` ticks were sampling ticks; returns the tick numbers that sampled.
std::vector<int> samplingTicks(RealTimeRecorder& r, int ticks, float level = 60.0f) {
    std::vector<int> at;
    for (int i = 1; i <= ticks; ++i)
        if (r.tick(true, level, kT0 + i * kTick).sample) at.push_back(i);
    return at;
}

// A level or rate as a part of a test's name: 19.9 reads "19_9".
std::string nameOf(float value) {
    if (std::isnan(value)) return "NaN";
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    std::string name = text;
    // Dots become underscores because parameterized test names may hold only letters, digits and
    // underscores.
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

}  // namespace

// The opening period is 2000 × 0.2 s = 400 s, shown as 0:6:40 with unpadded minutes. At 0.2 s
// every half-second tick samples, because one tick per sample is the minimum.
TEST(RealTimeRulesTest, DefaultRateShowsHalfSecondItemAndOpeningPeriod) {
    EXPECT_EQ(samplingRateItemIndex(0.2f), 0);
    EXPECT_EQ(openingRecordingPeriodText(0.2f), "0:6:40");
    EXPECT_EQ(recordingPeriodText(" 2000", "0.5", QLocale::c()), "0:16:40");
    RealTimeRecorder r;
    r.start(0.2f, 2000, 60.0f, kT0);
    EXPECT_EQ(samplingTicks(r, 3), (std::vector<int>{1, 2, 3}));
}

TEST(RealTimeRulesTest, RateSelectsTheItemItRoundsTo) {
    // From the table: rates below 0.55 select item 0, negative rates included. Items 1 to 6 begin
    // at 0.55, 1.5, 2.5, 5.5, 10.5 and 20.5, and rates from 30.5 up, or NaN, select no item.
    const std::pair<double, std::optional<int>> cases[] = {
        {0.2, 0},
        {0.5, 0},
        {0.549, 0},
        {0.55, 1},
        {1.49, 1},
        {1.5, 2},
        {2.5, 3},
        {5.49, 3},
        {5.5, 4},
        {10.5, 5},
        {20.49, 5},
        {20.5, 6},
        {30.49, 6},
        {-3, 0},
        {30.5, std::nullopt},
        {31, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& [rate, item] : cases) EXPECT_EQ(samplingRateItemIndex(rate), item) << rate;
}

struct RateCase {
    float rate;
    // Ticks per sample are rate / 0.5 s rounded up, with a minimum of 1. For example, 0.7 s gives
    // 1.4, so 2 ticks, and 30.6 s gives 61.2, so 62 ticks.
    int ticksPerSample;
    std::optional<int> item;
};

class RealTimeRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RealTimeRateTest, SamplesEveryNthTickAndSelectsItsItem) {
    const auto c = GetParam();
    EXPECT_EQ(realTimeTicksPerSample(c.rate), c.ticksPerSample);
    EXPECT_EQ(samplingRateItemIndex(c.rate), c.item);
    RealTimeRecorder r;
    r.start(c.rate, 10, 60.0f, kT0);
    const auto at = samplingTicks(r, 2 * c.ticksPerSample);
    // The first sample falls on tick n and the next on tick 2n, so the count starts from the
    // opening sample.
    EXPECT_EQ(at, (std::vector<int>{c.ticksPerSample, 2 * c.ticksPerSample}));
}

INSTANTIATE_TEST_SUITE_P(RealTimeRates, RealTimeRateTest,
                         ::testing::Values(RateCase{0.2f, 1, 0}, RateCase{0.5f, 1, 0}, RateCase{0.7f, 2, 1},
                                           RateCase{1.0f, 2, 1}, RateCase{2.0f, 4, 2}, RateCase{5.0f, 10, 3},
                                           RateCase{10.0f, 20, 4}, RateCase{20.0f, 40, 5},
                                           RateCase{30.0f, 60, 6}, RateCase{30.6f, 62, std::nullopt}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             return "Every" + nameOf(info.param.rate) + "s";
                         });

// A tick with the graph hidden leaves the tick count at 0. At 1 s (2 ticks per sample) the first
// shown tick does not sample and the second does.
TEST(RealTimeRulesTest, TickWithoutGraphIsNotCounted) {
    RealTimeRecorder r;
    r.start(1.0f, 10, 60.0f, kT0);
    EXPECT_FALSE(r.tick(false, 60.0f, kT0 + kTick).counted);
    EXPECT_EQ(r.ticks(), 0);
    EXPECT_FALSE(r.tick(true, 60.0f, kT0 + 2 * kTick).sample);
    EXPECT_TRUE(r.tick(true, 60.0f, kT0 + 3 * kTick).sample);
}

struct EchoCase {
    const char* name;
    float rate;
    std::vector<double> ticks;    // milliseconds after the start
    std::vector<double> sampled;  // the ticks that took a sample
    friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

class RealTimeEchoTest : public ::testing::TestWithParam<EchoCase> {};

// A tick held up behind a poll that blocked is followed at once by the one due next; of the two,
// only the first is a tick of the clock.
TEST_P(RealTimeEchoTest, ATickSoonerThanAQuarterSecondAfterTheLastDoesNotCount) {
    const EchoCase& c = GetParam();
    RealTimeRecorder r;
    r.start(c.rate, 100, 60.0f, kT0);
    std::vector<double> sampled;
    for (double ms : c.ticks)
        if (r.tick(true, 60.0f, kT0 + ms / 86400000.0).sample) sampled.push_back(ms);
    EXPECT_EQ(sampled, c.sampled);
}

// Ticks 2 ms or 6 ms after the previous one, or 5 ms after the start, are dropped, while 260 ms
// after counts. At 1 s the dropped 2005 tick does not count, so 2003 and 2500 complete the second
// sample. A step back in time is not treated as an echo.
INSTANTIATE_TEST_SUITE_P(
    RealTimeEchoes, RealTimeEchoTest,
    ::testing::Values(
        // the poll waited out its second for a meter that said nothing
        EchoCase{"AfterATimedOutPoll", 0.5f, {500, 1000, 2003, 2005, 2500}, {500, 1000, 2003, 2500}},
        // the meter came back in the middle of the poll
        EchoCase{"AfterAPollCutShort", 0.5f, {500, 994, 1000, 1500}, {500, 994, 1500}},
        EchoCase{"NotSoonAfterTheStart", 0.5f, {5, 500}, {500}},
        // the echo does not count towards the two ticks of a second's interval either
        EchoCase{"AtOneSecond", 1.0f, {500, 1000, 2003, 2005, 2500, 3000}, {1000, 2500}},
        EchoCase{"JustOverAQuarterSecondCounts", 0.5f, {500, 760}, {500, 760}},
        // a clock set back an hour goes on sampling
        EchoCase{"ClockSetBack",
                 0.5f,
                 {500, 1000, 1500 - 3600000.0, 2000 - 3600000.0},
                 {500, 1000, 1500 - 3600000.0, 2000 - 3600000.0}}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

struct LevelCase {
    float lastValid;  // level sampled first to set LastValidLevel (0: none)
    float reading;
    bool taken;
    float recorded;
};

class RealTimeLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(RealTimeLevelTest, OutOfRangeReadingIsReplacedOrSkipped) {
    const auto c = GetParam();
    RealTimeRecorder r;
    r.start(0.5f, 10, c.lastValid, kT0);
    const int before = r.count();
    const auto s = r.takeSample(c.reading, kT0 + kTick);
    EXPECT_EQ(s.taken, c.taken);
    EXPECT_EQ(r.count(), before + (c.taken ? 1 : 0));
    if (c.taken) {
        EXPECT_FLOAT_EQ(s.level, c.recorded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealTimeLevels, RealTimeLevelTest,
    ::testing::Values(LevelCase{0.0f, 20.0f, true, 20.0f}, LevelCase{0.0f, 140.0f, true, 140.0f},
                      LevelCase{0.0f, 19.9f, false, 0}, LevelCase{0.0f, 140.1f, false, 0},
                      LevelCase{0.0f, NAN, false, 0}, LevelCase{30.0f, 19.9f, false, 0},
                      LevelCase{30.1f, 19.9f, true, 30.1f}, LevelCase{55.0f, 140.1f, true, 55.0f},
                      LevelCase{55.0f, NAN, true, 55.0f}),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
        const LevelCase& c = info.param;
        return "Reading" + nameOf(c.reading) + "After" + (c.lastValid > 0 ? nameOf(c.lastValid) : "Nothing");
    });

// Even a skipped sample resets the tick count to 0, so the next sample is again 2 ticks away.
TEST(RealTimeRulesTest, SkippedReadingStillRestartsTheTickCount) {
    RealTimeRecorder r;
    r.start(1.0f, 10, 10.0f, kT0);  // first reading out of range, nothing to stand in
    EXPECT_EQ(r.count(), 0);
    r.tick(true, 10.0f, kT0 + kTick);
    const auto t = r.tick(true, 10.0f, kT0 + 2 * kTick);
    ASSERT_TRUE(t.sample);
    EXPECT_FALSE(t.sample->taken);
    EXPECT_EQ(r.ticks(), 0);
}

// An equal maximum does not move its time: max stays at the opening sample's kT0, and min takes
// the first 50.
TEST(RealTimeRulesTest, EqualExtremesKeepTheFirstTime) {
    RealTimeRecorder r;
    r.start(0.5f, 10, 70.0f, kT0);
    r.takeSample(50.0f, kT0 + kTick);
    const auto again = r.takeSample(70.0f, kT0 + 2 * kTick);
    r.takeSample(50.0f, kT0 + 3 * kTick);
    EXPECT_FALSE(again.maxChanged);
    EXPECT_FLOAT_EQ(r.max(), 70.0f);
    EXPECT_DOUBLE_EQ(r.maxTime(), kT0);
    EXPECT_FLOAT_EQ(r.min(), 50.0f);
    EXPECT_DOUBLE_EQ(r.minTime(), kT0 + kTick);
}

// The opening 10 and the two 10 readings are skipped, so 61 to 65 are the five stored samples. The
// stop comes on the 65 tick, and the assert ensures no tick follows a stop.
TEST(RealTimeRulesTest, StopsOnTheTickOfTheNthSampleSkippedReadingsNotCounted) {
    constexpr int kN = 5;
    RealTimeRecorder r;
    r.start(0.5f, kN, 10.0f, kT0);  // nothing valid yet: out-of-range readings are skipped
    const float levels[] = {10.0f, 10.0f, 61.0f, 62.0f, 63.0f, 64.0f, 65.0f};
    int tick = 0;
    bool stopped = false;
    for (float level : levels) {
        ++tick;
        const auto t = r.tick(true, level, kT0 + tick * kTick);
        ASSERT_FALSE(stopped);
        stopped = t.stop;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(r.count(), kN);
}

// With a count of 1, start's own sample fills the recording and stops it, and a later sample is
// refused. With a count of 0, start stops with nothing stored.
TEST(RealTimeRulesTest, CountsBelowTwoNeverStoreMoreThanRequested) {
    RealTimeRecorder one;
    auto t = one.start(0.5f, 1, 60.0f, kT0);
    EXPECT_TRUE(t.stop);
    EXPECT_EQ(one.count(), 1);
    EXPECT_FALSE(one.takeSample(60.0f, kT0).taken);
    RealTimeRecorder none;
    t = none.start(0.5f, 0, 60.0f, kT0);
    EXPECT_TRUE(t.stop);
    EXPECT_EQ(none.count(), 0);
}

// No new axis end while the sample lies at the current end. Once a sample passes it, the end
// becomes the sample time plus 30 s.
TEST(RealTimeRulesTest, AxisGrowsThirtySecondsPastASampleThatPassesIt) {
    const double end = kT0 + 100.0 / 86400.0;
    EXPECT_FALSE(realTimeAxisEnd(end, end));
    EXPECT_DOUBLE_EQ(*realTimeAxisEnd(end, end + kTick), end + kTick + 30.0 / 86400.0);
}

// The period is count × rate as h:mm:ss. Text that is not a whole count gives 0, and 99999 × 30 s
// = 2999970 s reads 833:19:30. An unreadable rate gives no text.
TEST(RealTimeRulesTest, PeriodWhileEditing) {
    const QLocale c = QLocale::c();
    EXPECT_EQ(recordingPeriodText(" 2000", "0.2", c), "0:06:40");
    EXPECT_EQ(recordingPeriodText("1 2", "0.5", c), "0:00:00");  // not a whole number: 0
    EXPECT_EQ(recordingPeriodText("99999", "30.0", c), "833:19:30");
    EXPECT_EQ(recordingPeriodText("2000", "abc", c), std::nullopt);
    EXPECT_EQ(recordingPeriodText("2000", "0,5", QLocale(QLocale::German)), "0:16:40");
}

// An interval is a number in the user's format without digit groups; infinities and not-a-number are
// none. Set-up's period and Start read it alike.
TEST(RealTimeRulesTest, IntervalTexts) {
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        QLocale locale;
        const char* text;
        std::optional<float> rate;
    } cases[] = {
        {c, "0.5", 0.5f},
        {c, " 2.0 ", 2.0f},
        {c, "1e1", 10.0f},
        {german, "0,5", 0.5f},
        {c, "1,000", std::nullopt},
        {c, "0,500", std::nullopt},
        {german, "1.000", std::nullopt},
        {german, "0.5", std::nullopt},
        {c, "nan", std::nullopt},
        {c, "-NaN", std::nullopt},
        {c, "inf", std::nullopt},
        {c, "+INF", std::nullopt},
        {c, "Infinity", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(realTimeRateFromText(k.text, k.locale), k.rate);
        // Period text exists exactly when the interval text parses to a rate.
        EXPECT_EQ(recordingPeriodText("10", k.text, k.locale).has_value(), k.rate.has_value());
    }
}

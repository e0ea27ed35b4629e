/*
 * Checks decodeStatus, which turns a status reply into a TStatusView. The view holds display
 * digits for the shown level, which of the live, MAX or MIN level a hold code picks, range texts
 * and bar width, indicator bits, and clock digit pairs compared with the last second already
 * shown. nextLastClockSecond then gives the second to pass to the next call. Replies are built by
 * reply() from Fields, whose defaults supply a valid range and clock.
 */
#include "meter/StatusView.h"

#include <gtest/gtest.h>

namespace qm764::meter {
namespace {

using namespace protocol;

struct Fields {
    // The defaults give range code 0x11 and the BCD clock 12:34:56, and each test overrides fields
    // by designated initializers.
    std::uint8_t flags = 0, memory = 0, range = 0x11, code = 0;
    std::uint16_t level = 0, max = 0, min = 0;
    std::uint8_t hour = 0x12, minute = 0x34, second = 0x56;
};

// Layout: flags at 1, memory at 2, range at 3, hold code at 4, and the big-endian level, MAX and
// MIN at 5, 11 and 13. The clock runs second, minute, hour at 15 to 17.
TMeterReply reply(const Fields& f) {
    TMeterReply r{};
    r[0] = STX;
    r[1] = f.flags;
    r[2] = f.memory;
    r[3] = f.range;
    r[4] = f.code;
    r[5] = f.level >> 8, r[6] = f.level & 0xFF;
    r[11] = f.max >> 8, r[12] = f.max & 0xFF;
    r[13] = f.min >> 8, r[14] = f.min & 0xFF;
    r[15] = f.second, r[16] = f.minute, r[17] = f.hour;
    r[31] = ETX;
    return r;
}

// Bit 2 of the flags byte turns the hold code into a choice of level.
constexpr std::uint8_t Hold = 1 << 2;

struct DigitsCase {
    std::uint16_t level;
    std::array<int, 4> digits;
};

class Digits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(Digits, FromTheLiveLevel) {
    const auto& c = GetParam();
    const TStatusView v = decodeStatus(reply({.level = c.level}), 0);
    EXPECT_EQ(v.level, c.level);
    EXPECT_EQ(v.digits, c.digits) << "level " << c.level;
}

// Below 1000 the thousands place is 10, so 856 gives {10, 8, 5, 6}. From 16000 it is 11, and the
// lower places come from the level mod 1000, so 65535 gives {11, 5, 3, 5}.
INSTANTIATE_TEST_SUITE_P(Levels, Digits,
                         ::testing::Values(DigitsCase{0, {10, 0, 0, 0}}, DigitsCase{856, {10, 8, 5, 6}},
                                           DigitsCase{1234, {1, 2, 3, 4}}, DigitsCase{999, {10, 9, 9, 9}},
                                           DigitsCase{1000, {1, 0, 0, 0}}, DigitsCase{0x0358, {10, 8, 5, 6}},
                                           // Thousands 11 to 15 reach the dash, L, E and r bitmaps.
                                           DigitsCase{15999, {15, 9, 9, 9}},
                                           // Beyond the bitmaps the thousands place shows a dash.
                                           DigitsCase{16000, {11, 0, 0, 0}},
                                           DigitsCase{65535, {11, 5, 3, 5}}));

struct HoldCase {
    const char* name;
    std::uint8_t flags, code;
    std::uint16_t level;  // which of live 500, MAX 900, MIN 300 is shown
    MaxMinAction action;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class HoldCodes : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldCodes, PickLevelAndMarks) {
    const auto& c = GetParam();
    const TStatusView v =
        decodeStatus(reply({.flags = c.flags, .code = c.code, .level = 500, .max = 900, .min = 300}), 0);
    EXPECT_EQ(v.level, c.level);
    EXPECT_EQ(v.maxMin, c.action);
    // The bar width is computed from the shown level in the default 30 to 90 range.
    EXPECT_EQ(v.range->barWidth, c.level == 900   ? 154
                                 : c.level == 500 ? 54
                                                  : 4)
        << "bar follows the shown level";
}

INSTANTIATE_TEST_SUITE_P(
    MaxMin, HoldCodes,
    ::testing::Values(HoldCase{"NoHoldIgnoresCode", 0, 0x11, 500, MaxMinAction::HideBothStopBlink},
                      HoldCase{"HoldCodeZero", Hold, 0x00, 500, MaxMinAction::StopBlinkKeepMarks},
                      HoldCase{"HoldMax", Hold, 0x11, 900, MaxMinAction::ShowMaxStopBlink},
                      HoldCase{"HoldMin", Hold, 0x22, 300, MaxMinAction::ShowMinStopBlink},
                      HoldCase{"HoldBlink", Hold, 0x44, 500, MaxMinAction::StartBlink},
                      HoldCase{"HoldUnknownCode", Hold, 0x33, 500, MaxMinAction::NoChange}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoldCodes, BlinkingOnConsecutiveRepliesAsksToStartEachTime) {
    // The panel keeps a running blink's phase; the view only says what the reply asks for.
    const TMeterReply blinking = reply({.flags = Hold, .code = 0x44});
    EXPECT_EQ(decodeStatus(blinking, 0).maxMin, MaxMinAction::StartBlink);
    EXPECT_EQ(decodeStatus(blinking, 0x56).maxMin, MaxMinAction::StartBlink);
}

struct RangeCase {
    std::uint8_t code;
    std::uint16_t level;
    std::optional<RangeView> range;
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, TextsAndBarWidth) {
    const auto& c = GetParam();
    EXPECT_EQ(decodeStatus(reply({.range = c.code, .level = c.level}), 0).range, c.range)
        << "code " << int(c.code) << " level " << c.level;
}

// The rows fit 4 + (level - low x 10) x 150 / (span x 10), with nothing below 4. In 30 to 90, 307
// gives 4 + 7/4 = 5 and 1300 gives 254. In 30 to 130, 65535 gives 4 + 9785 = 9789. Codes other
// than the four single ones give no range.
INSTANTIATE_TEST_SUITE_P(
    Codes, Ranges,
    ::testing::Values(
        RangeCase{0x11, 0, RangeView{"30", "90", 4}}, RangeCase{0x11, 300, RangeView{"30", "90", 4}},
        RangeCase{0x11, 307, RangeView{"30", "90", 5}}, RangeCase{0x11, 900, RangeView{"30", "90", 154}},
        // Above the top of the range the bar keeps widening.
        RangeCase{0x11, 1300, RangeView{"30", "90", 254}}, RangeCase{0x22, 500, RangeView{"50", "110", 4}},
        RangeCase{0x22, 1100, RangeView{"50", "110", 154}}, RangeCase{0x44, 700, RangeView{"70", "130", 4}},
        RangeCase{0x44, 1300, RangeView{"70", "130", 154}}, RangeCase{0x88, 300, RangeView{"30", "130", 4}},
        RangeCase{0x88, 1300, RangeView{"30", "130", 154}},
        RangeCase{0x88, 65535, RangeView{"30", "130", 9789}}, RangeCase{0x00, 900, std::nullopt},
        RangeCase{0x12, 900, std::nullopt}, RangeCase{0xFF, 900, std::nullopt}));

struct FlagsCase {
    std::uint8_t flags, memory;
    bool recording, aWeighting, fast, under, over, memoryFull;
};

class Flags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(Flags, EachBitItsOwnIndicator) {
    const auto& c = GetParam();
    const TStatusView v = decodeStatus(reply({.flags = c.flags, .memory = c.memory}), 0);
    EXPECT_EQ((std::array{v.recording, v.aWeighting, v.fast, v.under, v.over, v.memoryFull}),
              (std::array{c.recording, c.aWeighting, c.fast, c.under, c.over, c.memoryFull}))
        << "flags " << int(c.flags) << " memory " << int(c.memory);
}

// The indicators are flags 0x01 recording, 0x08 A weighting, 0x10 fast, 0x40 under and 0x80 over,
// plus memory 0x10 full. 0xDD also sets the hold bit.
INSTANTIATE_TEST_SUITE_P(
    Bits, Flags,
    ::testing::Values(FlagsCase{0x00, 0x00, 0, 0, 0, 0, 0, 0}, FlagsCase{0x01, 0x00, 1, 0, 0, 0, 0, 0},
                      FlagsCase{0x08, 0x00, 0, 1, 0, 0, 0, 0}, FlagsCase{0x10, 0x00, 0, 0, 1, 0, 0, 0},
                      FlagsCase{0x40, 0x00, 0, 0, 0, 1, 0, 0}, FlagsCase{0x80, 0x00, 0, 0, 0, 0, 1, 0},
                      FlagsCase{0x00, 0x10, 0, 0, 0, 0, 0, 1},
                      // Unused bits light nothing.
                      FlagsCase{0x26, 0xEF, 0, 0, 0, 0, 0, 0}, FlagsCase{0xDD, 0xFF, 1, 1, 1, 1, 1, 1}));

struct ClockCase {
    const char* name;
    std::uint8_t last, hour, minute, second;
    std::optional<ClockView> clock;
    std::uint8_t nextLast;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class Clock : public ::testing::TestWithParam<ClockCase> {};

// With the same second as last there is no update. A 0x5A in any field means a skip, and 2 becomes
// the next last. Otherwise BCD pairs are taken from the hour down until a bad digit, and the count
// gives how many pairs are valid.
TEST_P(Clock, PairsSkipAndLastSecond) {
    const auto& c = GetParam();
    const TMeterReply r = reply({.hour = c.hour, .minute = c.minute, .second = c.second});
    const TStatusView v = decodeStatus(r, c.last);
    EXPECT_EQ(v.clock, c.clock);
    EXPECT_EQ(nextLastClockSecond(r, v, c.last), c.nextLast);
}

using P = std::array<std::array<int, 2>, 3>;

// After a skip, second 2 counts as already seen. Second 3 yields the pairs {1,2}, {3,4}, {0,3}.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Clock,
    ::testing::Values(
        ClockCase{"SameSecondNoChange", 0x56, 0x12, 0x34, 0x56, std::nullopt, 0x56},
        ClockCase{"InitialSecondZeroNoChange", 0, 0x23, 0x59, 0x00, std::nullopt, 0},
        ClockCase{"NewSecond", 0x55, 0x12, 0x34, 0x56, ClockView{false, 3, P{{{1, 2}, {3, 4}, {5, 6}}}},
                  0x56},
        ClockCase{"SkipSecond", 0x55, 0x12, 0x34, 0x5A, ClockView{true, 0, {}}, 2},
        ClockCase{"SkipMinute", 0x55, 0x12, 0x5A, 0x56, ClockView{true, 0, {}}, 2},
        ClockCase{"SkipHour", 0x55, 0x5A, 0x34, 0x56, ClockView{true, 0, {}}, 2},
        // After a skip the clock stays until a second other than 2 arrives.
        ClockCase{"AfterSkipSecondTwo", 2, 0x12, 0x34, 0x02, std::nullopt, 2},
        ClockCase{"AfterSkipSecondThree", 2, 0x12, 0x34, 0x03,
                  ClockView{false, 3, P{{{1, 2}, {3, 4}, {0, 3}}}}, 0x03},
        // A bad BCD byte stops the update there; the second byte is still taken.
        ClockCase{"BadHourUnits", 0x55, 0x1B, 0x34, 0x56, ClockView{false, 0, {}}, 0x56},
        ClockCase{"BadMinuteUnits", 0x55, 0x12, 0x3F, 0x56, ClockView{false, 1, P{{{1, 2}}}}, 0x56},
        ClockCase{"BadSecondTens", 0x55, 0x12, 0x34, 0xA0, ClockView{false, 2, P{{{1, 2}, {3, 4}}}}, 0xA0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::meter

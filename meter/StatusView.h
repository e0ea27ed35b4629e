// What one status reply asks the control panel to show, decoded without touching a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/protocol/MeterProtocol.h"

namespace qm764::meter {

// Large-digit bitmaps LCD0 to LCD15: 10 is blank, 11 and 12 dashes.
inline constexpr int kLcdBlank = 10;
inline constexpr int kLcdDash = 11;

enum class MaxMinAction {
    HideBothStopBlink,
    StopBlinkKeepMarks,
    ShowMaxStopBlink,
    ShowMinStopBlink,
    StartBlink,  // the panel starts its blink timer only when it is not running yet
    NoChange
};

struct RangeView {
    std::string low, high;
    int barWidth;
    bool operator==(const RangeView&) const = default;
};

struct ClockView {
    bool skip;
    int pairCount;                            // 0 to 3: hour, minute, second, up to a bad BCD byte
    std::array<std::array<int, 2>, 3> pairs;  // tens, units of hour, minute, second
    bool operator==(const ClockView&) const = default;
};

struct TStatusView {
    bool recording, aWeighting, fast, under, over, memoryFull;
    std::uint16_t level;        // tenths of a dB
    std::array<int, 4> digits;  // indices into LCD0..LCD15 (thousands, hundreds, tens, units)
    MaxMinAction maxMin;
    std::optional<RangeView> range;  // empty: unlisted code, no change
    std::optional<ClockView> clock;  // empty: second byte equals LastClockSecond, no change
};

// Digit indices for a level; a thousands value beyond the bitmaps shows a dash.
std::array<int, 4> levelDigits(std::uint16_t level);
// Scale texts and colour-bar width for a range code; empty for an unlisted code.
std::optional<RangeView> rangeView(std::uint8_t code, std::uint16_t level);

TStatusView decodeStatus(const protocol::TMeterReply& reply, std::uint8_t lastClockSecond);
// What LastClockSecond becomes after showing the view (unchanged / byte 15 / 2 on skip).
std::uint8_t nextLastClockSecond(const protocol::TMeterReply& reply, const TStatusView& view,
                                 std::uint8_t lastClockSecond);

}  // namespace qm764::meter

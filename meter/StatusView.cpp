/*
 * Turns one status reply into a TStatusView the control panel can draw: the flag bits, the level
 * to show (live, or the held MAX or MIN word), its four digit-bitmap indices, the MAX/MIN mark
 * action, the range scale with its bar width, and the clock digit pairs. decodeStatus is the entry
 * point. It decodes the clock only when the reply's second byte differs from the last second kept.
 * nextLastClockSecond must then be called with the same reply and view to get the second to pass
 * to the next decodeStatus.
 */
#include "meter/StatusView.h"

namespace qm764::meter {

namespace {

// Reads the high byte first: bytes 0x02, 0x58 give 600.
std::uint16_t word(const protocol::TMeterReply& reply, int at) {
    return static_cast<std::uint16_t>(reply[at] << 8 | reply[at + 1]);
}

// Without hold every mark is hidden. With hold, code 0 stops blinking but keeps the marks, and any
// unlisted code leaves the panel as it is.
MaxMinAction maxMinAction(bool hold, std::uint8_t code) {
    if (!hold) return MaxMinAction::HideBothStopBlink;
    switch (code) {
        case 0x00:
            return MaxMinAction::StopBlinkKeepMarks;
        case protocol::kHoldMax:
            return MaxMinAction::ShowMaxStopBlink;
        case protocol::kHoldMin:
            return MaxMinAction::ShowMinStopBlink;
        case protocol::kHoldBlink:
            return MaxMinAction::StartBlink;
        default:
            return MaxMinAction::NoChange;
    }
}

// A skip byte in any of the three makes the whole clock skipped, with no pairs. Otherwise pairs
// are taken in order up to the first byte with a nibble above 9: hour 0x12, minute 0x3A, second
// 0x05 give one pair {1,2}, because the break also drops the valid second.
ClockView clockView(const protocol::TMeterReply& reply) {
    ClockView clock{false, 0, {}};
    const std::uint8_t hms[] = {reply[protocol::status::kHour], reply[protocol::status::kMinute],
                                reply[protocol::status::kSecond]};
    for (std::uint8_t b : hms)
        if (b == protocol::status::kClockSkip) {
            clock.skip = true;
            return clock;
        }
    for (std::uint8_t b : hms) {
        const int tens = b >> 4, units = b & 0x0F;
        if (tens > 9 || units > 9) break;
        clock.pairs[clock.pairCount++] = {tens, units};
    }
    return clock;
}

}  // namespace

// Examples: 725 gives thousands 0, shown blank, so {10,7,2,5}; 12345 gives {12,3,4,5}; 16000 gives
// thousands 16, shown as a dash.
std::array<int, 4> levelDigits(std::uint16_t level) {
    int thousands = level / 1000;
    if (thousands == 0) thousands = kLcdBlank;
    // 16000 and above has no bitmap: a dash reads as out of range rather than as a wrong number.
    if (thousands > 15) thousands = kLcdDash;
    return {thousands, level % 1000 / 100, level % 100 / 10, level % 10};
}

std::optional<RangeView> rangeView(std::uint8_t code, std::uint16_t level) {
    const int v = level;
    // Above the top of the range the bar keeps growing; the panel clips it.
    const auto quarter = [v](int bottom) { return v <= bottom ? 4 : (v - bottom) / 4 + 4; };
    switch (code) {
        case protocol::kRange30To90:
            return RangeView{"30", "90", quarter(300)};
        case protocol::kRange50To110:
            return RangeView{"50", "110", quarter(500)};
        case protocol::kRange70To130:
            return RangeView{"70", "130", quarter(700)};
        case protocol::kRange30To130:
            // The wide range scales by 3/20 instead of 1/4: level 500 gives 3*200/20+4 = 34.
            return RangeView{"30", "130", v <= 300 ? 4 : 3 * (v - 300) / 20 + 4};
        default:
            return std::nullopt;
    }
}

TStatusView decodeStatus(const protocol::TMeterReply& reply, std::uint8_t lastClockSecond) {
    const std::uint8_t flags = reply[protocol::status::kFlags];
    const bool hold = flags & protocol::status::kBitHold;
    const std::uint8_t code = reply[protocol::status::kMaxMinCode];

    TStatusView view{};
    view.recording = flags & protocol::status::kBitRec;
    view.aWeighting = flags & protocol::status::kBitAWeighting;
    view.fast = flags & protocol::status::kBitFast;
    view.under = flags & protocol::status::kBitUnder;
    view.over = flags & protocol::status::kBitOver;
    view.memoryFull = reply[protocol::status::kMemory] & protocol::status::kBitFull;
    // While MAX or MIN is held the meter shows the held value, not the live one.
    view.level = hold && code == protocol::kHoldMax   ? word(reply, protocol::status::kMaxLevel)
                 : hold && code == protocol::kHoldMin ? word(reply, protocol::status::kMinLevel)
                                                      : word(reply, protocol::status::kLevel);
    view.digits = levelDigits(view.level);
    view.maxMin = maxMinAction(hold, code);
    view.range = rangeView(reply[protocol::status::kRange], view.level);
    // When the second byte is unchanged, clock stays empty and the panel keeps the digits it
    // shows.
    if (reply[protocol::status::kSecond] != lastClockSecond) view.clock = clockView(reply);
    return view;
}

std::uint8_t nextLastClockSecond(const protocol::TMeterReply& reply, const TStatusView& view,
                                 std::uint8_t lastClockSecond) {
    if (!view.clock) return lastClockSecond;
    // After a skip, any second but 2 redraws the clock.
    if (view.clock->skip) return 2;
    return reply[protocol::status::kSecond];
}

}  // namespace qm764::meter

#include "StatusView.h"

namespace qm764::meter {

namespace {

bool bit(std::uint8_t byte, int n) {
    return (byte >> n) & 1;
}

std::uint16_t word(const TMeterReply& reply, int at) {
    return static_cast<std::uint16_t>(reply[at] << 8 | reply[at + 1]);
}

MaxMinAction maxMinAction(bool hold, std::uint8_t code) {
    if (!hold) return MaxMinAction::HideBothStopBlink;
    switch (code) {
        case 0x00:
            return MaxMinAction::StopBlinkKeepMarks;
        case 0x11:
            return MaxMinAction::ShowMaxStopBlink;
        case 0x22:
            return MaxMinAction::ShowMinStopBlink;
        case 0x44:
            return MaxMinAction::StartBlink;
        default:
            return MaxMinAction::NoChange;
    }
}

ClockView clockView(const TMeterReply& reply) {
    ClockView clock{false, 0, {}};
    const std::uint8_t hms[] = {reply[status::Hour], reply[status::Minute], reply[status::Second]};
    for (std::uint8_t b : hms)
        if (b == status::ClockSkip) {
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

std::array<int, 4> levelDigits(std::uint16_t level) {
    int thousands = level / 1000;
    if (thousands == 0) thousands = LcdBlank;
    // 16000 and above has no bitmap: a dash reads as out of range rather than as a wrong number.
    if (thousands > 15) thousands = LcdDash;
    return {thousands, level % 1000 / 100, level % 100 / 10, level % 10};
}

std::optional<RangeView> rangeView(std::uint8_t code, std::uint16_t level) {
    const int v = level;
    // Above the top of the range the bar keeps growing; the panel clips it.
    const auto quarter = [v](int bottom) { return v <= bottom ? 4 : (v - bottom) / 4 + 4; };
    switch (code) {
        case 0x11:
            return RangeView{"30", "90", quarter(300)};
        case 0x22:
            return RangeView{"50", "110", quarter(500)};
        case 0x44:
            return RangeView{"70", "130", quarter(700)};
        case 0x88:
            return RangeView{"30", "130", v <= 300 ? 4 : 3 * (v - 300) / 20 + 4};
        default:
            return std::nullopt;
    }
}

TStatusView decodeStatus(const TMeterReply& reply, std::uint8_t lastClockSecond) {
    const std::uint8_t flags = reply[status::Flags];
    const bool hold = bit(flags, 2);
    const std::uint8_t code = reply[status::MaxMinCode];

    TStatusView view{};
    view.recording = bit(flags, 0);
    view.aWeighting = bit(flags, 3);
    view.fast = bit(flags, 4);
    view.under = bit(flags, 6);
    view.over = bit(flags, 7);
    view.memoryFull = bit(reply[status::Memory], 4);
    // While MAX or MIN is held the meter shows the held value, not the live one.
    view.level = hold && code == 0x11   ? word(reply, status::MaxLevel)
                 : hold && code == 0x22 ? word(reply, status::MinLevel)
                                        : word(reply, status::Level);
    view.digits = levelDigits(view.level);
    view.maxMin = maxMinAction(hold, code);
    view.range = rangeView(reply[status::Range], view.level);
    if (reply[status::Second] != lastClockSecond) view.clock = clockView(reply);
    return view;
}

std::uint8_t nextLastClockSecond(const TMeterReply& reply, const TStatusView& view,
                                 std::uint8_t lastClockSecond) {
    if (!view.clock) return lastClockSecond;
    // After a skip, any second but 2 redraws the clock.
    if (view.clock->skip) return 2;
    return reply[status::Second];
}

}  // namespace qm764::meter

// The meter's frame bytes and command letters as the simulated meter understands them. Kept here
// rather than shared with meter/ so the link library depends on nothing above it.
#pragma once

#include <array>
#include <cstdint>

#include "Vdlnk.h"

namespace qm764::vdlnk {

using Frame = std::array<std::uint8_t, FrameSize>;
using Block = std::array<std::uint8_t, ReplySize>;

namespace codes {

inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t ETX = 0x03;

inline constexpr std::uint8_t Identify = 'K';
inline constexpr std::uint8_t Status = 'A';
inline constexpr std::uint8_t Abort = 'Q';
inline constexpr std::uint8_t DumpStart = 'P';
inline constexpr std::uint8_t DumpNext = 'p';
inline constexpr std::uint8_t DumpEnd = 'q';
inline constexpr std::uint8_t KeyRec = 'R';
inline constexpr std::uint8_t KeyLevel = 'L';
inline constexpr std::uint8_t KeyMaxMin = 'M';
inline constexpr std::uint8_t KeyMaxMinCancel = 'N';
inline constexpr std::uint8_t KeyAC = 'C';
inline constexpr std::uint8_t KeyFastSlow = 'F';
inline constexpr std::uint8_t SetTime = 't';
inline constexpr std::uint8_t WriteConfig = 'W';
inline constexpr std::uint8_t ReadConfig = 'r';
inline constexpr std::uint8_t ReadInfo = 'Y';

inline constexpr Frame Erase = {STX, 'e', 'r', 'a', 's', 'e', ETX};

// Status reply, byte 1.
inline constexpr std::uint8_t BitRec = 0x01;
inline constexpr std::uint8_t BitHold = 0x04;
inline constexpr std::uint8_t BitAWeighting = 0x08;
inline constexpr std::uint8_t BitFast = 0x10;
inline constexpr std::uint8_t BitUnder = 0x40;
inline constexpr std::uint8_t BitOver = 0x80;
// Status reply, byte 2.
inline constexpr std::uint8_t BitFull = 0x10;

// Measuring ranges (status byte 3) and hold display codes (status byte 4).
inline constexpr std::uint8_t Range30To90 = 0x11;
inline constexpr std::uint8_t Range50To110 = 0x22;
inline constexpr std::uint8_t Range70To130 = 0x44;
inline constexpr std::uint8_t Range30To130 = 0x88;
inline constexpr std::uint8_t HoldMax = 0x11;
inline constexpr std::uint8_t HoldMin = 0x22;
inline constexpr std::uint8_t HoldBlink = 0x44;

// Configuration memory addresses.
inline constexpr std::uint32_t ConfigIntervalHigh = 0x0E;
inline constexpr std::uint32_t ConfigInterval = 0x0F;
inline constexpr std::uint32_t ConfigCal94 = 0x10;
inline constexpr std::uint32_t ConfigCal70 = 0x11;  // two bytes, big-endian

}  // namespace codes

inline constexpr std::uint8_t toBcd(int v) {
    return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}
inline constexpr int fromBcd(std::uint8_t b) {
    return ((b >> 4) > 9 || (b & 0x0F) > 9) ? -1 : (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace qm764::vdlnk

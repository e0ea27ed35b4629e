// The meter's command frames, command table and reply layouts.
#pragma once

#include <array>
#include <cstdint>

namespace qm764::meter {

// 7 bytes: STX, command letter, parameters 1 to 4, ETX.
using TMeterCommand = std::array<std::uint8_t, 7>;
// The 32 bytes read for an answered command.
using TMeterReply = std::array<std::uint8_t, 32>;

inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t ETX = 0x03;

inline constexpr std::uint8_t cmdIdentify = 0x4B;         // K
inline constexpr std::uint8_t cmdStatus = 0x41;           // A
inline constexpr std::uint8_t cmdAbort = 0x51;            // Q
inline constexpr std::uint8_t cmdDumpStart = 0x50;        // P
inline constexpr std::uint8_t cmdDumpNext = 0x70;         // p
inline constexpr std::uint8_t cmdDumpEnd = 0x71;          // q
inline constexpr std::uint8_t cmdKeyRec = 0x52;           // R
inline constexpr std::uint8_t cmdKeyLevel = 0x4C;         // L
inline constexpr std::uint8_t cmdKeyMaxMin = 0x4D;        // M
inline constexpr std::uint8_t cmdKeyMaxMinCancel = 0x4E;  // N
inline constexpr std::uint8_t cmdKeyAC = 0x43;            // C
inline constexpr std::uint8_t cmdKeyFastSlow = 0x46;      // F
inline constexpr std::uint8_t cmdSetTime = 0x74;          // t
inline constexpr std::uint8_t cmdWriteEeprom = 0x57;      // W
inline constexpr std::uint8_t cmdReadEeprom = 0x72;       // r
inline constexpr std::uint8_t cmdReadInfo = 0x59;         // Y

// The erase frame is the one exception to the layout: "erase" fills offsets 1 to 5.
inline constexpr TMeterCommand EraseCommand = {STX, 'e', 'r', 'a', 's', 'e', ETX};

}  // namespace qm764::meter

// What the meter speaks on its link: the command frame, the command table, the layouts of its replies
// and of the clock block, its flag bits, range and hold codes, and its configuration addresses. The
// meter layer and the simulated meter both read it from here, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstdint>

namespace qm764::protocol {

inline constexpr int kFrameSize = 7;   // one command frame
inline constexpr int kReplySize = 32;  // one reply, and the block after the set-clock command

// STX, command letter, parameters 1 to 4 (offsets 2 to 5), ETX.
using TMeterCommand = std::array<std::uint8_t, kFrameSize>;
// The 32 bytes read for an answered command, and the clock block.
using TMeterReply = std::array<std::uint8_t, kReplySize>;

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
inline constexpr std::uint8_t cmdSetTime = 0x74;          // t, parameter 1 'c'
inline constexpr std::uint8_t cmdWriteEeprom = 0x57;      // W: address bits 23-16, 15-8, 7-0, data
inline constexpr std::uint8_t cmdReadEeprom = 0x72;       // r: address bits 23-16, 15-8, 7-0
inline constexpr std::uint8_t cmdReadInfo = 0x59;         // Y

inline constexpr std::uint8_t kSetTimeClock = 'c';  // parameter 1 of the set-clock frame

// The erase frame is the one exception to the layout: "erase" fills offsets 1 to 5. The meter echoes it.
inline constexpr TMeterCommand EraseCommand = {STX, 'e', 'r', 'a', 's', 'e', ETX};

// Offsets in a command frame.
namespace frame {
inline constexpr int kCode = 1;
inline constexpr int kParam1 = 2;  // address bits 23-16 of the configuration commands
inline constexpr int kParam2 = 3;
inline constexpr int kParam3 = 4;
inline constexpr int kParam4 = 5;  // the status poll's sequence number; the written configuration byte
}  // namespace frame

// Identify reply: the model digits "764" in ASCII at bytes 23 to 25; nothing else is read.
namespace identify {
inline constexpr int kModel = 23;
inline constexpr std::array<std::uint8_t, 3> kModelDigits = {'7', '6', '4'};
}  // namespace identify

// Status reply, framed by STX at byte 0 and ETX at byte 31; levels are big-endian words in 0.1 dB.
namespace status {
inline constexpr int kFlags = 1;       // kBit... below
inline constexpr int kMemory = 2;      // kBitFull
inline constexpr int kRange = 3;       // kRange... codes
inline constexpr int kMaxMinCode = 4;  // kHold... codes, 0x00 when off
inline constexpr int kLevel = 5;
inline constexpr int kMaxLevel = 11;
inline constexpr int kMinLevel = 13;
inline constexpr int kSecond = 15;  // the clock, BCD
inline constexpr int kMinute = 16;
inline constexpr int kHour = 17;
inline constexpr int kMonth = 19;
inline constexpr int kDay = 20;
inline constexpr int kYear = 21;      // year mod 100
inline constexpr int kSequence = 30;  // echoes parameter 4 of the poll

// Byte kFlags.
inline constexpr std::uint8_t kBitRec = 0x01;
inline constexpr std::uint8_t kBitHold = 0x04;
inline constexpr std::uint8_t kBitAWeighting = 0x08;
inline constexpr std::uint8_t kBitFast = 0x10;
inline constexpr std::uint8_t kBitUnder = 0x40;
inline constexpr std::uint8_t kBitOver = 0x80;
// Byte kMemory.
inline constexpr std::uint8_t kBitFull = 0x10;

// The meter puts this in a clock byte while its clock is being set.
inline constexpr std::uint8_t kClockSkip = 0x5A;
}  // namespace status

// Measuring ranges (status byte kRange).
inline constexpr std::uint8_t kRange30To90 = 0x11;
inline constexpr std::uint8_t kRange50To110 = 0x22;
inline constexpr std::uint8_t kRange70To130 = 0x44;
inline constexpr std::uint8_t kRange30To130 = 0x88;
// MAX/MIN display codes (status byte kMaxMinCode).
inline constexpr std::uint8_t kHoldMax = 0x11;
inline constexpr std::uint8_t kHoldMin = 0x22;
inline constexpr std::uint8_t kHoldBlink = 0x44;

// The dump of the logger memory: cmdDumpStart answers with the header page's first 32 bytes, which
// start with 0x04 and end with 0x05; each cmdDumpNext answers with the next 32 bytes of the memory.
namespace dump {
inline constexpr std::uint8_t kHeaderFirst = 0x04;
inline constexpr std::uint8_t kHeaderLast = 0x05;
inline constexpr int kEndAddress = 11;      // 24 bits: the offset of the last used byte
inline constexpr int kHeaderPage = 256;     // the header page before the first data set
inline constexpr int kMemorySize = 131072;  // the whole logger memory, 4096 replies

// Bytes a download reads for the end address its header states: the used bytes rounded up to whole
// replies. An end the memory cannot hold, or one inside the header page, reads the whole memory.
constexpr int transferTotal(std::int64_t endAddress) {
    std::int64_t total = endAddress + 1;
    if (total > kMemorySize || total < kHeaderPage) total = kMemorySize;
    return static_cast<int>((total + kReplySize - 1) / kReplySize * kReplySize);
}
}  // namespace dump

// Reply of a configuration read: the data byte follows the echoed frame's first six bytes.
namespace config {
inline constexpr int kData = 6;
}  // namespace config

// Clock block sent after the set-clock frame (BCD); the other bytes go out as they stand.
namespace clockblock {
inline constexpr int kSecond = 0;
inline constexpr int kMinute = 1;
inline constexpr int kHour = 2;
inline constexpr int kDay = 3;
inline constexpr int kMonth = 4;
inline constexpr int kYear = 6;  // year mod 100
inline constexpr int kZero = 7;
}  // namespace clockblock

// Information reply; big-endian numbers. Neither framed nor an echo.
namespace info {
inline constexpr int kDataSets = 9;     // 16 bits
inline constexpr int kEndAddress = 11;  // 24 bits: the last used logger byte
inline constexpr int kInterval = 15;    // seconds
inline constexpr int kCal94 = 18;       // signed, 0.1 dB
inline constexpr int kCal70 = 19;       // 16 bits, 1/256 dB
inline constexpr int kYear = 25;        // BCD, year - 2000
inline constexpr int kMonth = 26;
inline constexpr int kDay = 27;
inline constexpr int kHour = 28;
inline constexpr int kMinute = 29;
inline constexpr int kSecond = 30;
inline constexpr int kFirmware = 31;  // version in hundredths
}  // namespace info

// Configuration memory addresses.
namespace address {
inline constexpr std::uint32_t kIntervalHigh = 0x0E;
inline constexpr std::uint32_t kInterval = 0x0F;
inline constexpr std::uint32_t kCal94 = 0x10;
inline constexpr std::uint32_t kCal70 = 0x11;  // two bytes, big-endian
}  // namespace address

// BCD(v) = (v div 10) x 16 + v mod 10; reading gives -1 for a nibble above 9.
inline constexpr std::uint8_t toBcd(int v) {
    return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}
inline constexpr int fromBcd(std::uint8_t b) {
    return ((b >> 4) > 9 || (b & 0x0F) > 9) ? -1 : (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace qm764::protocol

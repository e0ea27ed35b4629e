// The logger memory as a dump reads it (a collection file and the temporary image file hold the same
// bytes), and its split into data sets.
//
// Offset 0 is address 0 of the logger memory, so the addresses the image states are image offsets.
// Numbers are big-endian. A 256-byte header page comes first; the first data set begins at 256 and
// each further one at the byte after the previous set's end marker.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <span>

#include "meter/DataSetStore.h"

namespace qm764::meter {

// Header page. Bytes 0 to 31 are the reply to cmdDumpStart (0x04 ... 0x05).
struct TImageHeader {
    static constexpr int kSetCount = 9;     // 2 bytes
    static constexpr int kEndAddress = 11;  // 3 bytes: offset of the last used byte
    static constexpr int kSize = 256;
};

// One data set, offsets from its first byte:
// 0xA5 0x5A, -, BCD year - 2000, month, day, hour, minute, second, -, interval (s), count (3 bytes),
// mode, -, count samples, 0x5A 0xA5.
struct TDataSetRecord {
    static constexpr int kYear = 3;  // the five BCD fields after it follow in order
    static constexpr int kInterval = 10;
    static constexpr int kCount = 11;
    static constexpr int kMode = 14;
    static constexpr int kSamples = 16;
    static constexpr int kOverhead = 18;  // bytes around the samples
};

// A sample's first byte holds bits 11 to 8 of the level in tenths of a dB in its low nibble (its high
// nibble means nothing), its second byte bits 7 to 0.
inline constexpr int kBytesPerSample = 2;
inline constexpr int kMaxDataSets = 4000;

// Results of the parse.
inline constexpr int prOk = 0;
inline constexpr int prNoDataSets = 31;   // the header states no set; the store is kept
inline constexpr int prTooManySets = 32;  // more than MaxDataSets; the store is kept
inline constexpr int prBadMarker = 33;    // a set's markers are not where they belong
inline constexpr int prBeyondEnd = 34;    // a set ends beyond the image's end address
inline constexpr int prSetError = 35;     // a set's start could not be stored

// Splits the image into data sets and replaces the store with them, unless the header states none
// or too many. ImageEndAddress (the last used byte, as the header gave it to whoever filled the
// image) bounds every scan. No byte beyond the image is read, whatever its counts and ImageEndAddress
// say: such a byte reads as erased memory (0xFF), and a set keeps only the samples the image holds.
// `now` stands in for start-time fields that do not decode.
int ParseMemoryImage(std::span<const std::uint8_t> MemoryImage, std::int32_t ImageEndAddress,
                     const QDateTime& now, DataSetStore& store);

}  // namespace qm764::meter

// The simulated meter's logger memory: a 256-byte header page followed by data sets bracketed by
// 0xA5 0x5A ... 0x5A 0xA5, all numbers big-endian, samples as 12-bit tenths of a dB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm764::simmeter {

struct LoggedSet {
    std::array<std::uint8_t, 6> start{};  // BCD: year - 2000, month, day, hour, minute, second
    std::uint8_t interval = 2;            // seconds
    std::uint8_t mode = 0;                // bit 0 FAST, bit 1 dBA, bits 2-3 range code
    std::vector<std::uint16_t> samples;   // tenths of a dB
};

class LoggerMemory {
public:
    static constexpr int kHeaderSize = 256;
    static constexpr int kSetOverhead = 18;       // markers and set header around the samples
    static constexpr int kImageSize = 131072;     // what a dump can read
    static constexpr int kCapacity = kImageSize;  // bytes the meter fills before it reports FULL
    static constexpr std::uint8_t kErased = 0xFF;

    int setCount() const { return static_cast<int>(sets_.size()); }
    // Offset of the last used byte: 255 while no set is stored.
    int endAddress() const { return used_ - 1; }
    bool full() const { return full_; }
    bool recording() const { return open_.has_value(); }
    const std::vector<LoggedSet>& sets() const { return sets_; }

    // Appends a finished set; false when it does not fit. FULL once not even one more sample fits.
    bool store(const LoggedSet& set);
    // Opens a set for recording; false (and FULL) when not even one sample fits.
    bool beginSet(const LoggedSet& header);
    // Adds one sample to the open set; when it does not fit the set is closed and FULL set.
    bool addSample(std::uint16_t tenths);
    void endSet();
    void erase();

    // The memory as a dump reads it: ImageSize bytes, unused bytes erased.
    std::vector<std::uint8_t> image() const;

private:
    std::vector<LoggedSet> sets_;
    std::optional<LoggedSet> open_;
    int used_ = kHeaderSize;
    bool full_ = false;
};

}  // namespace qm764::simmeter

/*
 * Keeps the simulated logger's finished sets and the one being recorded, and counts used bytes
 * from the header page on, so it can refuse what would overflow kCapacity and raise FULL. A set is
 * added to used_ only when it is stored or closed, so the checks count the open set's samples on
 * top of used_. image() lays the stored sets out as a dump reads them, after a header page that
 * carries the set count and the end address.
 */
#include "platform/simmeter/LoggerMemory.h"

#include <algorithm>

namespace qm764::simmeter {

namespace {

// Each set costs 18 bytes of markers and header plus two bytes per sample: 100 samples take 218
// bytes, exactly what image() writes for such a set.
int bytesOf(std::size_t samples) {
    return LoggerMemory::kSetOverhead + 2 * static_cast<int>(samples);
}

}  // namespace

bool LoggerMemory::store(const LoggedSet& set) {
    if (used_ + bytesOf(set.samples.size()) > kCapacity) return false;
    sets_.push_back(set);
    used_ += bytesOf(set.samples.size());
    // FULL is raised as soon as a one-sample set (20 bytes) would no longer fit, even though this
    // store succeeded.
    if (used_ + bytesOf(1) > kCapacity) full_ = true;
    return true;
}

bool LoggerMemory::beginSet(const LoggedSet& header) {
    // An open set is closed and kept before the new one starts, so a set is never lost by opening
    // another.
    if (open_) endSet();
    if (used_ + bytesOf(1) > kCapacity) {
        full_ = true;
        return false;
    }
    open_ = header;
    open_->samples.clear();
    return true;
}

bool LoggerMemory::addSample(std::uint16_t tenths) {
    if (!open_) return false;
    if (used_ + bytesOf(open_->samples.size() + 1) > kCapacity) {
        full_ = true;
        endSet();
        return false;
    }
    // Clamped to 12 bits because image() keeps only the low nibble of each sample's high byte.
    open_->samples.push_back(std::min<std::uint16_t>(tenths, 0x0FFF));
    return true;
}

void LoggerMemory::endSet() {
    if (!open_) return;
    // A set without samples is never written: the meter takes its first sample when REC starts.
    if (!open_->samples.empty()) {
        used_ += bytesOf(open_->samples.size());
        sets_.push_back(std::move(*open_));
    }
    open_.reset();
}

void LoggerMemory::erase() {
    sets_.clear();
    open_.reset();
    // Only the header page stays in use, so endAddress() is back to 255.
    used_ = kHeaderSize;
    full_ = false;
}

std::vector<std::uint8_t> LoggerMemory::image() const {
    std::vector<std::uint8_t> image(kImageSize, kErased);
    std::fill_n(image.begin(), kHeaderSize, 0x00);
    const int count = setCount();
    const int end = endAddress();
    // Bytes 0 and 31 bracket the header like the dump header; bytes 9-10 hold the set count and
    // bytes 11-13 the end address, big-endian.
    image[0] = 0x04;
    image[9] = static_cast<std::uint8_t>(count >> 8);
    image[10] = static_cast<std::uint8_t>(count);
    image[11] = static_cast<std::uint8_t>(end >> 16);
    image[12] = static_cast<std::uint8_t>(end >> 8);
    image[13] = static_cast<std::uint8_t>(end);
    image[31] = 0x05;

    std::size_t at = kHeaderSize;
    for (const auto& set : sets_) {
        const auto n = set.samples.size();
        image[at + 0] = 0xA5;
        image[at + 1] = 0x5A;
        image[at + 2] = 0x00;
        std::copy(set.start.begin(), set.start.end(), image.begin() + static_cast<long>(at) + 3);
        image[at + 9] = 0x00;
        image[at + 10] = set.interval;
        image[at + 11] = static_cast<std::uint8_t>(n >> 16);
        image[at + 12] = static_cast<std::uint8_t>(n >> 8);
        image[at + 13] = static_cast<std::uint8_t>(n);
        image[at + 14] = set.mode;
        image[at + 15] = 0x00;
        std::size_t p = at + 16;
        for (auto s : set.samples) {
            image[p++] = static_cast<std::uint8_t>((s >> 8) & 0x0F);
            image[p++] = static_cast<std::uint8_t>(s);
        }
        // Closing markers; the next set starts right after them, with no gap.
        image[p++] = 0x5A;
        image[p++] = 0xA5;
        at = p;
    }
    return image;
}

}  // namespace qm764::simmeter

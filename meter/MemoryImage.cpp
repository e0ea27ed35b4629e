#include "meter/MemoryImage.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/win/DateTimeValue.h"

namespace qm764::meter {

namespace {

constexpr std::uint8_t kMarkerA5 = 0xA5;
constexpr std::uint8_t kMarker5A = 0x5A;
// What the logger memory holds where nothing was written.
constexpr std::uint8_t kErased = 0xFF;
constexpr int kPageSize = 256;
// Offsets are kept as 32-bit numbers, so bytes past the first GiB count as not held; a logger memory is
// 128 KiB, and only a damaged file can be longer.
constexpr std::int64_t kMostBytesHeld = std::int64_t{1} << 30;
// An interval beyond a minute is none the meter records at; it is read as 2 s.
constexpr int kLongestInterval = 60;
constexpr int kDefaultInterval = 2;
// Samples outside 20.0 to 140.0 dB are no measurement: they are stored as 0.0 and still counted.
constexpr int kLowestTenths = 200;
constexpr int kHighestTenths = 1400;

class Image {
public:
    Image(std::span<const std::uint8_t> bytes, std::int32_t endAddress)
        : bytes_(bytes),
          held_(std::min(static_cast<std::int64_t>(bytes.size()), kMostBytesHeld)),
          end_(endAddress) {}

    std::int64_t held() const { return held_; }
    std::int64_t end() const { return end_; }

    // A byte the image does not hold reads as erased memory.
    std::uint8_t at(std::int64_t p) const {
        return p >= 0 && p < held_ ? bytes_[static_cast<std::size_t>(p)] : kErased;
    }
    std::int64_t number(std::int64_t p, int size) const {
        std::int64_t n = 0;
        for (int i = 0; i < size; ++i) n = n << 8 | at(p + i);
        return n;
    }
    const std::uint8_t* bytesFrom(std::int64_t p) const { return bytes_.data() + p; }
    // The last place an end marker's 0x5A may lie: at the end address, and where both bytes are held.
    std::int64_t lastMarker() const { return std::min(end_, held_ - 2); }
    bool endMarkerAt(std::int64_t e) const { return at(e - 1) == kMarker5A && at(e) == kMarkerA5; }
    bool startMarkerAt(std::int64_t s) const { return at(s) == kMarkerA5 && at(s + 1) == kMarker5A; }

private:
    std::span<const std::uint8_t> bytes_;
    std::int64_t held_;
    std::int64_t end_;
};

// The first end marker at from, from + 2, ... up to last; -1 when there is none. This loop is most of a
// damaged image's parse. Kept out of line on a 64-byte boundary, it lies where its code does: inlined,
// the build's layout decided whether it crossed a fetch line, and with that whether it ran at half speed.
[[gnu::noinline, gnu::aligned(64)]] std::int64_t scanForEndMarker(const std::uint8_t* bytes,
                                                                  std::int64_t from, std::int64_t last) {
    for (std::int64_t p = from; p <= last; p += kBytesPerSample)
        if (bytes[p] == kMarker5A && bytes[p + 1] == kMarkerA5) return p;
    return -1;
}

// The end-marker search of each set: the first marker on a sample boundary of the set, that is at an
// even distance from its start, whose 0x5A lies at or before the end address. Erased bytes never form
// one, so the search stops where the held bytes do.
//
// The sets come in order, each after the one before, so every search starts beyond the last one of
// its parity. What that one found answers every later search that starts at or before it; only a
// search that starts beyond it looks on, from its own start. Each byte is then looked at once per
// parity, however many sets a damaged image states.
class EndMarkerSearch {
public:
    explicit EndMarkerSearch(const Image& image) : image_(image), last_(image.lastMarker()) {}

    std::optional<std::int64_t> find(std::int64_t s) {
        const std::int64_t from = s + TDataSetRecord::kSamples;
        Found& known = found_[from & 1];
        if (known.searched && known.from <= from && (!known.at || *known.at >= from)) return known.at;
        known = {true, from, scan(from)};
        return known.at;
    }

private:
    struct Found {
        bool searched = false;
        std::int64_t from = 0;                // where the search began
        std::optional<std::int64_t> at = {};  // the first marker from there on
    };

    std::optional<std::int64_t> scan(std::int64_t from) const {
        const std::int64_t at = scanForEndMarker(image_.bytesFrom(0), from, last_);
        return at >= 0 ? std::optional(at) : std::nullopt;
    }

    const Image& image_;
    std::int64_t last_;
    std::array<Found, 2> found_;
};

struct SetPlace {
    std::int64_t count;
    std::int64_t end;  // offset of the closing 0xA5 (or where it was due)
};

SetPlace placeFromMarker(std::int64_t s, std::int64_t p) {
    return {(p - s - TDataSetRecord::kSamples) / kBytesPerSample, p + 1};
}

SetPlace placeOf(const Image& image, EndMarkerSearch& markers, std::int64_t s) {
    // A count field that begins on the last byte of a page is not relied on: the end marker tells the
    // count. Without one the set has no samples.
    if ((s + TDataSetRecord::kCount) % kPageSize == kPageSize - 1) {
        if (const auto p = markers.find(s)) return placeFromMarker(s, *p);
        return {0, s + TDataSetRecord::kSamples};
    }
    SetPlace place;
    place.count = image.number(s + TDataSetRecord::kCount, 3);
    place.end = s + TDataSetRecord::kOverhead - 1 + kBytesPerSample * place.count;
    if (place.end > image.end() || !image.endMarkerAt(place.end)) {
        if (const auto p = markers.find(s)) return placeFromMarker(s, *p);
    }
    // Without a marker the stated count stands, but only as far as the image holds samples.
    const std::int64_t heldSamples =
        std::max<std::int64_t>(0, (image.held() - s - TDataSetRecord::kSamples) / kBytesPerSample);
    if (place.count > heldSamples) {
        place.count = heldSamples;
        place.end = s + TDataSetRecord::kOverhead - 1 + kBytesPerSample * place.count;
    }
    return place;
}

std::optional<int> fromBcd(std::uint8_t byte) {
    const int high = byte >> 4, low = byte & 0x0F;
    if (high > 9 || low > 9) return std::nullopt;
    return high * 10 + low;
}

// Now, taken apart once for all sets.
struct Now {
    explicit Now(const QDateTime& now)
        : fields{now.date().year(), now.date().month(),  now.date().day(),
                 now.time().hour(), now.time().minute(), now.time().second()},
          value(win::encodeDateTime(now.date(), now.time())) {}
    std::array<int, 6> fields;  // year, month, day, hour, minute, second
    double value;
};

// A field that does not decode takes its part of now; a date or time that does not exist makes the
// start now as a whole.
double startOf(const Image& image, std::int64_t s, const Now& now) {
    std::array<int, 6> f;
    for (int i = 0; i < 6; ++i) {
        const auto decoded = fromBcd(image.at(s + TDataSetRecord::kYear + i));
        f[i] = decoded ? *decoded + (i == 0 ? 2000 : 0) : now.fields[i];
    }
    if (!QDate::isValid(f[0], f[1], f[2]) || !QTime::isValid(f[3], f[4], f[5])) return now.value;
    return win::encodeDateTime(QDate(f[0], f[1], f[2]), QTime(f[3], f[4], f[5]));
}

// The samples of one set with their times and statistics.
void storeSamples(const Image& image, std::size_t set, DataSetStore& store) {
    const std::int64_t first = store.DataSetStartOffsets[set] + TDataSetRecord::kSamples;
    const std::int32_t count = store.DataSetCounts[set];
    const double start = store.DataSetStarts[set];
    const double step = store.DataSetIntervals[set] / win::kSecondsPerDay;
    float highest = -99999.0f, lowest = 99999.0f;
    std::int32_t highestAt = 0, lowestAt = 0;
    double sum = 0.0;
    // The image holds every sample of a set: a count that says more has been cut back to it.
    const std::uint8_t* sample = count > 0 ? image.bytesFrom(first) : nullptr;
    for (std::int32_t k = 0; k < count; ++k, sample += kBytesPerSample) {
        const int tenths = (sample[0] & 0x0F) << 8 | sample[1];
        const float level =
            tenths < kLowestTenths || tenths > kHighestTenths ? 0.0f : static_cast<float>(tenths * 0.1);
        store.SampleLevels.push_back(level);
        store.SampleTimes.push_back(start + k * step);
        sum += level;
        // Strictly above or below: the first of equal samples is the one kept.
        if (level > highest) highest = level, highestAt = k;
        if (level < lowest) lowest = level, lowestAt = k;
    }
    store.DataSetMaxIndexes.push_back(highestAt);
    store.DataSetMinIndexes.push_back(lowestAt);
    store.DataSetMeans.push_back(count != 0 ? sum / count : 0.0);
}

}  // namespace

int ParseMemoryImage(std::span<const std::uint8_t> MemoryImage, std::int32_t ImageEndAddress,
                     const QDateTime& now, DataSetStore& store) {
    const Image image(MemoryImage, ImageEndAddress);
    const auto sets = static_cast<int>(image.number(TImageHeader::kSetCount, 2));
    if (sets == 0) return prNoDataSets;
    if (sets > kMaxDataSets) return prTooManySets;

    // The walk fills the per-set sequences aside; the store is not touched before all room is made.
    DataSetStore walked;
    const auto n = static_cast<std::size_t>(sets);
    walked.DataSetStarts.reserve(n);
    walked.DataSetIntervals.reserve(n);
    walked.DataSetCounts.reserve(n);
    walked.DataSetModes.reserve(n);
    walked.DataSetStartOffsets.reserve(n);
    walked.DataSetEndOffsets.reserve(n);

    // A set's remark replaces the one before, so the last set with a remark gives the result.
    const Now wallClock(now);
    int result = prOk;
    std::int64_t s = TImageHeader::kSize;
    std::size_t samples = 0;
    EndMarkerSearch markers(image);
    for (int i = 0; i < sets; ++i) {
        const SetPlace place = placeOf(image, markers, s);
        if (!image.startMarkerAt(s) || !image.endMarkerAt(place.end)) result = prBadMarker;
        if (place.end > image.end()) result = prBeyondEnd;

        walked.DataSetCounts.push_back(static_cast<std::int32_t>(place.count));
        walked.DataSetStartOffsets.push_back(static_cast<std::int32_t>(s));
        walked.DataSetEndOffsets.push_back(static_cast<std::int32_t>(place.end));
        walked.DataSetModes.push_back(image.at(s + TDataSetRecord::kMode));
        // Room for every start was made above, so storing one cannot fail.
        walked.DataSetStarts.push_back(startOf(image, s, wallClock));
        const int interval = image.at(s + TDataSetRecord::kInterval);
        walked.DataSetIntervals.push_back(interval > kLongestInterval ? kDefaultInterval : interval);
        samples += static_cast<std::size_t>(place.count);
        s = place.end + 1;
    }

    // Once there is room for everything nothing below can fail: the store is kept whole or replaced
    // whole, and its buffers serve the next image too.
    store.SampleLevels.reserve(samples);
    store.SampleTimes.reserve(samples);
    store.DataSetMaxIndexes.reserve(n);
    store.DataSetMinIndexes.reserve(n);
    store.DataSetMeans.reserve(n);
    store.DataSetStarts.swap(walked.DataSetStarts);
    store.DataSetIntervals.swap(walked.DataSetIntervals);
    store.DataSetCounts.swap(walked.DataSetCounts);
    store.DataSetModes.swap(walked.DataSetModes);
    store.DataSetStartOffsets.swap(walked.DataSetStartOffsets);
    store.DataSetEndOffsets.swap(walked.DataSetEndOffsets);
    store.SampleLevels.clear();
    store.SampleTimes.clear();
    store.DataSetMaxIndexes.clear();
    store.DataSetMinIndexes.clear();
    store.DataSetMeans.clear();
    for (std::size_t i = 0; i < n; ++i) storeSamples(image, i, store);
    return result;
}

}  // namespace qm764::meter

#include "meter/MemoryImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qm764::meter {
namespace {

// Written independently of the code under test: days since 30 December 1899 plus the time of day.
double dayCount(const QDateTime& t) {
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

const QDateTime Now(QDate(2025, 7, 14), QTime(9, 41, 27, 250));
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

using Bytes = std::vector<std::uint8_t>;
using Stamp = std::array<std::uint8_t, 6>;  // BCD year - 2000, month, day, hour, minute, second

const Stamp March15{0x24, 0x03, 0x15, 0x10, 0x20, 0x30};
const QDateTime March15Time(QDate(2024, 3, 15), QTime(10, 20, 30));

// Sample words as the meter writes them: tenths of a dB (the high nibble of the first byte is free).
constexpr std::uint16_t dB(double level) {
    return static_cast<std::uint16_t>(level * 10 + 0.5);
}

struct Set {
    std::vector<std::uint16_t> samples = {};
    std::optional<std::uint32_t> count = std::nullopt;  // the stated count; the number of samples when empty
    Stamp start = March15;
    std::uint8_t interval = 1;
    std::uint8_t mode = 0x02;
    bool startMarker = true;
    bool endMarker = true;
};

// A memory image built set by set after the header page.
class ImageBuilder {
public:
    ImageBuilder() : bytes_(TImageHeader::kSize, 0x00) {}

    // Offset of the set's first byte.
    std::size_t add(const Set& set) {
        const std::size_t s = bytes_.size();
        const std::uint32_t count = set.count.value_or(static_cast<std::uint32_t>(set.samples.size()));
        put(set.startMarker ? 0xA5 : 0x00), put(set.startMarker ? 0x5A : 0x00), put(0x00);
        for (auto b : set.start) put(b);
        put(0x00), put(set.interval);
        put(count >> 16), put(count >> 8), put(count);
        put(set.mode), put(0x00);
        for (auto w : set.samples) put(w >> 8), put(w);
        put(set.endMarker ? 0x5A : 0x00), put(set.endMarker ? 0xA5 : 0x00);
        ++sets_;
        return s;
    }
    // The image goes on at the offset: cut back there, or filled with erased memory up to it.
    void resize(std::size_t offset) { bytes_.resize(offset, 0xFF); }
    int lastByte() const { return static_cast<int>(bytes_.size()) - 1; }

    // The header states the sets added unless told another count.
    Bytes image(std::optional<int> statedSets = {}) const {
        Bytes b = bytes_;
        const int n = statedSets.value_or(sets_);
        b[0] = 0x04, b[31] = 0x05;
        b[9] = static_cast<std::uint8_t>(n >> 8), b[10] = static_cast<std::uint8_t>(n);
        const int end = lastByte();
        b[11] = static_cast<std::uint8_t>(end >> 16), b[12] = static_cast<std::uint8_t>(end >> 8);
        b[13] = static_cast<std::uint8_t>(end);
        return b;
    }

private:
    void put(unsigned byte) { bytes_.push_back(static_cast<std::uint8_t>(byte)); }
    Bytes bytes_;
    int sets_ = 0;
};

struct Parsed {
    int result;
    DataSetStore store;
};

Parsed parse(const Bytes& image, int end) {
    Parsed p;
    p.result = ParseMemoryImage(image, end, Now, p.store);
    return p;
}

Parsed parse(const ImageBuilder& b) {
    return parse(b.image(), b.lastByte());
}

// Every per-set sequence has one element per set, and the samples add up to the counts.
void expectConsistent(const DataSetStore& s) {
    const std::size_t n = s.DataSetStarts.size();
    for (std::size_t size : {s.DataSetIntervals.size(), s.DataSetCounts.size(), s.DataSetModes.size(),
                             s.DataSetStartOffsets.size(), s.DataSetEndOffsets.size(),
                             s.DataSetMaxIndexes.size(), s.DataSetMinIndexes.size(), s.DataSetMeans.size()})
        EXPECT_EQ(size, n);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t start = s.DataSetStartOffsets[i], end = s.DataSetEndOffsets[i],
                           count = s.DataSetCounts[i];
        total += static_cast<std::size_t>(count);
        // The end lies behind the samples, except for a set counted by a marker that was not found.
        if (!(count == 0 && end == start + 16)) {
            EXPECT_EQ(end, start + 17 + 2 * count) << "set " << i;
        }
    }
    EXPECT_EQ(s.SampleLevels.size(), total);
    EXPECT_EQ(s.SampleTimes.size(), total);
}

// A store that a refused image must leave as it was.
DataSetStore earlierStore() {
    ImageBuilder b;
    b.add({.samples = {dB(55), dB(66)}});
    return parse(b).store;
}

struct HeaderCase {
    const char* name;
    int statedSets;
    int result;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderCount : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCount, RefusesWithoutTouchingTheStore) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(70)}});
    DataSetStore store = earlierStore();
    const DataSetStore before = store;
    EXPECT_EQ(ParseMemoryImage(b.image(c.statedSets), b.lastByte(), Now, store), c.result);
    EXPECT_EQ(store, before);
}

INSTANTIATE_TEST_SUITE_P(Refused, HeaderCount,
                         ::testing::Values(HeaderCase{"none", 0, prNoDataSets},
                                           HeaderCase{"one too many", 4001, prTooManySets},
                                           HeaderCase{"all bits", 0xFFFF, prTooManySets}));

TEST(HeaderCount, FourThousandSetsAreParsed) {
    ImageBuilder b;
    std::vector<std::size_t> starts;
    for (int i = 0; i < kMaxDataSets; ++i) {
        // Set 25 begins at 756, so its count field starts on a page's last byte (767): a wrong count
        // there is never read.
        const bool onPageEdge = i == 25;
        starts.push_back(
            b.add({.samples = {static_cast<std::uint16_t>(300 + i % 500)},
                   .count = onPageEdge ? std::optional<std::uint32_t>(0xABCDEF) : std::nullopt}));
    }
    ASSERT_EQ(starts[25], 756u);
    const Parsed p = parse(b);
    EXPECT_EQ(p.result, prOk);
    ASSERT_EQ(p.store.setCount(), kMaxDataSets);
    expectConsistent(p.store);
    EXPECT_EQ(p.store.DataSetCounts[25], 1);
    EXPECT_EQ(p.store.DataSetStartOffsets[26], 776);
    EXPECT_EQ(p.store.DataSetEndOffsets.back(), b.lastByte());
    EXPECT_FLOAT_EQ(p.store.SampleLevels[3999], (300 + 3999 % 500) * 0.1f);
}

// A set at 500 has its count field begin on 511, the last byte of a page.
struct PageEdgeCase {
    const char* name;
    bool endMarker;
    int count, end, result;
};

void PrintTo(const PageEdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class PageEdge : public ::testing::TestWithParam<PageEdgeCase> {};

TEST_P(PageEdge, CountComesFromTheEndMarker) {
    const auto& c = GetParam();
    ImageBuilder b;
    // 256 + 18 + 2 * 113 = 500.
    b.add({.samples = std::vector<std::uint16_t>(113, dB(45))});
    ASSERT_EQ(b.add({.samples = {dB(60), dB(61), dB(62)}, .count = 0x000001, .endMarker = c.endMarker}),
              500u);
    b.resize(c.end + 1);
    b.add({.samples = {dB(80), dB(81)}, .interval = 7});

    const Parsed p = parse(b);
    EXPECT_EQ(p.result, c.result);
    ASSERT_EQ(p.store.setCount(), 3);
    expectConsistent(p.store);
    EXPECT_EQ(p.store.DataSetCounts[1], c.count);
    EXPECT_EQ(p.store.DataSetStartOffsets[1], 500);
    EXPECT_EQ(p.store.DataSetEndOffsets[1], c.end);
    // The set after it is looked for right behind its end and read in full.
    EXPECT_EQ(p.store.DataSetStartOffsets[2], c.end + 1);
    EXPECT_EQ(p.store.DataSetCounts[2], 2);
    EXPECT_EQ(p.store.DataSetIntervals[2], 7);
    EXPECT_FLOAT_EQ(p.store.SampleLevels.back(), 81.0f);
}

INSTANTIATE_TEST_SUITE_P(
    At500, PageEdge,
    ::testing::Values(PageEdgeCase{"marker found", true, 3, 500 + 17 + 6, prOk},
                      // Nothing to count by: no samples, and the next set is looked for at 517.
                      PageEdgeCase{"no marker", false, 0, 516, prBadMarker}));

// One set of five samples (stated count and end marker varied) after a set of two, and an end
// address counted from the image's last byte.
struct CountCase {
    const char* name;
    std::optional<std::uint32_t> stated;
    bool endMarker;
    int endShift;  // the end address relative to the image's last byte
    int count, result;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class StatedCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(StatedCount, AndTheEndMarker) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(50), dB(51)}});
    const std::size_t s = b.add(
        {.samples = {dB(60), dB(61), dB(62), dB(63), dB(64)}, .count = c.stated, .endMarker = c.endMarker});
    // Erased memory behind the last set, as a dump reads it.
    b.resize(b.lastByte() + 1 + 64);
    const int end = static_cast<int>(s) + 17 + 10 + c.endShift;

    const Parsed p = parse(b.image(), end);
    EXPECT_EQ(p.result, c.result);
    ASSERT_EQ(p.store.setCount(), 2);
    expectConsistent(p.store);
    EXPECT_EQ(p.store.DataSetCounts[1], c.count);
    EXPECT_EQ(p.store.DataSetEndOffsets[1], static_cast<int>(s) + 17 + 2 * c.count);
    // Samples are read from the set's own bytes, as many as its count, whatever follows them.
    for (int k = 0; k < c.count; ++k) {
        const float want = k < 5 ? 60.0f + k : 0.0f;  // past the five: the erased 0xFF 0xFF, 409.5 dB
        EXPECT_FLOAT_EQ(p.store.SampleLevels[2 + k], want) << "sample " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatedCount,
    ::testing::Values(
        CountCase{"count and marker in place", std::nullopt, true, 0, 5, prOk},
        CountCase{"stated too few, marker further on", 3, true, 0, 5, prOk},
        CountCase{"stated too many, marker earlier", 9, true, 0, 5, prOk},
        CountCase{"marker missing: stated count kept", 5, false, 0, 5, prBadMarker},
        CountCase{"marker missing, stated too many: kept", 8, false, 64, 8, prBadMarker},
        CountCase{"marker missing and beyond the end", 5, false, -1, 5, prBeyondEnd},
        // Found by the search with its 0xA5 one past the end address.
        CountCase{"marker's 0x5A at the end address", std::nullopt, true, -1, 5, prBeyondEnd},
        CountCase{"stated too few, marker's 0x5A at the end address", 3, true, -1, 5, prBeyondEnd},
        CountCase{"end address past the image: stated count kept", 20, false, 200, 20, prBadMarker}));

TEST(StatedCount, InPlaceMeansNoSearchThroughTheSamples) {
    // A sample of 0x5A 0xA5 looks like an end marker. With the stated count confirmed by the marker it is
    // a sample (272.5 dB, so invalid); with a wrong count the search takes it for the end.
    const std::vector<std::uint16_t> samples = {dB(60), 0x5AA5, dB(62)};
    ImageBuilder good;
    good.add({.samples = samples});
    const Parsed kept = parse(good);
    EXPECT_EQ(kept.result, prOk);
    EXPECT_EQ(kept.store.DataSetCounts[0], 3);
    EXPECT_EQ(kept.store.SampleLevels, (std::vector<float>{60.0f, 0.0f, 62.0f}));

    ImageBuilder wrong;
    wrong.add({.samples = samples, .count = 7});
    const Parsed cut = parse(wrong);
    EXPECT_EQ(cut.result, prOk);
    EXPECT_EQ(cut.store.DataSetCounts[0], 1);
    EXPECT_EQ(cut.store.DataSetEndOffsets[0], 256 + 16 + 2 + 1);
}

TEST(StatedCount, MissingMarkerTakesALaterSetsMarkerOnTheSampleGrid) {
    ImageBuilder b;
    const std::size_t s = b.add({.samples = {dB(60), dB(61)}, .endMarker = false});
    b.add({.samples = {dB(70)}});
    const Parsed p = parse(b);
    // The second set's end marker lies an even distance on: the first set swallows the second, which
    // is then looked for behind the image and ends beyond the end address.
    EXPECT_EQ(p.result, prBeyondEnd);
    ASSERT_EQ(p.store.setCount(), 2);
    EXPECT_EQ(p.store.DataSetCounts[0], (b.lastByte() - 1 - static_cast<int>(s) - 16) / 2);
    EXPECT_EQ(p.store.DataSetEndOffsets[0], b.lastByte());
    EXPECT_EQ(p.store.DataSetStartOffsets[1], b.lastByte() + 1);
    EXPECT_EQ(p.store.DataSetCounts[1], 0);
    expectConsistent(p.store);
}

struct LevelCase {
    std::uint8_t high, low;
    float level;
};

class SampleLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SampleLevel, TwelveBitsWithinTheMeasurableRange) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {static_cast<std::uint16_t>(c.high << 8 | c.low)}});
    const Parsed p = parse(b);
    EXPECT_EQ(p.result, prOk);
    ASSERT_EQ(p.store.SampleLevels.size(), 1u);
    EXPECT_FLOAT_EQ(p.store.SampleLevels[0], c.level) << std::hex << int(c.high) << ' ' << int(c.low);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SampleLevel,
                         ::testing::Values(LevelCase{0x00, 0xC8, 20.0f}, LevelCase{0x00, 0xC7, 0.0f},
                                           LevelCase{0x05, 0x78, 140.0f}, LevelCase{0x05, 0x79, 0.0f},
                                           LevelCase{0xF0, 0xC8, 20.0f},  // high nibble ignored
                                           LevelCase{0x35, 0x78, 140.0f}, LevelCase{0x02, 0x9B, 66.7f},
                                           LevelCase{0x0F, 0xFF, 0.0f}, LevelCase{0x00, 0x00, 0.0f}));

struct StatsCase {
    const char* name;
    std::vector<std::uint16_t> samples;
    double mean;
    int maxIndex, minIndex;
};

void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class SetStatistics : public ::testing::TestWithParam<StatsCase> {};

TEST_P(SetStatistics, InvalidSamplesCountAsZero) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(99), dB(30)}});  // another set first, so indexes are within the set
    b.add({.samples = c.samples});
    const Parsed p = parse(b);
    ASSERT_EQ(p.store.setCount(), 2);
    EXPECT_NEAR(p.store.DataSetMeans[1], c.mean, 1e-5);
    EXPECT_EQ(p.store.DataSetMaxIndexes[1], c.maxIndex);
    EXPECT_EQ(p.store.DataSetMinIndexes[1], c.minIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetStatistics,
    ::testing::Values(StatsCase{"invalid in the middle", {dB(20), dB(19.9), dB(40)}, 20.0, 2, 1},
                      StatsCase{"tie keeps the first", {dB(50), dB(50)}, 50.0, 0, 0},
                      StatsCase{
                          "ties later in the set", {dB(60), dB(70), dB(70), dB(55), dB(55)}, 62.0, 1, 3},
                      StatsCase{"all invalid", {dB(10), dB(150)}, 0.0, 0, 0},
                      StatsCase{"no samples", {}, 0.0, 0, 0}));

struct IntervalCase {
    std::uint8_t byte;
    int interval;
    const char* rate;
};

class Interval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(Interval, AboveAMinuteBecomesTwoSeconds) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(50), dB(51), dB(52)}, .interval = c.byte});
    const Parsed p = parse(b);
    EXPECT_EQ(p.result, prOk);
    EXPECT_EQ(p.store.DataSetIntervals[0], c.interval);
    EXPECT_EQ(dataSetRow(p.store, 0, British)[3], c.rate);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(p.store.SampleTimes[k], dayCount(March15Time) + k * c.interval / 86400.0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Interval,
                         ::testing::Values(IntervalCase{61, 2, "00:02"}, IntervalCase{255, 2, "00:02"},
                                           IntervalCase{60, 60, "01:00"}, IntervalCase{59, 59, "00:59"},
                                           IntervalCase{5, 5, "00:05"},
                                           // Every sample at the start.
                                           IntervalCase{0, 0, "00:00"}));

struct StartCase {
    const char* name;
    Stamp stamp;
    QDateTime start;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartTime : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTime, FallsBackFieldByFieldOrAsAWhole) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(50)}, .start = c.stamp});
    const Parsed p = parse(b);
    EXPECT_EQ(p.result, prOk) << "start fallbacks leave the result alone";
    EXPECT_DOUBLE_EQ(p.store.DataSetStarts[0], dayCount(c.start))
        << win::decodeDateTime(p.store.DataSetStarts[0])->time.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_DOUBLE_EQ(p.store.SampleTimes[0], p.store.DataSetStarts[0]);
}

const QDate NowDate = Now.date();
INSTANTIATE_TEST_SUITE_P(
    Stamps, StartTime,
    ::testing::Values(
        StartCase{"valid", March15, March15Time},
        StartCase{"leap day", {0x24, 0x02, 0x29, 0x23, 0x59, 0x59}, {{2024, 2, 29}, {23, 59, 59}}},
        StartCase{"minute 0x6A takes the current minute",
                  {0x24, 0x03, 0x15, 0x10, 0x6A, 0x30},
                  {{2024, 3, 15}, {10, 41, 30}}},
        StartCase{"year 0xA0 takes the current year",
                  {0xA0, 0x03, 0x15, 0x10, 0x20, 0x30},
                  {{2025, 3, 15}, {10, 20, 30}}},
        StartCase{"every field bad: now without milliseconds",
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                  {NowDate, {9, 41, 27}}},
        StartCase{"a bad field makes a date real",
                  {0x24, 0x02, 0x3F, 0x10, 0x20, 0x30},
                  {{2024, 2, 14}, {10, 20, 30}}},
        StartCase{"month 0x13: now", {0x24, 0x13, 0x15, 0x10, 0x20, 0x30}, Now},
        StartCase{"month 0: now", {0x24, 0x00, 0x15, 0x10, 0x20, 0x30}, Now},
        StartCase{"day 31 of April: now", {0x24, 0x04, 0x31, 0x10, 0x20, 0x30}, Now},
        StartCase{"29 February 2023: now", {0x23, 0x02, 0x29, 0x10, 0x20, 0x30}, Now},
        StartCase{"hour 24: now", {0x24, 0x03, 0x15, 0x24, 0x00, 0x00}, Now},
        StartCase{"second 60: now", {0x24, 0x03, 0x15, 0x10, 0x20, 0x60}, Now},
        // A field falling back does not make up for an impossible day.
        StartCase{"bad field and impossible date: now", {0x24, 0x02, 0x30, 0x10, 0x6A, 0x30}, Now}));

// What is wrong with each set of an image. Only the last set may end beyond the end address; an end
// marker is left out of the last set only, since a later set's marker would stand in for it.
enum class Fault { None, StartMarker, EndMarker, PastEnd, StartMarkerPastEnd };

struct PrecedenceCase {
    const char* name;
    std::vector<Fault> sets;
    int result;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(ResultPrecedence, LastRemarkWins) {
    const auto& c = GetParam();
    ImageBuilder b;
    for (Fault f : c.sets)
        b.add({.samples = {dB(50), dB(51)},
               .startMarker = f != Fault::StartMarker && f != Fault::StartMarkerPastEnd,
               .endMarker = f != Fault::EndMarker});
    const bool pastEnd = c.sets.back() == Fault::PastEnd || c.sets.back() == Fault::StartMarkerPastEnd;
    // Past the end: the end address lies on the last set's 0x5A.
    const Parsed p = parse(b.image(), b.lastByte() - (pastEnd ? 1 : 0));
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.store.setCount(), static_cast<int>(c.sets.size())) << "every set is stored";
}

using enum Fault;
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultPrecedence,
    ::testing::Values(
        PrecedenceCase{"clean", {None, None}, prOk},
        PrecedenceCase{"bad start marker, then clean sets", {StartMarker, None, None}, prBadMarker},
        PrecedenceCase{"clean, then no end marker", {None, None, EndMarker}, prBadMarker},
        PrecedenceCase{"two bad markers", {StartMarker, EndMarker}, prBadMarker},
        PrecedenceCase{"bad marker, then past the end", {StartMarker, None, PastEnd}, prBeyondEnd},
        PrecedenceCase{"both in one set", {None, StartMarkerPastEnd}, prBeyondEnd}));

TEST(TwoParses, TheSecondImageReplacesEverything) {
    ImageBuilder first;
    first.add({.samples = {dB(90), dB(40), dB(41)}, .interval = 10, .mode = 0x0F});
    first.add({.samples = {dB(30), dB(35)}});
    ImageBuilder second;
    second.add({.samples = {dB(60), dB(80), dB(70)}, .start = {0x23, 0x12, 0x31, 0x23, 0x59, 0x00}});

    DataSetStore store;
    ASSERT_EQ(ParseMemoryImage(first.image(), first.lastByte(), Now, store), prOk);
    ASSERT_EQ(ParseMemoryImage(second.image(), second.lastByte(), Now, store), prOk);
    EXPECT_EQ(store, parse(second).store);
    EXPECT_EQ(store.DataSetMaxIndexes, std::vector<std::int32_t>{1});
    EXPECT_EQ(store.DataSetMinIndexes, std::vector<std::int32_t>{0});
    ASSERT_EQ(store.DataSetMeans.size(), 1u);
    EXPECT_NEAR(store.DataSetMeans[0], 70.0, 1e-5);
}

// Images that state more than they hold: a short or damaged collection file. The images are exactly
// as long as their bytes, so a read past them shows under the address sanitizer.
struct ShortCase {
    const char* name;
    Bytes image;
    int end;
    int result;
    std::vector<std::int32_t> counts;
};

void PrintTo(const ShortCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortImage : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortImage, NothingBeyondTheHeldBytesIsRead) {
    const auto& c = GetParam();
    DataSetStore store = earlierStore();
    const DataSetStore before = store;
    const int result = ParseMemoryImage(c.image, c.end, Now, store);
    EXPECT_EQ(result, c.result);
    if (result == prNoDataSets || result == prTooManySets) {
        EXPECT_EQ(store, before);
        return;
    }
    EXPECT_EQ(store.DataSetCounts, c.counts);
    expectConsistent(store);
    // Every stored sample lies inside the image.
    for (int i = 0; i < store.setCount(); ++i) {
        if (store.DataSetCounts[i] > 0) {
            EXPECT_LE(store.DataSetStartOffsets[i] + 16 + 2 * store.DataSetCounts[i], std::ssize(c.image))
                << "set " << i;
        }
    }
}

Bytes cut(Bytes image, std::size_t size) {
    image.resize(size);
    return image;
}

// Two sets (two and ten samples), then erased memory.
ImageBuilder twoSets() {
    ImageBuilder b;
    b.add({.samples = {dB(50), dB(51)}});
    b.add({.samples = std::vector<std::uint16_t>(10, dB(70))});
    return b;
}

// One set whose count field says far more than the image holds, and no end marker.
Bytes hugeCount(std::size_t size) {
    ImageBuilder b;
    b.add({.samples = {dB(50)}, .count = 0xFFFFFF, .endMarker = false});
    b.resize(size);
    return b.image();
}

Bytes headerOnly(int statedSets, std::size_t size) {
    ImageBuilder b;
    return cut(b.image(statedSets), size);
}

const int TwoSetsEnd = twoSets().lastByte();  // 256 + 22 + 38 - 1 = 315

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortImage,
    ::testing::Values(
        // Without the count field the header reads as erased memory: 0xFFFF sets.
        ShortCase{"empty", {}, 0, prTooManySets, {}},
        ShortCase{"header cut before the count", headerOnly(1, 9), 0, prTooManySets, {}},
        ShortCase{"header cut inside the count", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}, 300, prBeyondEnd,
                  std::vector<std::int32_t>(255, 0)},
        ShortCase{"no sets held", headerOnly(3, 256), 1000, prBadMarker, {0, 0, 0}},
        ShortCase{"cut inside the second set's samples",
                  cut(twoSets().image(), 256 + 22 + 16 + 7),
                  TwoSetsEnd,
                  prBadMarker,
                  {2, 3}},
        ShortCase{"cut inside the second set's count",
                  cut(twoSets().image(), 256 + 22 + 12),
                  TwoSetsEnd,
                  prBadMarker,
                  {2, 0}},
        ShortCase{"cut before the last end marker's 0xA5",
                  cut(twoSets().image(), TwoSetsEnd),
                  TwoSetsEnd,
                  prBadMarker,
                  {2, 10}},
        ShortCase{"one more set stated than held", twoSets().image(3), TwoSetsEnd, prBeyondEnd, {2, 10, 0}},
        ShortCase{"end address past the image", twoSets().image(), 200000, prOk, {2, 10}},
        ShortCase{"huge count, end address past the image",
                  hugeCount(1024),
                  200000,
                  prBadMarker,
                  {(1024 - 256 - 16) / 2}},
        ShortCase{
            "huge count in a full image", hugeCount(131072), 131071, prBeyondEnd, {(131072 - 256 - 16) / 2}},
        ShortCase{"negative end address", twoSets().image(), -5, prBeyondEnd, {2, 10}}));

TEST(ShortImage, ManyStatedSetsOfAFullImageStayWithinIt) {
    // 4000 sets stated, the first of them claiming the whole counter: every later set lies beyond the image.
    Bytes image = hugeCount(131072);
    image[9] = 4000 >> 8, image[10] = 4000 & 0xFF;
    DataSetStore store;
    EXPECT_EQ(ParseMemoryImage(image, 0xFFFFFF, Now, store), prBadMarker);
    ASSERT_EQ(store.setCount(), 4000);
    EXPECT_EQ(store.SampleLevels.size(), (131072u - 256 - 16) / 2);
    // What an erased set decodes to: FAST, dBA, 30-130, an interval of 2 s and now as its start.
    EXPECT_EQ(store.DataSetModes[1], 0xFF);
    EXPECT_EQ(store.DataSetIntervals[1], 2);
    EXPECT_DOUBLE_EQ(store.DataSetStarts[1], dayCount(QDateTime(Now.date(), QTime(9, 41, 27))));
}

struct RowCase {
    const char* name;
    std::uint8_t mode;
    const QLocale* locale;
    std::array<const char*, 8> texts;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class ListRow : public ::testing::TestWithParam<RowCase> {};

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale American(QLocale::English, QLocale::UnitedStates);

TEST_P(ListRow, TextsOfTheSecondSet) {
    const auto& c = GetParam();
    ImageBuilder b;
    b.add({.samples = {dB(40)}});
    b.add({.samples = {dB(41), dB(42), dB(43)},
           .start = {0x24, 0x03, 0x05, 0x07, 0x08, 0x09},
           .interval = 30,
           .mode = c.mode});
    const Parsed p = parse(b);
    const DataSetRow row = dataSetRow(p.store, 1, *c.locale);
    for (int col = 0; col < 8; ++col) EXPECT_EQ(row[col], c.texts[col]) << "column " << col;
    EXPECT_EQ(dataSetRows(p.store, *c.locale).at(1), row);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ListRow,
    ::testing::Values(RowCase{"SLOW dBC 30-90",
                              0x00,
                              &British,
                              {"2", "05/03/2024", "07:08:09", "00:30", "3", "dBC", "SLOW", "30-90"}},
                      RowCase{"FAST dBA 50-110",
                              0x07,
                              &German,
                              {"2", "05.03.2024", "07:08:09", "00:30", "3", "dBA", "FAST", "50-110"}},
                      RowCase{"FAST dBC 70-130",
                              0x09,
                              &American,
                              {"2", "3/5/2024", "07:08:09", "00:30", "3", "dBC", "FAST", "70-130"}},
                      RowCase{"unused bits ignored",
                              0xFE,
                              &British,
                              {"2", "05/03/2024", "07:08:09", "00:30", "3", "dBA", "SLOW", "30-130"}}));

TEST(ListRow, TimeOfAStartTakenFromNowDropsMilliseconds) {
    // A start of now as a whole carries milliseconds; the TIME cell shows whole seconds.
    ImageBuilder b;
    b.add({.samples = {dB(40)}, .start = {0x24, 0x13, 0x01, 0x00, 0x00, 0x00}});
    const DataSetRow row = dataSetRow(parse(b).store, 0, British);
    EXPECT_EQ(row[1], "14/07/2025");
    EXPECT_EQ(row[2], "09:41:27");
}

struct DayCountCase {
    double value;
    QDate date;
    QTime time;
    bool exact = true;  // the date and time give the value back
};

class DayCount : public ::testing::TestWithParam<DayCountCase> {};

TEST_P(DayCount, BothWays) {
    const auto& c = GetParam();
    const auto decoded = win::decodeDateTime(c.value);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->date, c.date);
    EXPECT_EQ(decoded->time, c.time);
    if (c.exact) {
        EXPECT_DOUBLE_EQ(win::encodeDateTime(c.date, c.time), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, DayCount,
                         ::testing::Values(DayCountCase{0.0, {1899, 12, 30}, {0, 0}},
                                           DayCountCase{45366.5, {2024, 3, 15}, {12, 0}},
                                           DayCountCase{-1.25, {1899, 12, 29}, {6, 0}},
                                           // A time that rounds up to midnight is the next day.
                                           DayCountCase{45366.9999999999, {2024, 3, 16}, {0, 0}, false}));

TEST(DayCount, NoDateForValuesBeyondTheCalendar) {
    EXPECT_FALSE(win::decodeDateTime(std::nan("")));
    EXPECT_FALSE(win::decodeDateTime(1e300));
}

}  // namespace
}  // namespace qm764::meter

// Any image with any end address: the first four bytes of the input are the end address (big-endian,
// signed), the rest is the image. The parse reads only the image's bytes (the sanitizers watch that),
// refuses without touching the store, and otherwise leaves a store whose sequences agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "meter/MemoryImage.h"

namespace {

using namespace qm764::meter;

const QDateTime Now(QDate(2025, 7, 14), QTime(9, 41, 27, 250));

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A store from an earlier image, which a refused image must leave as it is.
DataSetStore earlier() {
    DataSetStore s;
    s.SampleLevels = {55.5f};
    s.SampleTimes = {45000.5};
    s.DataSetStarts = {45000.5};
    s.DataSetIntervals = {2};
    s.DataSetCounts = {1};
    s.DataSetModes = {0x0F};
    s.DataSetStartOffsets = {256};
    s.DataSetEndOffsets = {275};
    s.DataSetMaxIndexes = {0};
    s.DataSetMinIndexes = {0};
    s.DataSetMeans = {55.5};
    return s;
}

void checkStore(const DataSetStore& s, std::size_t held) {
    const std::size_t n = s.DataSetStarts.size();
    check(n >= 1 && n <= static_cast<std::size_t>(kMaxDataSets));
    for (std::size_t size : {s.DataSetIntervals.size(), s.DataSetCounts.size(), s.DataSetModes.size(),
                             s.DataSetStartOffsets.size(), s.DataSetEndOffsets.size(),
                             s.DataSetMaxIndexes.size(), s.DataSetMinIndexes.size(), s.DataSetMeans.size()})
        check(size == n);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t start = s.DataSetStartOffsets[i], end = s.DataSetEndOffsets[i];
        const std::int32_t count = s.DataSetCounts[i];
        check(count >= 0);
        check(end == start + 17 + 2 * std::int64_t{count} || (count == 0 && end == start + 16));
        if (count > 0) check(start + 16 + 2 * std::int64_t{count} <= static_cast<std::int64_t>(held));
        if (i > 0) check(start == s.DataSetEndOffsets[i - 1] + 1);
        check(s.DataSetIntervals[i] >= 0 && s.DataSetIntervals[i] <= 60);
        check(s.DataSetMaxIndexes[i] >= 0 && (s.DataSetMaxIndexes[i] < count || count == 0));
        check(s.DataSetMinIndexes[i] >= 0 && (s.DataSetMinIndexes[i] < count || count == 0));
        check(qm764::win::decodeDateTime(s.DataSetStarts[i]).has_value());
        total += static_cast<std::size_t>(count);
    }
    check(s.SampleLevels.size() == total && s.SampleTimes.size() == total);
    for (float level : s.SampleLevels) check(level == 0.0f || (level >= 20.0f && level <= 140.0f));
    // The rows of the first sets and the last: each set's row is formed alike, and all 4000 would
    // slow the run down for nothing.
    for (std::size_t i = 0; i < n; i = i < 8 ? i + 1 : std::max(i + 1, n - 1))
        check(!dataSetRow(s, static_cast<int>(i), QLocale::c())[1].isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto end = static_cast<std::int32_t>(std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 |
                                               std::uint32_t{data[2]} << 8 | data[3]);
    const std::span<const std::uint8_t> image(data + 4, size - 4);
    static const DataSetStore before = earlier();
    DataSetStore store = before;
    const int result = ParseMemoryImage(image, end, Now, store);
    switch (result) {
        case prNoDataSets:
        case prTooManySets:
            check(store == before);
            break;
        case prOk:
        case prBadMarker:
        case prBeyondEnd:
            checkStore(store, image.size());
            break;
        default:
            check(false);
    }
    return 0;
}

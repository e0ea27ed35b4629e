// The walk of the sets finds each end marker in one pass over the image. Here it is held against the
// plain walk, which searches from every set's samples to the end address: the same sets, counts,
// places and result on every fuzz seed, on random images thick with markers of both parities, and on
// damaged images that state many sets over memory without markers.
#include "meter/MemoryImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "meter/CollectionFile.h"

namespace qm764::meter {
namespace {

using Bytes = std::vector<std::uint8_t>;

const QDateTime Now(QDate(2025, 7, 14), QTime(9, 41, 27, 250));

struct Walk {
    int result = prOk;
    std::vector<std::int32_t> counts, starts, ends;
    bool operator==(const Walk&) const = default;
};

void PrintTo(const Walk& w, std::ostream* os) {
    *os << "result " << w.result << ", " << w.counts.size() << " sets";
    for (std::size_t i = 0; i < std::min<std::size_t>(w.counts.size(), 6); ++i)
        *os << " [" << w.starts[i] << ".." << w.ends[i] << ": " << w.counts[i] << "]";
}

// The plain walk: a search per set that does not find its marker where the count puts it.
Walk plainWalk(const Bytes& image, std::int64_t endAddress) {
    const std::int64_t held = std::min<std::int64_t>(std::int64_t(image.size()), std::int64_t{1} << 30);
    const auto at = [&](std::int64_t p) -> std::uint8_t { return p >= 0 && p < held ? image[p] : 0xFF; };
    const auto endMarkerAt = [&](std::int64_t e) { return at(e - 1) == 0x5A && at(e) == 0xA5; };
    const auto search = [&](std::int64_t s) -> std::optional<std::int64_t> {
        for (std::int64_t p = s + 16; p <= std::min(endAddress, held - 2); p += 2)
            if (image[p] == 0x5A && image[p + 1] == 0xA5) return p;
        return std::nullopt;
    };
    Walk w;
    const int sets = at(9) << 8 | at(10);
    if (sets == 0) w.result = prNoDataSets;
    if (sets > kMaxDataSets) w.result = prTooManySets;
    if (sets == 0 || sets > kMaxDataSets) return w;
    std::int64_t s = 256;
    for (int i = 0; i < sets; ++i) {
        const bool onPageEdge = (s + 11) % 256 == 255;
        const std::int64_t stated = at(s + 11) << 16 | at(s + 12) << 8 | at(s + 13);
        const std::int64_t statedEnd = s + 17 + 2 * stated;
        const bool searched = onPageEdge || statedEnd > endAddress || !endMarkerAt(statedEnd);
        const std::optional<std::int64_t> marker = searched ? search(s) : std::nullopt;
        std::int64_t count = 0, e = 0;
        if (marker) {
            count = (*marker - s - 16) / 2, e = *marker + 1;
        } else if (onPageEdge) {
            count = 0, e = s + 16;
        } else {
            count = std::min(stated, std::max<std::int64_t>(0, (held - s - 16) / 2));
            e = s + 17 + 2 * count;
        }
        if (at(s) != 0xA5 || at(s + 1) != 0x5A || !endMarkerAt(e)) w.result = prBadMarker;
        if (e > endAddress) w.result = prBeyondEnd;
        w.counts.push_back(std::int32_t(count));
        w.starts.push_back(std::int32_t(s));
        w.ends.push_back(std::int32_t(e));
        s = e + 1;
    }
    return w;
}

Walk parsedWalk(const Bytes& image, std::int32_t endAddress) {
    DataSetStore store;
    Walk w;
    w.result = ParseMemoryImage(image, endAddress, Now, store);
    if (w.result == prNoDataSets || w.result == prTooManySets) return w;
    w.counts = store.DataSetCounts;
    w.starts = store.DataSetStartOffsets;
    w.ends = store.DataSetEndOffsets;
    return w;
}

struct Input {
    std::string name;
    Bytes image;
    std::int32_t end;
};

Bytes bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = file.readAll();
    return Bytes(b.begin(), b.end());
}

// The memory-image target's seeds: an end address (4 bytes, big-endian) and the image.
std::vector<Input> memoryImageSeeds() {
    std::vector<Input> inputs;
    const QDir dir(QStringLiteral(QM764_FUZZ "/memoryimage/corpus"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const Bytes b = bytesOf(dir.filePath(name));
        if (b.size() < 4) continue;
        const auto end = std::int32_t(std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
        inputs.push_back({"memoryimage/" + name.toStdString(), Bytes(b.begin() + 4, b.end()), end});
    }
    return inputs;
}

// The collection target's seeds: whole files, the end address from their header.
std::vector<Input> collectionSeeds() {
    std::vector<Input> inputs;
    const QDir dir(QStringLiteral(QM764_FUZZ "/collection/corpus"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const Bytes b = bytesOf(dir.filePath(name));
        inputs.push_back({"collection/" + name.toStdString(), b, imageEndAddress(b)});
    }
    return inputs;
}

// Images whose bytes are mostly marker halves, so that stated counts miss and searches find markers at
// both parities, before, at and beyond the end address.
std::vector<Input> randomImages() {
    std::vector<Input> inputs;
    std::mt19937 random(1764);
    const std::uint8_t alphabet[] = {0x5A, 0xA5, 0x5A, 0xA5, 0x00, 0x00, 0xFF, 0x01, 0x13};
    for (int i = 0; i < 400; ++i) {
        const std::size_t size = 256 + random() % 3000;
        Bytes image(size);
        for (auto& b : image)
            b = random() % 4 == 0 ? std::uint8_t(random()) : alphabet[random() % std::size(alphabet)];
        const int sets = 1 + int(random() % (i % 3 == 0 ? 4000 : 40));
        image[9] = std::uint8_t(sets >> 8), image[10] = std::uint8_t(sets);
        const auto end = std::int32_t(size) - 64 + std::int32_t(random() % 128);
        inputs.push_back({"random " + std::to_string(i), image, end});
    }
    return inputs;
}

// Many sets stated over memory without one marker, or with markers of one parity only.
std::vector<Input> damagedImages() {
    std::vector<Input> inputs;
    const auto stating = [](Bytes image, int sets) {
        image[9] = std::uint8_t(sets >> 8), image[10] = std::uint8_t(sets);
        image[11] = image[12] = image[13] = 0xFF;
        return image;
    };
    const Bytes zeros(64 * 1024 + 256, 0x00);
    inputs.push_back({"zeros", stating(zeros, kMaxDataSets), 0xFFFFFF});
    for (std::size_t parity : {0, 1}) {
        Bytes image = zeros;
        for (std::size_t p = 300 + parity; p + 1 < image.size(); p += 998)
            image[p] = 0x5A, image[p + 1] = 0xA5;
        inputs.push_back(
            {"markers at parity " + std::to_string(parity), stating(image, kMaxDataSets), 0xFFFFFF});
        inputs.push_back({"markers at parity " + std::to_string(parity) + " before a near end",
                          stating(image, kMaxDataSets), 40'000});
    }
    return inputs;
}

TEST(MemoryImageWalk, FindsWhatASearchPerSetFinds) {
    std::vector<Input> inputs = memoryImageSeeds();
    ASSERT_FALSE(inputs.empty()) << "no seeds under " QM764_FUZZ;
    for (auto more : {collectionSeeds(), randomImages(), damagedImages()})
        inputs.insert(inputs.end(), more.begin(), more.end());
    for (const Input& in : inputs)
        EXPECT_EQ(parsedWalk(in.image, in.end), plainWalk(in.image, in.end)) << in.name;
}

}  // namespace
}  // namespace qm764::meter

// What a download or a collection open costs between the last block and the first drawn set: the parse
// of a full logger memory (128 KiB) into the data-set store, and the texts of the data-set list.
#include <benchmark/benchmark.h>

#include <vector>

#include "meter/CollectionFile.h"
#include "meter/MemoryImage.h"
#include "platform/simmeter/LoggerMemory.h"

namespace {

using namespace qm764;

const QDateTime Now(QDate(2025, 7, 14), QTime(9, 41, 27));

struct Image {
    std::vector<std::uint8_t> bytes;
    int end;
};

// A memory filled to the last byte the meter uses, with sets of `samples` samples each.
Image fullMemory(int samples) {
    simmeter::LoggerMemory memory;
    for (int i = 0;; ++i) {
        simmeter::LoggedSet set;
        set.start = {0x24, 0x12, 0x31, 0x23, 0x59, static_cast<std::uint8_t>(i % 10 << 4)};
        set.interval = 2;
        set.mode = 0x0F;
        for (int k = 0; k < samples; ++k)
            set.samples.push_back(static_cast<std::uint16_t>(300 + (i + k) % 900));
        if (memory.setCount() == meter::kMaxDataSets || !memory.store(set)) break;
    }
    // The last set takes what room is left.
    const int room =
        simmeter::LoggerMemory::kCapacity - (memory.endAddress() + 1) - simmeter::LoggerMemory::kSetOverhead;
    if (memory.setCount() < meter::kMaxDataSets && room >= 2) {
        simmeter::LoggedSet last;
        last.samples.assign(static_cast<std::size_t>(room / 2), 650);
        memory.store(last);
    }
    return {memory.image(), memory.endAddress()};
}

// A store that held the previous image keeps its buffers; a fresh one (the first download of a run)
// pays for new memory.
void parse(benchmark::State& state, const Image& image, bool freshStore = false) {
    meter::DataSetStore store;
    for (auto _ : state) {
        if (freshStore) {
            state.PauseTiming();
            store = {};
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(meter::ParseMemoryImage(image.bytes, image.end, Now, store));
        benchmark::ClobberMemory();
    }
    state.counters["sets"] = store.setCount();
    state.counters["samples"] = static_cast<double>(store.SampleLevels.size());
}

// 4000 sets of 7 samples fill the memory exactly.
void BM_ParseSmallSets(benchmark::State& state) {
    parse(state, fullMemory(7), state.range(0) != 0);
}
BENCHMARK(BM_ParseSmallSets)->ArgName("freshStore")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ParseLargeSets(benchmark::State& state) {
    parse(state, fullMemory(16'000), state.range(0) != 0);
}
BENCHMARK(BM_ParseLargeSets)->ArgName("freshStore")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A damaged image: 4000 sets stated over memory without a single marker, so every set searches
// for its end marker up to the end address.
void BM_ParseNoMarkers(benchmark::State& state) {
    Image image{std::vector<std::uint8_t>(simmeter::LoggerMemory::kImageSize, 0x00),
                simmeter::LoggerMemory::kImageSize - 1};
    image.bytes[9] = meter::kMaxDataSets >> 8;
    image.bytes[10] = meter::kMaxDataSets & 0xFF;
    parse(state, image);
}
BENCHMARK(BM_ParseNoMarkers)->Unit(benchmark::kMicrosecond);

// A damaged collection file as big as a collection can be (an end address of three bytes, 257 bytes
// beyond it): erased to zeros, yet its header states 4000 sets and the highest end address.
void BM_ParseDamagedCollection(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(std::size_t(meter::kMaxCollectionBytes), 0x00);
    bytes[9] = meter::kMaxDataSets >> 8;
    bytes[10] = meter::kMaxDataSets & 0xFF;
    bytes[11] = bytes[12] = bytes[13] = 0xFF;
    parse(state, {bytes, meter::imageEndAddress(bytes)});
}
BENCHMARK(BM_ParseDamagedCollection)->Unit(benchmark::kMillisecond);

void BM_ListRows(benchmark::State& state) {
    const Image image = fullMemory(7);
    meter::DataSetStore store;
    meter::ParseMemoryImage(image.bytes, image.end, Now, store);
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    for (auto _ : state) benchmark::DoNotOptimize(meter::dataSetRows(store, locale));
    state.counters["rows"] = store.setCount();
}
BENCHMARK(BM_ListRows)->Unit(benchmark::kMicrosecond);

}  // namespace

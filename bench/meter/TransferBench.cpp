// What a download of a full logger memory (131072 bytes, 4096 command-reply exchanges) costs over the
// sim backend, against the same 4096 exchanges made bare on the link: the difference is what the
// transfer itself adds (the image, the progress report, the frame bookkeeping).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/SimDump.h"
#include "meter/LoggerTransfer.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/SimLink.h"

namespace {

using namespace qm764;

void BM_DownloadFullMemorySim(benchmark::State& state) {
    vdlnk::SimLink link(bench::fullMeter());
    meter::MeterState meterState;
    meter::MeterTransactions transactions(meterState, link);
    meter::LoggerTransfer transfer(transactions);
    std::vector<std::uint8_t> image;
    std::int32_t endAddress = 0;
    int reports = 0;
    const meter::TransferProgress progress{{}, [&](int, int) { return ++reports > 0; }, {}};
    for (auto _ : state) {
        if (transfer.TransferMemory(image, endAddress, progress) != 0 ||
            image.size() != static_cast<std::size_t>(protocol::dump::kMemorySize)) {
            state.SkipWithError("download failed");
            break;
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(state.iterations() * protocol::dump::kMemorySize);
    state.counters["exchanges"] = protocol::dump::kMemorySize / protocol::kReplySize;
}
BENCHMARK(BM_DownloadFullMemorySim)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(bench::BM_BareExchangesSim)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// What a download of a full logger memory (131072 bytes, 4096 command-reply exchanges) costs over the
// sim backend, against the same 4096 exchanges made bare on the link: the difference is what the
// transfer itself adds (the image, the progress report, the frame bookkeeping).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "meter/LoggerTransfer.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/SimLink.h"

namespace {

using namespace qm764;

std::shared_ptr<simmeter::SimulatedMeter> fullMeter() {
    auto meter = std::make_shared<simmeter::SimulatedMeter>();
    meter->fillMemory();
    return meter;
}

void BM_DownloadFullMemorySim(benchmark::State& state) {
    vdlnk::SimLink link(fullMeter());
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

// The link's own cost: the dump's 4096 frames written and their replies read, nothing kept.
void BM_BareExchangesSim(benchmark::State& state) {
    vdlnk::SimLink link(fullMeter());
    protocol::TMeterCommand frame{protocol::STX, protocol::cmdDumpStart, 0, 0, 0, 0, protocol::ETX};
    protocol::TMeterReply reply{};
    for (auto _ : state) {
        link.VdlnkClose();
        link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId);
        link.VdlnkSetTimeouts(1000, 1000);
        bool ok = true;
        for (int i = 0; i < protocol::dump::kMemorySize / protocol::kReplySize; ++i) {
            frame[protocol::frame::kCode] = i == 0 ? protocol::cmdDumpStart : protocol::cmdDumpNext;
            ok = ok && link.VdlnkWrite(protocol::kFrameSize, frame.data()) == 0 &&
                 link.VdlnkRead(protocol::kReplySize, reply.data()) == 0;
        }
        frame[protocol::frame::kCode] = protocol::cmdDumpEnd;
        link.VdlnkWrite(protocol::kFrameSize, frame.data());
        if (!ok) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetBytesProcessed(state.iterations() * protocol::dump::kMemorySize);
    state.counters["exchanges"] = protocol::dump::kMemorySize / protocol::kReplySize;
}
BENCHMARK(BM_BareExchangesSim)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

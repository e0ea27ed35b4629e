// What the download benchmarks compare against: a simulated meter with a full logger memory, and the
// link's own cost of the dump's 4096 frames written and their replies read, nothing kept.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/SimLink.h"

namespace qm764::bench {

// Builds a simulated meter with its logger memory filled, then times the bare dump protocol over a
// SimLink to it. Each iteration reopens the link, sends a start frame and then next frames, one
// per reply-sized block of memory, and finishes with an end frame. Replies overwrite one buffer,
// so the figure is the link's own cost.
inline std::shared_ptr<simmeter::SimulatedMeter> fullMeter() {
    auto meter = std::make_shared<simmeter::SimulatedMeter>();
    meter->fillMemory();
    return meter;
}

inline void BM_BareExchangesSim(benchmark::State& state) {
    vdlnk::SimLink link(fullMeter());
    protocol::TMeterCommand frame{protocol::STX, protocol::cmdDumpStart, 0, 0, 0, 0, protocol::ETX};
    protocol::TMeterReply reply{};
    for (auto _ : state) {
        link.VdlnkClose();
        link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId);
        link.VdlnkSetTimeouts(1000, 1000);
        bool ok = true;
        // The exchange count is the memory size over the reply size, and only the first frame
        // carries the start code.
        for (int i = 0; i < protocol::dump::kMemorySize / protocol::kReplySize; ++i) {
            frame[protocol::frame::kCode] = i == 0 ? protocol::cmdDumpStart : protocol::cmdDumpNext;
            // After the first failed write or read, ok stays false and short-circuiting skips the
            // later exchanges.
            ok = ok && link.VdlnkWrite(protocol::kFrameSize, frame.data()) == 0 &&
                 link.VdlnkRead(protocol::kReplySize, reply.data()) == 0;
        }
        // The end frame is sent even after a failure, and its result is not checked.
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

}  // namespace qm764::bench

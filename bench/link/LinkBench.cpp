// What one status poll costs over each link: the whole transaction the main window runs twice a
// second (close, open, time-outs, write, flush, read, close), in round trips per second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <sys/socket.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/vdlnk/SimLink.h"
#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/TcpLink.h"
#include "platform/vdlnk/Vdlnk.h"

namespace {

using qm764::vdlnk::Link;

// One meter process for the whole run, ended by main.
std::unique_ptr<QProcess> process;

std::uint16_t meterPort() {
    static std::uint16_t port = 0;
    if (process) return port;
    process = std::make_unique<QProcess>();
    process->start(QStringLiteral(QM764_METER_SIM), {"--port", "0"});
    QByteArray line;
    while (!line.contains('\n') && process->waitForReadyRead(5000)) line += process->readAll();
    const auto match = QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(line));
    port = match.hasMatch() ? static_cast<std::uint16_t>(match.captured(1).toUInt()) : 0;
    return port;
}

bool statusPoll(Link& link, std::uint8_t sequence, bool reopen) {
    std::array<std::uint8_t, qm764::protocol::kFrameSize> frame = {0x02, 'A', 0, 0, 0, sequence, 0x03};
    std::array<std::uint8_t, qm764::protocol::kReplySize> reply{};
    if (reopen) {
        link.VdlnkClose();
        if (link.VdlnkOpen(qm764::vdlnk::MeterVendorId, qm764::vdlnk::MeterProductId) != 0) return false;
        if (link.VdlnkSetTimeouts(1000, 1000) != 0) return false;
    }
    link.VdlnkWrite(qm764::protocol::kFrameSize, frame.data());
    link.VdlnkFlush();
    const bool ok = link.VdlnkRead(qm764::protocol::kReplySize, reply.data()) == 0 && reply[30] == sequence;
    if (reopen) link.VdlnkClose();
    return ok;
}

void run(benchmark::State& state, Link& link, bool reopen) {
    if (!reopen) {
        link.VdlnkOpen(qm764::vdlnk::MeterVendorId, qm764::vdlnk::MeterProductId);
        link.VdlnkSetTimeouts(1000, 1000);
    }
    std::uint8_t sequence = 0;
    for (auto _ : state) {
        if (!statusPoll(link, ++sequence, reopen)) {
            state.SkipWithError("status poll failed");
            break;
        }
    }
    link.VdlnkClose();
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StatusPollSim(benchmark::State& state) {
    qm764::vdlnk::SimLink link;
    run(state, link, true);
}
BENCHMARK(BM_StatusPollSim)->UseRealTime();

void BM_StatusPollTcp(benchmark::State& state) {
    qm764::vdlnk::TcpLink link("127.0.0.1", meterPort());
    run(state, link, true);
}
BENCHMARK(BM_StatusPollTcp)->UseRealTime();

// The LEQ measurement keeps the link open: only write, flush and read per poll.
void BM_StatusPollTcpKeptOpen(benchmark::State& state) {
    qm764::vdlnk::TcpLink link("127.0.0.1", meterPort());
    run(state, link, false);
}
BENCHMARK(BM_StatusPollTcpKeptOpen)->UseRealTime();

// n bytes of one-byte messages: the most messages a stale stream can hold.
std::vector<std::uint8_t> oneByteMessages(std::size_t n) {
    std::vector<std::uint8_t> bytes(n, 0xAA);
    for (std::size_t i = 0; i < n; i += 2) bytes[i] = 1;
    return bytes;
}

// Dropping a megabyte of stale answers, far more than the link ever keeps: one pass over it.
void BM_DiscardStaleMegabyte(benchmark::State& state) {
    const auto bytes = oneByteMessages(1 << 20);
    qm764::vdlnk::tcp::ReceiveBuffer buffer;
    for (auto _ : state) {
        state.PauseTiming();
        buffer.clear();
        buffer.append(bytes.data(), bytes.size());
        buffer.markStale();
        state.ResumeTiming();
        buffer.discardStale();
        benchmark::DoNotOptimize(buffer.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DiscardStaleMegabyte);

// Write and flush with as many stale one-byte messages waiting as the link takes in.
void BM_FlushStaleAtTheLimit(benchmark::State& state) {
    const auto stale = oneByteMessages(qm764::vdlnk::TcpLink::kReceiveLimit);
    const std::array<std::uint8_t, qm764::protocol::kFrameSize> frame = {0x02, 'A', 0, 0, 0, 1, 0x03};
    qm764::vdlnk::TcpLink link("127.0.0.1", 0);
    int fds[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    qm764::vdlnk::tcp::UniqueFd peer(fds[1]);
    link.adopt(qm764::vdlnk::tcp::UniqueFd(fds[0]));
    link.VdlnkSetTimeouts(1000, 1000);
    std::array<std::uint8_t, 64> sink;
    for (auto _ : state) {
        state.PauseTiming();
        ::send(peer.get(), stale.data(), stale.size(), MSG_NOSIGNAL);
        state.ResumeTiming();
        if (link.VdlnkWrite(qm764::protocol::kFrameSize, frame.data()) != 0 || link.VdlnkFlush() != 0 ||
            link.bufferedBytes() != 0) {
            state.SkipWithError("the stale answers were not dropped");
            break;
        }
        state.PauseTiming();
        while (::recv(peer.get(), sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlushStaleAtTheLimit);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (process) {
        process->kill();
        process->waitForFinished(5000);
    }
    return 0;
}

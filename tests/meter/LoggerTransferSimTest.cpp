// The download and the erase against qm764-meter-sim in a second process, over the tcp link: what
// the program meets when a meter falls silent or the line drops in the middle of the blocks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FakeLink.h"
#include "MeterProcess.h"
#include "meter/LoggerTransfer.h"
#include "platform/vdlnk/TcpLink.h"

namespace qm764::meter {
namespace {

using namespace protocol;

using testing::FakeLink;
using vdlnk::test::MeterProcess;

// One meter process, reached through a recording link.
class SimTransfer {
public:
    // Starts the simulator with the given options and connects over TCP to the port it reports.
    // Members are built in declaration order, so meter has to come before tcp. The recorder keeps
    // the trace and forwards every call that has no scripted result to tcp.
    explicit SimTransfer(const QStringList& options) : meter(options), tcp("127.0.0.1", meter.port()) {
        recorder.through = &tcp;
    }

    // Fills image and endAddress from the simulated meter and returns the transfer's code, 0 on
    // success.
    int transferMemory() { return transfer.TransferMemory(image, endAddress); }
    int framesOf(std::uint8_t code) const {
        int n = 0;
        // Counts written frames by their command byte, including frames whose write failed, since
        // FakeLink records a call before answering it.
        for (const auto& f : recorder.framesWritten()) n += f[frame::kCode] == code;
        return n;
    }

    MeterProcess meter;
    vdlnk::TcpLink tcp;
    FakeLink recorder;
    MeterState state;
    MeterTransactions transactions{state, recorder};
    LoggerTransfer transfer{transactions};
    std::vector<std::uint8_t> image;
    std::int32_t endAddress = -1;
};

// Big-endian 16-bit value at an offset into the image; at() throws if the image is too short.
int u16(const std::vector<std::uint8_t>& image, std::size_t at) {
    return image.at(at) * 256 + image.at(at + 1);
}

TEST(SimTransfer, AFullMemoryComesInToItsLastByte) {
    SimTransfer sim({"--memory", "full"});
    ASSERT_NE(sim.meter.port(), 0);
    ASSERT_EQ(sim.transferMemory(), 0);
    EXPECT_EQ(sim.endAddress, 131071);
    ASSERT_EQ(sim.image.size(), 131072u);
    EXPECT_EQ(u16(sim.image, 9), 19);           // sets
    EXPECT_EQ(u16(sim.image, 256), 0xA55A);     // the first set's start marker
    EXPECT_EQ(u16(sim.image, 131070), 0x5AA5);  // the last set's end marker
    // 131072 bytes are the 32-byte header reply plus 4095 blocks of 32, each asked for by one
    // dump-next frame.
    EXPECT_EQ(sim.framesOf(cmdDumpNext), 4095);
    EXPECT_EQ(sim.framesOf(cmdDumpEnd), 1);
    // The status poll after the download has to be answered, which shows the meter has left its
    // dump.
    EXPECT_TRUE(sim.transactions.PollStatus()) << "the meter left its dump";
}

TEST(SimTransfer, AnEmptyMemoryIsTheHeaderPageOnly) {
    SimTransfer sim({"--memory", "empty"});
    ASSERT_EQ(sim.transferMemory(), 0);
    // An end address of 255 keeps only the first 256 bytes, the header reply and seven blocks, and
    // the set count at offset 9 is zero.
    EXPECT_EQ(sim.endAddress, 255);
    ASSERT_EQ(sim.image.size(), 256u);
    EXPECT_EQ(u16(sim.image, 9), 0);
}

struct FaultCase {
    const char* name;
    QStringList options;
    int code;
    // Dump-next frames written before the failure, the unanswered one included.
    int blocksRequested;
    bool answersAfter;  // a status poll on a new connection still gets its answer
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SimFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFault, GivesItsCodeAndTheAbortGoesOut) {
    const auto& c = GetParam();
    SimTransfer sim(c.options);
    ASSERT_NE(sim.meter.port(), 0);
    // A block lost before half of the memory gives 126, and one lost from half on gives 124. Block
    // 10 of 4096 and the sixth of 26 are early. Block 2100 of 4096 and the 26th of 26, at 832 of
    // 864 bytes, are late. No header reply gives 120, and an unframed header gives 121.
    EXPECT_EQ(sim.transferMemory(), c.code);
    EXPECT_EQ(sim.framesOf(cmdDumpNext), c.blocksRequested);
    // A broken transfer never sends the dump-end frame.
    EXPECT_EQ(sim.framesOf(cmdDumpEnd), 0);

    sim.transfer.AbortDownload();
    const std::string trace = sim.recorder.trace();
    // Once blocks were requested, the transfer has already closed the device itself; with none,
    // the last call before the abort is the header read. Either way the abort flushes and writes Q
    // without reading.
    const std::string tail = c.blocksRequested > 0 ? "Close Flush Write(Q)" : "Read Flush Write(Q)";
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
    // The abort frame carries the state's sequence byte, zero here since no poll has set it.
    EXPECT_EQ(sim.recorder.framesWritten().back(), (TMeterCommand{STX, cmdAbort, 0, 0, 0, 0, ETX}));

    // Only when the meter gives no reply at all does the later status poll go unanswered.
    EXPECT_EQ(sim.transactions.PollStatus(), c.answersAfter);
}

// A fresh meter's memory is 864 bytes: the header and 26 blocks.
INSTANTIATE_TEST_SUITE_P(
    Tcp, SimFault,
    ::testing::Values(
        FaultCase{"DroppedEarly", {"--memory", "full", "--disconnect-after", "10"}, 126, 10, true},
        FaultCase{"DroppedPastHalf", {"--memory", "full", "--disconnect-after", "2100"}, 124, 2100, true},
        FaultCase{"SilentMidDump", {"--silent-after-blocks", "5"}, 126, 6, true},
        FaultCase{"SilentAtTheLastBlock", {"--silent-after-blocks", "25"}, 124, 26, true},
        FaultCase{"HeaderEndsWith06", {"--bad-header-end"}, 121, 0, true},
        FaultCase{"NoReply", {"--no-reply"}, 120, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimErase, EmptiesTheMemoryTheNextDownloadReads) {
    SimTransfer sim({});
    // An erase followed by a download must find only the header page, with zero sets.
    ASSERT_EQ(sim.transfer.EraseMemory(), 0);
    ASSERT_EQ(sim.transferMemory(), 0);
    EXPECT_EQ(sim.image.size(), 256u);
    EXPECT_EQ(u16(sim.image, 9), 0);
}

struct EraseFaultCase {
    const char* name;
    QStringList options;
    int code;
};

void PrintTo(const EraseFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SimEraseFault : public ::testing::TestWithParam<EraseFaultCase> {};

TEST_P(SimEraseFault, GivesItsCode) {
    SimTransfer sim(GetParam().options);
    // No reply and a dropped line both give kEraseReadFailed, while wrong markers in the echo give
    // kEraseNotEchoed.
    EXPECT_EQ(sim.transfer.EraseMemory(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Tcp, SimEraseFault,
                         ::testing::Values(EraseFaultCase{"NoReply", {"--no-reply"}, kEraseReadFailed},
                                           EraseFaultCase{"WrongEcho", {"--bad-markers"}, kEraseNotEchoed},
                                           EraseFaultCase{
                                               "Dropped", {"--disconnect-after", "0"}, kEraseReadFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::meter

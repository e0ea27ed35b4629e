/*
 * Tests the logger memory download, its abort, the memory erase and the outcome of a whole Load
 * Data, against a FakeLink whose responder plays the meter. TransferMemory opens the link and
 * sends the dump start. It checks the 32-byte header reply, reads the used part block by block
 * while reporting progress, then sends dump end; a failure at each step has its own code.
 * DownloadLogger runs that transfer, then the parse, the temporary file and the drawing of the
 * first set, and the Download fixture stands in for the parse and the drawing. downloadOutcome and
 * eraseMessage turn codes into what the user is shown.
 */
#include "meter/LoggerTransfer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "FakeLink.h"
#include "meter/DataSetsTemp.h"

namespace qm764::meter {
namespace {

using namespace protocol;

using testing::FakeLink;
using testing::Op;

constexpr std::uint8_t LastPoll = 42;  // parameter 4 as the last status poll left it

// A meter that dumps a memory whose header states endAddress; block k carries k in its first two
// bytes, so the image shows the order the blocks came in. Erase frames are echoed.
std::function<TMeterReply(const TMeterCommand&)> dumpingMeter(std::int32_t endAddress,
                                                              std::uint8_t headerFirst = dump::kHeaderFirst,
                                                              std::uint8_t headerLast = dump::kHeaderLast) {
    // Shared, so every copy of the returned function counts the same blocks; each dump start
    // resets the count to zero.
    auto blocks = std::make_shared<int>(0);
    return [=](const TMeterCommand& f) {
        TMeterReply r{};
        if (f == EraseCommand) {
            // An erase frame comes back byte for byte, which is the echo EraseMemory checks.
            std::copy(f.begin(), f.end(), r.begin());
        } else if (f[frame::kCode] == cmdDumpStart) {
            *blocks = 0;
            r.front() = headerFirst;
            // The end address goes big-endian into three bytes from dump::kEndAddress, so 300
            // gives 0x00, 0x01, 0x2C.
            r[dump::kEndAddress] = static_cast<std::uint8_t>(endAddress >> 16);
            r[dump::kEndAddress + 1] = static_cast<std::uint8_t>(endAddress >> 8);
            r[dump::kEndAddress + 2] = static_cast<std::uint8_t>(endAddress);
            r.back() = headerLast;
        } else if (f[frame::kCode] == cmdDumpNext) {
            ++*blocks;
            // Block k is filled with 0xEE and carries k big-endian in its first two bytes, so its
            // place in the image shows the order it came in.
            r.fill(0xEE);
            r[0] = static_cast<std::uint8_t>(*blocks >> 8);
            r[1] = static_cast<std::uint8_t>(*blocks);
        }
        // Any other frame, such as dump end, gets an all-zero reply.
        return r;
    };
}

int countFrames(const FakeLink& link, std::uint8_t code) {
    int n = 0;
    for (const auto& f : link.framesWritten()) n += f[frame::kCode] == code;
    return n;
}

class Transfer : public ::testing::Test {
protected:
    Transfer() {
        // The transfer's frames must carry this byte as param 4.
        state.MeterCommand[frame::kParam4] = LastPoll;
        link.onCall = [this](const testing::Call&) {
            // stopsAtFirstCall is set only once, at the first link call. startsAtLastCall is
            // overwritten on every call, so it ends up holding the starts seen at the last one.
            if (stopsAtFirstCall < 0) stopsAtFirstCall = stops;
            startsAtLastCall = starts;
        };
    }

    int transferMemory() { return transfer.TransferMemory(image, endAddress, progress); }

    // The (n + 1)-th call of op fails, after n that succeed.
    void failAfter(Op op, int n) {
        // FakeLink uses queued results in order and succeeds once the queue is empty, so only the
        // (n + 1)-th call fails.
        link.results[op].assign(static_cast<std::size_t>(n), 0);
        link.results[op].push_back(1);
    }

    MeterState state;
    FakeLink link;
    MeterTransactions transactions{state, link};
    int stops = 0, starts = 0;
    int stopsAtFirstCall = -1, startsAtLastCall = -1;
    // The two callbacks count the calls that stop and start polling.
    LoggerTransfer transfer{transactions, {[this] { ++stops; }, [this] { ++starts; }}};
    std::vector<std::uint8_t> image = {1, 2, 3};  // what the last use left behind
    // Never a real end address, so a test can tell whether the transfer wrote it.
    std::int32_t endAddress = -7;

    std::vector<int> shown;     // totals passed to ShowTransferProgress
    std::vector<int> received;  // byte counts reported after each block
    int closed = 0;
    // blockReceived checks every total against the first one shown and returns true to keep the
    // loop going.
    TransferProgress progress{[this](int total) { shown.push_back(total); },
                              [this](int bytes, int total) {
                                  EXPECT_EQ(total, shown.at(0));
                                  received.push_back(bytes);
                                  return true;
                              },
                              [this] { ++closed; }};
};

TEST_F(Transfer, FramesCarryTheLastPollSequenceAndNoBlockIsFlushed) {
    link.responder = dumpingMeter(300);
    ASSERT_EQ(transferMemory(), 0);

    // Only the header write is flushed. The nine blocks of a 320-byte transfer go out as a write
    // then a read, and dump end is written with no read.
    std::string expected = "Close Open Timeouts(1000) Write(P) Flush Read";
    for (int i = 0; i < 9; ++i) expected += " Write(p) Read";
    EXPECT_EQ(link.trace(), expected + " Write(q)");

    const auto frames = link.framesWritten();
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_EQ(frames.front(), (TMeterCommand{STX, cmdDumpStart, 0, 0, 0, LastPoll, ETX}));
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i], (TMeterCommand{STX, cmdDumpNext, 0, 0, 0, LastPoll, ETX}));
    }
    EXPECT_EQ(frames.back(), (TMeterCommand{STX, cmdDumpEnd, 0, 0, 0, LastPoll, ETX}));
    // Every write sends a whole frame, and every read asks for a whole reply.
    for (const auto& call : link.calls) {
        if (call.op == Op::Write) {
            EXPECT_EQ(call.a, kFrameSize);
        }
        if (call.op == Op::Read) {
            EXPECT_EQ(call.a, kReplySize);
        }
    }

    EXPECT_EQ(stopsAtFirstCall, 1) << "polling stops before the meter is opened";
    EXPECT_EQ(starts, 0) << "Load Data starts the main timer again, not the transfer";
}

struct BlockCountCase {
    std::int32_t endAddress;
    // total is the end address plus one, rounded up to a multiple of 32 and capped at 131072; for
    // example, 256 gives 288. An end of 0 or 100 reads the whole memory.
    int total;  // bytes read: the header reply and total / 32 - 1 blocks
};

void PrintTo(const BlockCountCase& c, std::ostream* os) {
    *os << "end " << c.endAddress;
}

class BlockCount : public Transfer, public ::testing::WithParamInterface<BlockCountCase> {};

TEST_P(BlockCount, ReadsTheUsedPartInWholeBlocksOrTheWholeMemory) {
    const auto& c = GetParam();
    link.responder = dumpingMeter(c.endAddress);
    ASSERT_EQ(transferMemory(), 0);

    // One reply is the header and the rest are blocks, so 4096 bytes mean 127 dump-next frames.
    const int blocks = c.total / kReplySize - 1;
    EXPECT_EQ(dump::transferTotal(c.endAddress), c.total);
    EXPECT_EQ(countFrames(link, cmdDumpNext), blocks);
    EXPECT_EQ(endAddress, c.endAddress) << "kept as stated";
    ASSERT_EQ(image.size(), static_cast<std::size_t>(c.total));
    EXPECT_EQ(image[0], dump::kHeaderFirst);
    EXPECT_EQ(image[31], dump::kHeaderLast);
    for (int k = 1; k <= blocks; ++k) {
        ASSERT_EQ(image[32 * k] * 256 + image[32 * k + 1], k) << "block " << k << " out of place";
    }

    EXPECT_EQ(shown, std::vector<int>{c.total});
    ASSERT_EQ(received.size(), static_cast<std::size_t>(blocks));
    // The first report already counts the header, 32 + 32 = 64, and the last equals the total.
    EXPECT_EQ(received.front(), 64);
    EXPECT_EQ(received.back(), c.total);
    EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(EndAddresses, BlockCount,
                         ::testing::Values(BlockCountCase{4095, 4096}, BlockCountCase{300, 320},
                                           BlockCountCase{100, 131072}, BlockCountCase{200000, 131072},
                                           BlockCountCase{255, 256}, BlockCountCase{256, 288},
                                           BlockCountCase{0, 131072}, BlockCountCase{131071, 131072},
                                           BlockCountCase{131072, 131072}));

struct FailureCase {
    const char* name;
    Op op;
    int okBefore;  // calls of op that succeed before the failing one
    int code;
    const char* trace;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BeforeTheBlocks : public Transfer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BeforeTheBlocks, KeepTheirOwnCodeAndRequestNoBlock) {
    const auto& c = GetParam();
    link.responder = dumpingMeter(100);
    // Each step fails at its first call, and the trace stops at that call with no Close.
    failAfter(c.op, c.okBefore);
    EXPECT_EQ(transferMemory(), c.code);
    EXPECT_EQ(link.trace(), c.trace);
    // The header was never read, so the leftover end address stays.
    EXPECT_EQ(endAddress, -7);
    // No total is shown before the header is in.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closed, 1) << "closed on every path";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BeforeTheBlocks,
    ::testing::Values(FailureCase{"Open", Op::Open, 0, 117, "Close Open"},
                      FailureCase{"Timeouts", Op::SetTimeouts, 0, 118, "Close Open Timeouts(1000)"},
                      FailureCase{"StartWrite", Op::Write, 0, 119, "Close Open Timeouts(1000) Write(P)"},
                      FailureCase{"HeaderRead", Op::Read, 0, 120,
                                  "Close Open Timeouts(1000) Write(P) Flush Read"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    std::uint8_t first, last;
};

class UnframedHeader : public Transfer, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(UnframedHeader, Gives121WithoutABlockRequested) {
    // Only the header's first and last bytes change; the STX/ETX framing of a status reply is
    // refused as well.
    link.responder = dumpingMeter(4095, GetParam().first, GetParam().last);
    EXPECT_EQ(transferMemory(), kTransferHeaderNotFramed);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(P) Flush Read");
    EXPECT_EQ(endAddress, -7);
    EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Markers, UnframedHeader,
                         ::testing::Values(HeaderCase{"LastByte06", 0x04, 0x06},
                                           HeaderCase{"FirstByte02", 0x02, 0x05},
                                           HeaderCase{"StatusReplyMarkers", STX, ETX}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockFailureCase {
    const char* name;
    Op op;
    int received;  // bytes in when the block fails, in a 131072-byte transfer
    int code;
};

void PrintTo(const BlockFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockFailure : public Transfer, public ::testing::WithParamInterface<BlockFailureCase> {};

TEST_P(BlockFailure, ClosesTheDeviceAndTells126BeforeHalfTheMemory) {
    const auto& c = GetParam();
    link.responder = dumpingMeter(100);
    // The header is the first write and read; the block after received bytes is call received / 32 + 1.
    failAfter(c.op, c.received / kReplySize);
    EXPECT_EQ(transferMemory(), c.code);

    const std::string trace = link.trace();
    // A failed read is followed by Close, and a failed block write closes without reading.
    const std::string tail = c.op == Op::Read ? "Write(p) Read Close" : "Write(p) Close";
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
    // The failing block's frame counts too, which makes exactly received / 32 dump-next frames.
    EXPECT_EQ(countFrames(link, cmdDumpNext), c.received / kReplySize);
    EXPECT_EQ(countFrames(link, cmdDumpEnd), 0);
    // With no block received, the bytes in are only the header's 32, which received cannot show
    // because reports come after blocks.
    EXPECT_EQ(received.empty() ? 32 : received.back(), c.received);
    // The header was read before the failure, so its end address is kept.
    EXPECT_EQ(endAddress, 100);
    EXPECT_EQ(closed, 1);
}

// The memory is 131072 bytes, so half is 65536. With 65504 bytes in, either a read or a write
// failure gives 126. At 65536 a failed read gives 124 and a failed write gives 123.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockFailure,
                         ::testing::Values(BlockFailureCase{"FirstBlockRead", Op::Read, 32, 126},
                                           BlockFailureCase{"ReadAt65504", Op::Read, 65504, 126},
                                           BlockFailureCase{"ReadAt65536", Op::Read, 65536, 124},
                                           BlockFailureCase{"LastBlockRead", Op::Read, 131040, 124},
                                           BlockFailureCase{"WriteAt65504", Op::Write, 65504, 126},
                                           BlockFailureCase{"WriteAt65536", Op::Write, 65536, 123}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transfer, FailedEndOfDumpGives125AndLeavesTheDeviceOpen) {
    link.responder = dumpingMeter(4095);
    failAfter(Op::Write, 128);  // the header's and the 127 blocks' writes
    EXPECT_EQ(transferMemory(), kTransferEndWriteFailed);
    const std::string trace = link.trace(), tail = "Write(p) Read Write(q)";
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
    // The image keeps all 4096 bytes, and no Close follows the failed dump-end write.
    EXPECT_EQ(image.size(), 4096u);
}

TEST_F(Transfer, AWindowGoneStopsTheLoopAfterThatBlock) {
    link.responder = dumpingMeter(100);
    // After the first block, 64 < 96 keeps the loop going; after the second, 96 stops it, so
    // exactly two blocks are read.
    progress.blockReceived = [](int bytes, int) { return bytes < 96; };
    EXPECT_EQ(transferMemory(), kTransferStopped);
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000) Write(P) Flush Read Write(p) Read Write(p) Read");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(downloadOutcome(kTransferStopped).abort, true) << "the meter still has to leave its dump";
}

TEST_F(Transfer, AbortFlushesAndWritesQWithoutReading) {
    // Failed results change nothing: there is one flush and one Q frame with the last poll's
    // sequence, with no retry and no read.
    link.fail(Op::Flush);
    link.fail(Op::Write);
    transfer.AbortDownload();
    EXPECT_EQ(link.trace(), "Flush Write(Q)");
    EXPECT_EQ(link.framesWritten().at(0), (TMeterCommand{STX, cmdAbort, 0, 0, 0, LastPoll, ETX}));
}

struct EraseCase {
    const char* name;
    std::optional<Op> failing;
    int differingOffset;  // reply byte that differs from the frame; -1 none
    int code;
    const char* trace;
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << c.name;
}

class Erase : public Transfer, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(Erase, ChecksTheEchoAndStartsTheTimerOnEveryPath) {
    const auto& c = GetParam();
    if (c.failing) link.fail(*c.failing);
    // The meter echoes the frame, with one bit flipped at differingOffset to fake a wrong echo.
    link.responder = [&](const TMeterCommand& f) {
        TMeterReply r{};
        std::copy(f.begin(), f.end(), r.begin());
        if (c.differingOffset >= 0) r[static_cast<std::size_t>(c.differingOffset)] ^= 0x01;
        return r;
    };
    EXPECT_EQ(transfer.EraseMemory(), c.code);
    EXPECT_EQ(link.trace(), c.trace);
    EXPECT_EQ(stopsAtFirstCall, 1);
    // Polling starts again only after the last link call, and exactly once whatever the code.
    EXPECT_EQ(startsAtLastCall, 0);
    EXPECT_EQ(starts, 1);
    if (!link.framesWritten().empty()) {
        EXPECT_EQ(link.framesWritten()[0], EraseCommand);
    }
}

const char* const EraseTrace = "Close Open Timeouts(1000) Write(e) Flush Read";

// Codes 803 to 806 follow the step that fails. 807 means a byte inside the 7-byte frame came back
// different; reply byte 7 lies past the frame and is not compared.
INSTANTIATE_TEST_SUITE_P(
    Codes, Erase,
    ::testing::Values(EraseCase{"Echoed", {}, -1, 0, EraseTrace},
                      EraseCase{"Open", Op::Open, -1, 803, "Close Open"},
                      EraseCase{"Timeouts", Op::SetTimeouts, -1, 804, "Close Open Timeouts(1000)"},
                      EraseCase{"Write", Op::Write, -1, 805, "Close Open Timeouts(1000) Write(e)"},
                      EraseCase{"Read", Op::Read, -1, 806, EraseTrace},
                      EraseCase{"FirstByteDiffers", {}, 0, 807, EraseTrace},
                      EraseCase{"LastFrameByteDiffers", {}, 6, 807, EraseTrace},
                      EraseCase{"ByteSevenIsNotChecked", {}, 7, 0, EraseTrace}),
    [](const auto& info) { return std::string(info.param.name); });

// The download as a whole, with the parse and the drawing stood in for.
class Download : public Transfer {
protected:
    DownloadResult download(int parseResult) {
        // Copies the image and end address the parse sees, so a test can check them after
        // DownloadLogger has emptied the image.
        steps.ParseMemoryImage = [this, parseResult] {
            ++parses;
            parsed = image;
            parsedEnd = endAddress;
            return parseResult;
        };
        steps.showFirstSet = [this] { ++drawn; };
        return transfer.DownloadLogger(image, endAddress, steps, progress);
    }
    QByteArray tempFile() const {
        QFile file(dataSetsTempPath(steps.tempFolder));
        // A missing temp file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // The first two steps are set in download(). The temp folder sits two levels under a fresh
    // directory and does not exist yet, and dir is declared first so its path is ready here.
    DownloadSteps steps{{}, {}, dir.path() + "/QM764/temp"};
    int parses = 0, drawn = 0;
    std::vector<std::uint8_t> parsed;
    std::int32_t parsedEnd = 0;
};

struct ParseCase {
    int parseResult;
    bool kept;  // file written and set 0 drawn
};

class AfterTheParse : public Download, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(AfterTheParse, KeepsTheImageAndDrawsOnlyWhenSetsWereDecoded) {
    const auto& c = GetParam();
    link.responder = dumpingMeter(4095);
    const DownloadResult result = download(c.parseResult);
    // Parse results 0, 33, 34 and 35 keep the file and draw set 0, while 31 and 32 do neither;
    // every result is passed through as the code.
    EXPECT_EQ(result.code, c.parseResult);
    EXPECT_TRUE(result.folderError.isEmpty());
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(parsed.size(), 4096u);
    EXPECT_EQ(parsedEnd, 4095);
    EXPECT_EQ(drawn, c.kept ? 1 : 0);
    EXPECT_EQ(QFile::exists(dataSetsTempPath(steps.tempFolder)), c.kept);
    if (c.kept) {
        EXPECT_EQ(tempFile(), QByteArray(reinterpret_cast<const char*>(parsed.data()), 4096));
    }
    // After a parse the image is emptied whatever the result.
    EXPECT_TRUE(image.empty());
}

INSTANTIATE_TEST_SUITE_P(Results, AfterTheParse,
                         ::testing::Values(ParseCase{0, true}, ParseCase{33, true}, ParseCase{34, true},
                                           ParseCase{35, true}, ParseCase{31, false}, ParseCase{32, false}));

TEST_F(Download, AFailedTransferIsNotParsed) {
    link.responder = dumpingMeter(4095);
    // The fifth block read fails with 160 bytes in, well before half, so the code is
    // kTransferBrokenEarly; the image is emptied without being parsed and no file is written.
    failAfter(Op::Read, 5);
    EXPECT_EQ(download(0).code, kTransferBrokenEarly);
    EXPECT_EQ(parses, 0);
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(QFile::exists(dataSetsTempPath(steps.tempFolder)));
}

TEST_F(Download, TheFileKeepsTheUsedPartOfAWholeMemoryRead) {
    link.responder = dumpingMeter(100);  // inside the header page: the whole memory is read
    ASSERT_EQ(download(0).code, 0);
    EXPECT_EQ(parsed.size(), 131072u);
    // The parse gets all 131072 bytes, but the file keeps only 100 + 257 = 357.
    EXPECT_EQ(tempFile(), QByteArray(reinterpret_cast<const char*>(parsed.data()), 357));
}

TEST_F(Download, AFolderThatCannotBeMadeEndsTheDownloadWithItsPath) {
    QFile blocker(dir.path() + "/QM764");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    link.responder = dumpingMeter(4095);
    const DownloadResult result = download(0);
    // A folder that cannot be made leaves the code at 0. The result carries the folder path
    // instead, and the drawing is skipped.
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.folderError, steps.tempFolder);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(image.size(), 4096u) << "the image keeps its bytes until the next download";
}

struct OutcomeCase {
    int code;
    bool unsaved;
    const char* message;
    bool abort;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.code;
}

class Outcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcome, OfLoadData) {
    const auto& c = GetParam();
    // Codes 0, 33 and 34 mark the data unsaved with no message, and 31 tells of an empty memory.
    // The other listed codes give the generic error text with their code and ask for an abort.
    const DownloadOutcome outcome = downloadOutcome(c.code);
    EXPECT_EQ(outcome.unsaved, c.unsaved);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_EQ(outcome.abort, c.abort);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Outcome,
    ::testing::Values(OutcomeCase{0, true, "", false}, OutcomeCase{33, true, "", false},
                      OutcomeCase{34, true, "", false},
                      OutcomeCase{31, false, "There was not any data recorded in momery of meter !", false},
                      OutcomeCase{35, false, "There was error,please try again!   error code=35", true},
                      OutcomeCase{32, false, "There was error,please try again!   error code=32", true},
                      OutcomeCase{117, false, "There was error,please try again!   error code=117", true},
                      OutcomeCase{126, false, "There was error,please try again!   error code=126", true}));

TEST(EraseMessages, AnUnreadReplyStaysSilentAndAWrongEchoTellsItsCode) {
    // A failed erase read shows nothing, and a wrong echo names code 807.
    EXPECT_EQ(eraseMessage(kEraseReadFailed), "");
    EXPECT_EQ(eraseMessage(kEraseNotEchoed), "no response from device, error code=807");
}

}  // namespace
}  // namespace qm764::meter

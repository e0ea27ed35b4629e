/*
 * Drives the simulated meter one frame at a time and checks the replies byte by byte. The meter
 * runs on a ManualClock and a seed, and starts with three stored sets. A reply is an optional
 * 32-byte Block: key presses and a few other commands get none. The helpers download and walk read
 * the memory the way a download does and then parse its sets strictly. Other tests cover
 * recording, the keys, hold, the clock block, configuration, room levels and the switchable
 * faults.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "TestSupport.h"

namespace qm764::simmeter {
namespace {

using namespace protocol;

using vdlnk::test::frame;
using vdlnk::test::ManualClock;

// Yesterday's three recordings of a fresh meter: 120, 90 and 60 samples.
constexpr int FreshEndAddress = 256 + (18 + 240) + (18 + 180) + (18 + 120) - 1;

// Reads a big-endian 16-bit value; status levels sit at byte 5, hold maximum at 11 and minimum at
// 13.
int u16(const Block& b, int at) {
    return b[at] * 256 + b[at + 1];
}
// Reads a big-endian 24-bit value, as used for memory end addresses.
int u24(const Block& b, int at) {
    return (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
}

class SimulatedMeterTest : public testing::Test {
protected:
    // nullopt means the meter sent no reply at all.
    std::optional<Block> send(const Frame& f) { return meter.respond(f).reply; }
    // The sequence goes in the frame's last argument; the Status case shows it echoed at byte 30.
    Block status(std::uint8_t sequence = 1) {
        return send(frame(protocol::cmdStatus, 0, 0, 0, sequence)).value();
    }
    // Key frames must get no reply, and that is checked on every press.
    void press(std::uint8_t key) { EXPECT_FALSE(send(frame(key))); }

    ManualClock clock;
    // The seed fixes the simulated room's levels; SameSeedSameRoom depends on it.
    SimulatedMeter meter{clock.function(), 7};
};

struct ReplyCase {
    const char* name;
    Frame frame;
    std::function<void(const Block&)> check;  // empty: the frame has no reply
    // Gives gtest the case name to print when a case fails.
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class Replies : public SimulatedMeterTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(Replies, AnswerAsTheMeterDoes) {
    const auto reply = send(GetParam().frame);
    // A case with an empty check expects no reply; any other case expects one and inspects it.
    ASSERT_EQ(reply.has_value(), static_cast<bool>(GetParam().check));
    if (reply) GetParam().check(*reply);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Replies,
    testing::Values(
        ReplyCase{"Identify", frame('K'),
                  [](const Block& b) {
                      EXPECT_EQ(b[23], '7');
                      EXPECT_EQ(b[24], '6');
                      EXPECT_EQ(b[25], '4');
                  }},
        ReplyCase{"Status", frame('A', 0, 0, 0, 0xC8),
                  [](const Block& b) {
                      // A status block is framed by 0x02 and 0x03; the NoStx and NoEtx cases show
                      // frames without these are ignored.
                      EXPECT_EQ(b[0], 0x02);
                      EXPECT_EQ(b[31], 0x03);
                      EXPECT_EQ(b[30], 0xC8);
                      // A-weighting and FAST are set at start. Bits 0xC0 of byte 1 are masked into
                      // the expected value, so they may hold anything.
                      EXPECT_EQ(b[1], protocol::status::kBitAWeighting | protocol::status::kBitFast |
                                          (b[1] & 0xC0));
                      EXPECT_EQ(b[3], protocol::kRange30To130);
                      EXPECT_EQ(b[4], 0x00);
                      EXPECT_GE(u16(b, 5), 300);
                      EXPECT_LE(u16(b, 5), 1300);
                      const std::vector<std::uint8_t> clock(b.begin() + 15, b.begin() + 22);
                      EXPECT_EQ(clock, (std::vector<std::uint8_t>{0x26, 0x09, 0x15, 0x00, 0x03, 0x14, 0x26}));
                  }},
        ReplyCase{"Abort", frame('Q'), {}},
        ReplyCase{"DumpStart", frame('P'),
                  [](const Block& b) {
                      // A dump header uses 0x04 and 0x05 as its framing bytes instead.
                      EXPECT_EQ(b[0], 0x04);
                      EXPECT_EQ(b[31], 0x05);
                      // A fresh memory holds 3 sets.
                      EXPECT_EQ(u16(b, 9), 3);
                      EXPECT_EQ(u24(b, 11), FreshEndAddress);
                  }},
        ReplyCase{"DumpNextWithoutStart", frame('p'), {}}, ReplyCase{"DumpEnd", frame('q'), {}},
        ReplyCase{"KeyRec", frame('R'), {}}, ReplyCase{"KeyLevel", frame('L'), {}},
        ReplyCase{"KeyMaxMin", frame('M'), {}}, ReplyCase{"KeyCancel", frame('N'), {}},
        ReplyCase{"KeyAC", frame('C'), {}}, ReplyCase{"KeyFastSlow", frame('F'), {}},
        ReplyCase{"SetTime", frame('t', 'c'), {}},
        ReplyCase{"Erase", protocol::EraseCommand,
                  [](const Block& b) {
                      // Erase and configuration writes are echoed back byte for byte.
                      EXPECT_TRUE(std::equal(protocol::EraseCommand.begin(), protocol::EraseCommand.end(),
                                             b.begin()));
                  }},
        ReplyCase{"WriteConfig", frame('W', 0x00, 0x03, 0xE8, 0x42),
                  [](const Block& b) {
                      const Frame sent = frame('W', 0x00, 0x03, 0xE8, 0x42);
                      EXPECT_TRUE(std::equal(sent.begin(), sent.end(), b.begin()));
                  }},
        ReplyCase{"ReadConfigInterval", frame('r', 0x00, 0x00, 0x0F, 0x99),
                  [](const Block& b) {
                      EXPECT_EQ(b[0], 0x02);
                      EXPECT_EQ(b[1], 'r');
                      // Configuration address 0x0F holds the recording interval, which is 2 on a
                      // fresh meter.
                      EXPECT_EQ(b[6], 2);
                  }},
        ReplyCase{"ReadConfigBeyondMemory", frame('r', 0x01, 0x00, 0x00),
                  [](const Block& b) { EXPECT_EQ(b[6], 0xFF); }},
        ReplyCase{"ReadInfo", frame('Y'),
                  [](const Block& b) {
                      // ReadInfo repeats the set count and end address of the dump header, and
                      // gives the interval at byte 15.
                      EXPECT_EQ(u16(b, 9), 3);
                      EXPECT_EQ(u24(b, 11), FreshEndAddress);
                      EXPECT_EQ(b[15], 2);
                      EXPECT_EQ(b[18], 0x03);
                      EXPECT_EQ(u16(b, 19), 0x461A);
                      const std::vector<std::uint8_t> clock(b.begin() + 25, b.end());
                      EXPECT_EQ(clock, (std::vector<std::uint8_t>{0x26, 0x03, 0x14, 0x15, 0x09, 0x26, 110}));
                  }},
        ReplyCase{"NoStx", Frame{0x00, 'K', 0, 0, 0, 0, 0x03}, {}},
        ReplyCase{"NoEtx", Frame{0x02, 'K', 0, 0, 0, 0, 0x00}, {}}, ReplyCase{"Unknown", frame('Z'), {}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// Reads the memory the way the download does: header, then blocks until the stated end.
std::vector<std::uint8_t> download(SimulatedMeter& meter) {
    // The header block holds the first 32 bytes. Each 'p' returns the next 32, and 'q' ends the
    // dump.
    const Block header = meter.respond(frame('P')).reply.value();
    std::vector<std::uint8_t> image(header.begin(), header.end());
    // The stated end address plus one, rounded up to whole blocks. Fresh memory: 849 + 1 = 850,
    // rounded to 864, which is the header and 26 blocks. Empty memory: 255 + 1 = 256.
    const int total = ((u24(header, 11) + 1 + 31) / 32) * 32;
    while (static_cast<int>(image.size()) < total) {
        const Block block = meter.respond(frame('p')).reply.value();
        image.insert(image.end(), block.begin(), block.end());
    }
    meter.respond(frame('q'));
    return image;
}

struct ParsedSet {
    int count, interval, mode;
    std::vector<int> samples;
};

// A strict walk: every marker where the header and counts say.
std::vector<ParsedSet> walk(const std::vector<std::uint8_t>& image) {
    std::vector<ParsedSet> sets;
    const int n = image[9] * 256 + image[10];
    const int end = (image[11] << 16) | (image[12] << 8) | image[13];
    std::size_t s = 256;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(image.at(s), 0xA5);
        EXPECT_EQ(image.at(s + 1), 0x5A);
        ParsedSet set{
            (image[s + 11] << 16) | (image[s + 12] << 8) | image[s + 13], image[s + 10], image[s + 14], {}};
        for (int k = 0; k < set.count; ++k) {
            set.samples.push_back((image[s + 16 + 2 * k] & 0x0F) * 256 + image[s + 17 + 2 * k]);
        }
        // e is the set's last byte, 17 + 2·count past its start; the closing marker sits at e − 1
        // and e.
        const std::size_t e = s + 17 + 2 * static_cast<std::size_t>(set.count);
        EXPECT_EQ(image.at(e - 1), 0x5A);
        EXPECT_EQ(image.at(e), 0xA5);
        sets.push_back(set);
        s = e + 1;
    }
    // After the last set, its last byte must equal the header's end address.
    EXPECT_EQ(static_cast<int>(s) - 1, end);
    return sets;
}

TEST_F(SimulatedMeterTest, FreshMemoryHoldsYesterdaysRecordings) {
    const auto sets = walk(download(meter));
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].count, 120);
    EXPECT_EQ(sets[1].interval, 2);
    EXPECT_EQ(sets[2].mode, 0x02);
    for (const auto& set : sets) {
        for (int level : set.samples) {
            EXPECT_GE(level, 200);
            EXPECT_LE(level, 1400);
        }
    }
}

TEST_F(SimulatedMeterTest, EraseEmptiesTheMemory) {
    ASSERT_TRUE(send(protocol::EraseCommand));
    const auto image = download(meter);
    EXPECT_EQ(image.size(), 256u);
    EXPECT_EQ(image[9] * 256 + image[10], 0);
    EXPECT_EQ((image[11] << 16) | (image[12] << 8) | image[13], 255);
    EXPECT_EQ(u16(send(frame('Y')).value(), 9), 0);
}

TEST_F(SimulatedMeterTest, AFullMemoryEndsOnItsLastByte) {
    meter.fillMemory();
    const auto image = download(meter);
    ASSERT_EQ(image.size(), 131072u);
    const auto sets = walk(image);
    // A filled memory holds 19 sets and ends exactly on byte 131071.
    EXPECT_EQ(sets.size(), 19u);
    EXPECT_EQ(sets.front().count, 3600);
    EXPECT_EQ(sets.front().interval, 1);
    EXPECT_TRUE(status()[protocol::status::kMemory] & protocol::status::kBitFull);
    // A full memory ignores REC.
    press(protocol::cmdKeyRec);
    EXPECT_FALSE(status()[1] & protocol::status::kBitRec) << "nothing more fits";

    meter.eraseMemory();
    EXPECT_EQ(download(meter).size(), 256u);
    EXPECT_FALSE(status()[protocol::status::kMemory] & protocol::status::kBitFull);
}

TEST_F(SimulatedMeterTest, ADumpFallsSilentAfterSoManyBlocksEachTime) {
    // The count of 3 starts again with each 'P', so both dumps get exactly 3 blocks before going
    // silent.
    meter.faults().silentAfterBlocks = 3;
    for (int dump = 0; dump < 2; ++dump) {
        ASSERT_TRUE(send(frame('P')));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(send(frame('p')));
        EXPECT_FALSE(send(frame('p')));
        EXPECT_FALSE(send(frame('p')));
    }
    EXPECT_TRUE(send(frame('K'))) << "other commands are still answered";
}

TEST_F(SimulatedMeterTest, ABadHeaderEndSpoilsOnlyTheHeaderReply) {
    meter.faults().badHeaderEnd = true;
    const Block header = send(frame('P')).value();
    EXPECT_EQ(header[0], 0x04);
    // The bad ending applies only to the dump header; status blocks keep 0x03.
    EXPECT_EQ(header[31], 0x06);
    EXPECT_EQ(u24(header, 11), FreshEndAddress);
    EXPECT_EQ(status()[31], 0x03);
}

TEST_F(SimulatedMeterTest, DumpPastTheMemoryReadsErasedBlocks) {
    send(frame('P'));
    Block block{};
    // After the header block, 4096 more blocks run one block past the 131072 bytes. Blocks there
    // read as erased 0xFF, and so does the next one.
    for (int i = 0; i < 131072 / 32; ++i) block = send(frame('p')).value();
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(send(frame('p')).value()[31], 0xFF);
}

struct RecordingCase {
    int interval;  // configuration byte 0x0F
    int seconds;   // how long REC stays on
    int samples;   // samples the new set holds
    // Prints the case as its interval and duration.
    friend void PrintTo(const RecordingCase& c, std::ostream* os) {
        *os << c.interval << " s for " << c.seconds << " s";
    }
};

class Recording : public SimulatedMeterTest, public testing::WithParamInterface<RecordingCase> {};

TEST_P(Recording, RecIntoANewDataSetAtTheConfiguredInterval) {
    const RecordingCase& c = GetParam();
    ASSERT_TRUE(send(frame('W', 0, 0, 0x0F, static_cast<std::uint8_t>(c.interval))));
    // Level, FastSlow and 250 ms are all set before REC, so the new set's mode shows SLOW and the
    // first range.
    press(protocol::cmdKeyLevel);  // 30-90
    press(protocol::cmdKeyFastSlow);
    clock.advanceMs(250);
    press(protocol::cmdKeyRec);
    EXPECT_TRUE(status()[1] & protocol::status::kBitRec);
    // AC is ignored while recording, so A-weighting is still set once REC is off.
    press(protocol::cmdKeyAC);  // locked while recording
    clock.advanceMs(c.seconds * 1000);
    press(protocol::cmdKeyRec);
    EXPECT_FALSE(status()[1] & protocol::status::kBitRec);
    EXPECT_TRUE(status()[1] & protocol::status::kBitAWeighting);

    const auto sets = walk(download(meter));
    ASSERT_EQ(sets.size(), 4u);
    const ParsedSet& set = sets.back();
    EXPECT_EQ(set.count, c.samples);
    EXPECT_EQ(set.interval, c.interval);
    EXPECT_EQ(set.mode, 0x02);  // SLOW, dBA, range code 0
    for (int level : set.samples) {
        EXPECT_GE(level, 300);
        EXPECT_LE(level, 900);
    }
    const LoggedSet& stored = meter.logger().sets().back();
    EXPECT_EQ(stored.start, (std::array<std::uint8_t, 6>{0x26, 0x03, 0x14, 0x15, 0x09, 0x26}));
}

// A sample is taken at the start and then every interval while REC is on: 2 s for 10 s gives 6, 1
// s gives 11, and 5 s for 9 s gives 2. An interval of 0 for 3 s gives 4, the same count as a 1 s
// interval. 60 s for 0 s gives only the first sample.
INSTANTIATE_TEST_SUITE_P(Intervals, Recording,
                         testing::Values(RecordingCase{2, 10, 6}, RecordingCase{1, 10, 11},
                                         RecordingCase{5, 9, 2}, RecordingCase{0, 3, 4},
                                         RecordingCase{60, 0, 1}));

TEST_F(SimulatedMeterTest, KeysChangeWhatTheStatusReports) {
    std::vector<int> ranges;
    for (int i = 0; i < 4; ++i) {
        press(protocol::cmdKeyLevel);
        ranges.push_back(status()[3]);
    }
    // Each Level press moves status byte 3 on one step.
    EXPECT_EQ(ranges, (std::vector<int>{0x11, 0x22, 0x44, 0x88}));

    press(protocol::cmdKeyAC);
    press(protocol::cmdKeyFastSlow);
    EXPECT_EQ(status()[1] & (protocol::status::kBitAWeighting | protocol::status::kBitFast), 0);

    std::vector<int> holds;
    for (int i = 0; i < 4; ++i) {
        press(protocol::cmdKeyMaxMin);
        const Block b = status();
        EXPECT_TRUE(b[1] & protocol::status::kBitHold);
        holds.push_back(b[4]);
    }
    // MaxMin steps byte 4 through three values and back to the first, keeping the hold bit set;
    // Cancel clears both.
    EXPECT_EQ(holds, (std::vector<int>{0x11, 0x22, 0x44, 0x11}));
    press(protocol::cmdKeyMaxMinCancel);
    EXPECT_FALSE(status()[1] & protocol::status::kBitHold);
    EXPECT_EQ(status()[4], 0x00);
}

TEST_F(SimulatedMeterTest, HoldKeepsTheExtremesSinceItStarted) {
    press(protocol::cmdKeyMaxMin);
    int lowest = 9999, highest = 0;
    // 240 polls 500 ms apart. Each time, the hold maximum and minimum bound the current level, and
    // by the end they bound every level seen.
    for (int i = 0; i < 240; ++i) {
        clock.advanceMs(500);
        const Block b = status();
        lowest = std::min(lowest, u16(b, 5));
        highest = std::max(highest, u16(b, 5));
        EXPECT_GE(u16(b, 11), u16(b, 5));
        EXPECT_LE(u16(b, 13), u16(b, 5));
    }
    const Block b = status();
    EXPECT_GE(u16(b, 11), highest);
    EXPECT_LE(u16(b, 13), lowest);
}

// Uses a fresh meter for each call, so equal seeds start from the same state.
std::vector<int> levels(std::uint32_t seed, int polls) {
    ManualClock clock;
    SimulatedMeter meter(clock.function(), seed);
    std::vector<int> out;
    for (int i = 0; i < polls; ++i) {
        clock.advanceMs(500);
        out.push_back(u16(meter.respond(frame('A')).reply.value(), 5));
    }
    return out;
}

TEST(SimulatedMeterRoom, LevelsMoveLikeARoom) {
    // 1200 polls at 500 ms are ten minutes. The median must lie between 350 and 500, and the level
    // must change on most polls.
    const auto ten = levels(11, 1200);  // ten minutes of polls
    auto sorted = ten;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    EXPECT_GT(median, 350);
    EXPECT_LT(median, 500);
    int changes = 0;
    for (std::size_t i = 1; i < ten.size(); ++i) changes += ten[i] != ten[i - 1];
    EXPECT_GT(changes, 1000);  // never frozen
    EXPECT_GT(sorted.back(), median + 100) << "no event loud enough in ten minutes";
    // "Quiet" means within 30 of the median; more than half the polls must be quiet.
    const auto quiet =
        std::count_if(ten.begin(), ten.end(), [&](int v) { return std::abs(v - median) < 30; });
    EXPECT_GT(quiet, static_cast<long>(ten.size() / 2)) << "the background should dominate";
}

TEST(SimulatedMeterRoom, SameSeedSameRoom) {
    EXPECT_EQ(levels(5, 200), levels(5, 200));
    EXPECT_NE(levels(5, 200), levels(6, 200));
}

TEST_F(SimulatedMeterTest, ClockRunsAndIsSetByTheClockBlock) {
    clock.advanceMs(35'000);
    Block b = status();
    EXPECT_EQ(b[15], 0x01);
    EXPECT_EQ(b[16], 0x10);

    Block block{};
    block.fill(0xEE);  // the program sends whatever its buffer held in the unused bytes
    const std::uint8_t time[] = {0x58, 0x59, 0x23, 0x31, 0x12};
    std::copy(std::begin(time), std::end(time), block.begin());
    block[6] = 0x09;
    block[7] = 0x00;
    meter.receiveBlock(block);  // not after the set-clock frame: ignored
    EXPECT_EQ(status()[16], 0x10);

    // Only after the set-time key and a 't','c' frame, which gets no reply, does the next block
    // set the clock.
    press(protocol::cmdSetTime);
    ASSERT_FALSE(send(frame('t', 'c')));
    meter.receiveBlock(block);
    b = status();
    // Block bytes 0–2 go to status bytes 15–17, but bytes 3 and 4 land swapped at 20 and 19, and
    // byte 6 goes to 21.
    EXPECT_EQ((std::vector<int>{b[15], b[16], b[17], b[19], b[20], b[21]}),
              (std::vector<int>{0x58, 0x59, 0x23, 0x12, 0x31, 0x09}));
    // Two seconds later every field has moved on, so the running clock continues from the time
    // that was set.
    clock.advanceMs(2'000);
    b = status();
    EXPECT_EQ((std::vector<int>{b[15], b[16], b[17], b[19], b[20], b[21]}),
              (std::vector<int>{0x00, 0x00, 0x00, 0x01, 0x01, 0x10}));

    send(frame('t', 'c'));
    block[4] = 0x13;  // month 13: the meter keeps its clock
    meter.receiveBlock(block);
    EXPECT_EQ(status()[21], 0x10);
}

TEST_F(SimulatedMeterTest, ConfigurationWritesAreReadBack) {
    send(frame('W', 0x00, 0x00, 0x0F, 30));
    EXPECT_EQ(send(frame('Y')).value()[15], 30);
    EXPECT_EQ(send(frame('r', 0, 0, 0x0F)).value()[6], 30);
    send(frame('W', 0x01, 0x00, 0x0F, 30));  // beyond the memory: echoed, not stored
    EXPECT_EQ(send(frame('r', 0x01, 0, 0x0F)).value()[6], 0xFF);
}

struct FaultCase {
    const char* name;
    std::function<void(SimFaults&)> set;
    // Receives the replies to an identify frame and to a status poll made with sequence 9.
    std::function<void(const SimResponse& identify, const SimResponse& status)> check;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class Faults : public SimulatedMeterTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, ShowInTheResponses) {
    // The fault is switched on before either frame is sent, so both responses show it.
    GetParam().set(meter.faults());
    const SimResponse identify = meter.respond(frame('K'));
    const SimResponse poll = meter.respond(frame('A', 0, 0, 0, 9));
    GetParam().check(identify, poll);
}

INSTANTIATE_TEST_SUITE_P(
    Switchable, Faults,
    testing::Values(
        FaultCase{"None", [](SimFaults&) {},
                  [](const SimResponse& i, const SimResponse& s) {
                      EXPECT_TRUE(i.reply && s.reply);
                      EXPECT_EQ(s.delivery, Delivery::Whole);
                      EXPECT_EQ(s.delayMs, 0);
                      EXPECT_EQ((*s.reply)[30], 9);
                  }},
        FaultCase{"NoReply", [](SimFaults& f) { f.noReply = true; },
                  [](const SimResponse& i, const SimResponse& s) { EXPECT_FALSE(i.reply || s.reply); }},
        FaultCase{"LateReply", [](SimFaults& f) { f.lateReplyMs = 1500; },
                  [](const SimResponse& i, const SimResponse& s) {
                      EXPECT_EQ(i.delayMs, 1500);
                      EXPECT_EQ(s.delayMs, 1500);
                  }},
        FaultCase{"WrongSequence", [](SimFaults& f) { f.wrongSequence = true; },
                  [](const SimResponse&, const SimResponse& s) { EXPECT_EQ((*s.reply)[30], 10); }},
        FaultCase{"BadMarkers", [](SimFaults& f) { f.badMarkers = true; },
                  [](const SimResponse&, const SimResponse& s) {
                      EXPECT_NE((*s.reply)[0], 0x02);
                      EXPECT_NE((*s.reply)[31], 0x03);
                  }},
        FaultCase{"EmptyMessages", [](SimFaults& f) { f.framing = Delivery::Empty; },
                  [](const SimResponse& i, const SimResponse& s) {
                      EXPECT_EQ(i.delivery, Delivery::Empty);
                      EXPECT_EQ(s.delivery, Delivery::Empty);
                  }},
        FaultCase{"ClockSecond5A", [](SimFaults& f) { f.clockSecond5A = true; },
                  [](const SimResponse&, const SimResponse& s) {
                      EXPECT_EQ((*s.reply)[15], 0x5A);
                      EXPECT_EQ((*s.reply)[16], 0x09);
                  }},
        FaultCase{"DisconnectAfterOne", [](SimFaults& f) { f.disconnectAfter = 1; },
                  [](const SimResponse& i, const SimResponse& s) {
                      EXPECT_EQ(i.delivery, Delivery::Whole);
                      EXPECT_EQ(s.delivery, Delivery::CutOff);
                  }}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// beginSession restarts the count, so a cut-off connection answers whole again.
TEST_F(SimulatedMeterTest, DisconnectCountsPerConnection) {
    meter.faults().disconnectAfter = 2;
    EXPECT_EQ(meter.respond(frame('K')).delivery, Delivery::Whole);
    EXPECT_EQ(meter.respond(frame('R')).delivery, Delivery::Whole);
    EXPECT_EQ(meter.respond(frame('K')).delivery, Delivery::CutOff);
    meter.beginSession();
    EXPECT_EQ(meter.respond(frame('K')).delivery, Delivery::Whole);
}

}  // namespace
}  // namespace qm764::simmeter

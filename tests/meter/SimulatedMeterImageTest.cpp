// The simulated meter keeps its logger memory in the image format: what it recorded must come back
// out of the parse set for set and sample for sample.
#include <gtest/gtest.h>

#include <vector>

#include "meter/MemoryImage.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/LoggerMemory.h"
#include "platform/simmeter/SimulatedMeter.h"

namespace qm764::meter {
namespace {

using simmeter::LoggedSet;
using simmeter::LoggerMemory;
using simmeter::SimulatedMeter;

// Whole days since 30 Dec 1899 plus the elapsed fraction of the day, so noon adds 0.5.
// DataSetStarts are compared against this count.
double dayCount(const QDateTime& t) {
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// Two BCD digits to an int, such as 0x59 to 59. Digits above 9 are not checked.
int fromBcd(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// Compares each logged set with the parsed store: the sample count, the interval, the mode, the
// BCD start as a day count, the first-sample offset as a running total, and every sample level.
void expectSetsAgree(const std::vector<LoggedSet>& sets, const DataSetStore& store) {
    ASSERT_EQ(store.setCount(), static_cast<int>(sets.size()));
    std::size_t first = 0;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const LoggedSet& set = sets[i];
        SCOPED_TRACE(::testing::Message() << "set " << i);
        EXPECT_EQ(store.DataSetCounts[i], static_cast<int>(set.samples.size()));
        // A logged interval above 60 is expected back as 2.
        EXPECT_EQ(store.DataSetIntervals[i], set.interval > 60 ? 2 : set.interval);
        EXPECT_EQ(store.DataSetModes[i], set.mode);
        const QDateTime start(
            QDate(2000 + fromBcd(set.start[0]), fromBcd(set.start[1]), fromBcd(set.start[2])),
            QTime(fromBcd(set.start[3]), fromBcd(set.start[4]), fromBcd(set.start[5])));
        ASSERT_TRUE(start.isValid());
        EXPECT_DOUBLE_EQ(store.DataSetStarts[i], dayCount(start));
        EXPECT_EQ(store.firstSample(static_cast<int>(i)), first);
        for (std::size_t k = 0; k < set.samples.size(); ++k) {
            const int tenths = set.samples[k];
            // Tenths from 200 to 1400 become dB, so 856 gives 85.6. Tenths outside that span are
            // expected as 0.
            const float want = tenths >= 200 && tenths <= 1400 ? static_cast<float>(tenths * 0.1) : 0.0f;
            ASSERT_FLOAT_EQ(store.SampleLevels[first + k], want) << "sample " << k;
        }
        first += set.samples.size();
    }
    // The store holds exactly the logged samples, with none extra at the end.
    EXPECT_EQ(store.SampleLevels.size(), first);
}

struct Download {
    std::vector<std::uint8_t> image;
    int end = 0;
};

// The frames of a download: the header reply, then blocks up to the stated end rounded up to a whole
// block (a full memory when the end is out of reach), then the end frame.
Download download(SimulatedMeter& meter) {
    using namespace protocol;
    TMeterCommand command{STX, cmdDumpStart, 0, 0, 0, 0, ETX};
    const TMeterReply header = *meter.respond(command).reply;
    Download d;
    const int at = dump::kEndAddress;
    // The end address is three big-endian bytes of the header reply, starting at
    // dump::kEndAddress.
    d.end = header[at] << 16 | header[at + 1] << 8 | header[at + 2];
    const int total = dump::transferTotal(d.end);
    d.image.assign(header.begin(), header.end());
    command[frame::kCode] = cmdDumpNext;
    // Whole block replies are appended until the image reaches transferTotal, so the image can run
    // past the end address.
    while (std::ssize(d.image) < total) {
        const TMeterReply block = *meter.respond(command).reply;
        d.image.insert(d.image.end(), block.begin(), block.end());
    }
    command[frame::kCode] = cmdDumpEnd;
    // The reply to the end frame is discarded.
    meter.respond(command);
    return d;
}

const QDateTime Now(QDate(2024, 3, 5), QTime(8, 0, 0));

// Two record-key presses 21 seconds apart start and stop a recording. Together with the history,
// the logger then holds four sets, the last with at least ten samples. The image is parsed with a
// current time 30 days later, and the last start must equal Now.
TEST(SimulatedMeterImage, HistoryAndANewRecordingComeBackAsRecorded) {
    QDateTime clock = Now;
    SimulatedMeter meter([&clock] { return clock; }, 7);
    const protocol::TMeterCommand rec{protocol::STX, protocol::cmdKeyRec, 0, 0, 0, 0, protocol::ETX};
    meter.respond(rec);
    clock = clock.addSecs(21);
    meter.respond(rec);
    ASSERT_FALSE(meter.recording());
    ASSERT_EQ(meter.logger().setCount(), 4);
    ASSERT_GE(meter.logger().sets().back().samples.size(), 10u);

    const Download d = download(meter);
    EXPECT_EQ(d.end, meter.logger().endAddress());
    DataSetStore store;
    EXPECT_EQ(ParseMemoryImage(d.image, d.end, Now.addDays(30), store), prOk);
    expectSetsAgree(meter.logger().sets(), store);
    EXPECT_DOUBLE_EQ(store.DataSetStarts.back(), dayCount(Now));
}

TEST(SimulatedMeterImage, FullMemoryWithCountsOnPageEdges) {
    LoggerMemory memory;
    int onPageEdge = 0;
    // Sets are added until the memory is full or beginSet refuses one. The minute tens cycle 0 to
    // 5, intervals reach 69 so that some exceed 60, and samples start at 150 so that some fall
    // below 200.
    for (int i = 0; !memory.full(); ++i) {
        const int at = memory.endAddress() + 1;
        LoggedSet set;
        set.start = {0x24, 0x12, 0x31, 0x23, static_cast<std::uint8_t>(i % 6 << 4), 0x59};
        set.interval = static_cast<std::uint8_t>(i % 70);
        set.mode = static_cast<std::uint8_t>(i % 16);
        for (int k = 0; k <= 1 + i % 13; ++k)
            set.samples.push_back(static_cast<std::uint16_t>(150 + (i * 7 + k) % 1300));
        if (!memory.beginSet(set)) break;
        for (auto s : set.samples) memory.addSample(s);
        memory.endSet();
        // Counts sets for which position at + 11 is the last byte of a 256-byte page. More than
        // ten are required.
        if ((at + 11) % 256 == 255) ++onPageEdge;
    }
    ASSERT_GT(onPageEdge, 10);
    ASSERT_GT(memory.setCount(), 1000);
    ASSERT_LE(memory.setCount(), kMaxDataSets);

    DataSetStore store;
    EXPECT_EQ(ParseMemoryImage(memory.image(), memory.endAddress(), Now, store), prOk);
    expectSetsAgree(memory.sets(), store);
}

}  // namespace
}  // namespace qm764::meter

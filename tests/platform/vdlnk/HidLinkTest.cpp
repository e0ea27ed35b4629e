/*
 * Drives HidLink against the hidapi functions of FakeHidapi.h. Each test resets that state, plugs
 * in meters with chosen report descriptors and answers, then checks what the link writes, reads
 * and prints. The link's clock is the one hid_read_timeout advances, so time-out tests run without
 * real waiting. Parameterized suites cover report layouts and reply timing. The single tests cover
 * finding the meter again after an unplug, doing the search and layout work only once, the
 * permission message and the serial number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>

#include "FakeHidapi.h"
#include "platform/vdlnk/HidLink.h"

namespace qm764::vdlnk {
namespace {

using fake::Bytes;
using fake::descriptorOf;
using fake::FakeMeter;
using fake::hid;

// The 32 bytes the meter means to send, each telling its place.
Bytes replyBytes() {
    // kReplySize bytes counting up from 0xA0, so a byte that is out of place, missing or repeated
    // shows at once.
    Bytes reply(protocol::kReplySize);
    std::iota(reply.begin(), reply.end(), std::uint8_t{0xA0});
    return reply;
}

// That reply as count reports of length data bytes, numbered id unless 0; past the reply, filler.
std::vector<Bytes> reportsOf(std::uint8_t id, int length, int count) {
    std::vector<Bytes> reports;
    int at = 0;
    for (int r = 0; r < count; ++r) {
        Bytes report;
        if (id != 0) report.push_back(id);
        // at runs on across reports, so the bytes continue from one report into the next:
        // reportsOf(0, 8, 4) gives 0xA0 to 0xA7, then 0xA8 to 0xAF, and so on up to 0xBF;
        // reportsOf(0, 64, 1) gives the 32 reply bytes, then 32 bytes of 0xEE.
        for (int i = 0; i < length; ++i, ++at) report.push_back(at < protocol::kReplySize ? 0xA0 + at : 0xEE);
        reports.push_back(report);
    }
    return reports;
}

// Joins report lists, used to put an unrelated report ahead of the reply.
std::vector<Bytes> operator+(std::vector<Bytes> a, const std::vector<Bytes>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::array<std::uint8_t, protocol::kFrameSize> Frame = {0x02, 'A', 0, 0, 0, 7, 0x03};
const std::string Path = "/dev/hidraw7";
// The tail of every message printed when the link falls back to its default layout.
const std::string Fallback = "; using unnumbered reports, each reply in one report of 32 bytes\n";

// Each written report is 1 + length bytes (length 0: as long as data) and starts with id; their
// data bytes, joined, are data and then zeros only.
void expectWritten(const std::vector<Bytes>& written, const Bytes& data, std::uint8_t id, int length,
                   std::size_t reports) {
    ASSERT_EQ(written.size(), reports);
    // Length 0 is used by the fallback cases, where each report is exactly as long as what it
    // carries.
    const std::size_t each = length > 0 ? static_cast<std::size_t>(length) : data.size();
    Bytes joined;
    for (const Bytes& report : written) {
        ASSERT_EQ(report.size(), 1 + each);
        EXPECT_EQ(report[0], id);
        joined.insert(joined.end(), report.begin() + 1, report.end());
    }
    Bytes expected = data;
    // The joined bytes beyond the data must be zeros: 32 block bytes in 12-byte reports fill three
    // reports, 36 data bytes, the last 4 of them zero.
    expected.resize(joined.size(), 0);
    EXPECT_EQ(joined, expected);
}

class HidLinkTest : public testing::Test {
protected:
    void SetUp() override { fake::reset(); }
    // Returns a reference into plugged, good only until the next plug, since push_back may move
    // the meters.
    FakeMeter& plug(FakeMeter meter) {
        hid().plugged.push_back(std::move(meter));
        return hid().plugged.back();
    }
    int open() { return link_.VdlnkOpen(MeterVendorId, MeterProductId); }

    // With no ids of its own, the link opens whatever VdlnkOpen is given; its clock is the shared
    // one, so reply deadlines follow the time hid_read_timeout accounts for.
    HidLink link_{std::nullopt, [] { return hid().now; }};
};

struct Shape {
    const char* name;
    std::optional<Bytes> descriptor;  // nothing: unreadable
    std::vector<Bytes> answer;        // what the meter sends for one reply
    bool answered;                    // the read gives the reply
    std::uint8_t writeId;             // every written report starts with it
    int writeLength;                  // data bytes of every written report; 0: as long as what it carries
    std::size_t blockReports;         // reports the 32-byte block takes
    std::string said = "";            // on standard error while opening
    bool readFails = false;
    friend void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }
};

class HidLinkShapes : public HidLinkTest, public testing::WithParamInterface<Shape> {};

TEST_P(HidLinkShapes, ReadsAndWritesTheDeclaredReports) {
    const Shape& c = GetParam();
    // Only one meter is plugged here, so the reference stays good for the whole test.
    FakeMeter& meter = plug({.descriptor = c.descriptor, .readFails = c.readFails});

    testing::internal::CaptureStderr();
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    ASSERT_EQ(link_.VdlnkSetTimeouts(1000, 1000), 0);

    // Had the link read this report, the reply would hold 0x55 bytes instead of the run from 0xA0.
    meter.queued = {Bytes(64, 0x55)};  // an answer to an earlier frame: the write drops it
    meter.answer = c.answer;
    ASSERT_EQ(link_.VdlnkWrite(protocol::kFrameSize, Frame.data()), 0);
    ASSERT_EQ(link_.VdlnkFlush(), 0);
    // Filled with 0x33, so a failed read can be seen to leave the caller's buffer untouched.
    Bytes reply(protocol::kReplySize, 0x33);
    if (c.answered) {
        EXPECT_EQ(link_.VdlnkRead(protocol::kReplySize, reply.data()), 0);
        EXPECT_EQ(reply, replyBytes());
    } else {
        EXPECT_NE(link_.VdlnkRead(protocol::kReplySize, reply.data()), 0);
        EXPECT_EQ(reply, Bytes(protocol::kReplySize, 0x33));
    }
    // The frame always fits in one report; where a fixed length is declared, it is zero-padded up
    // to it.
    expectWritten(meter.written, Bytes(Frame.begin(), Frame.end()), c.writeId, c.writeLength, 1);

    meter.written.clear();
    Bytes block(protocol::kReplySize);
    std::iota(block.begin(), block.end(), std::uint8_t{0x10});
    // The 32-byte block is spread over as many output reports as the layout needs: four of 8
    // bytes, three of 12, otherwise one.
    ASSERT_EQ(link_.VdlnkWriteBlock(protocol::kReplySize, block.data()), 0);
    expectWritten(meter.written, block, c.writeId, c.writeLength, c.blockReports);
}

// NumberedSkipsOtherReports puts a report numbered 5 ahead of the reply, and the link must pass
// over it. PartOfAJoinedReplyMissing sends three of the four 8-byte reports, and ShortReports
// sends two of 16 bytes where 32 are declared; neither counts as a reply. Without a usable
// descriptor the link falls back to unnumbered 32-byte reports, so one 64-byte report still gives
// the reply but four 8-byte ones do not.
INSTANTIATE_TEST_SUITE_P(
    Reports, HidLinkShapes,
    testing::Values(
        Shape{"Unnumbered32", descriptorOf({{0, true, 32}, {0, false, 32}}), reportsOf(0, 32, 1), true, 0, 32,
              1},
        Shape{"Unnumbered64", descriptorOf({{0, true, 64}, {0, false, 64}}), reportsOf(0, 64, 1), true, 0, 64,
              1},
        Shape{"Numbered", descriptorOf({{2, true, 32}, {3, false, 32}}), reportsOf(2, 32, 1), true, 3, 32, 1},
        Shape{"NumberedSkipsOtherReports", descriptorOf({{2, true, 32}, {5, true, 4}, {3, false, 32}}),
              std::vector<Bytes>{{5, 1, 2, 3, 4}} + reportsOf(2, 32, 1), true, 3, 32, 1,
              "qm764: the meter at " + Path + " declares 2 input reports; replies are read from report 2\n"},
        Shape{"Joined8", descriptorOf({{0, true, 8}, {0, false, 8}}), reportsOf(0, 8, 4), true, 0, 8, 4},
        Shape{"Joined8Numbered", descriptorOf({{1, true, 8}, {1, false, 8}}), reportsOf(1, 8, 4), true, 1, 8,
              4},
        Shape{"Joined12", descriptorOf({{0, true, 12}, {0, false, 12}}), reportsOf(0, 12, 3), true, 0, 12, 3},
        Shape{"PartOfAJoinedReplyMissing", descriptorOf({{0, true, 8}, {0, false, 8}}), reportsOf(0, 8, 3),
              false, 0, 8, 4},
        Shape{"ShortReports", descriptorOf({{0, true, 32}, {0, false, 32}}), reportsOf(0, 16, 2), false, 0,
              32, 1},
        Shape{"NoAnswer", descriptorOf({{0, true, 32}, {0, false, 32}}), {}, false, 0, 32, 1},
        Shape{"ReadError", descriptorOf({{0, true, 32}, {0, false, 32}}), reportsOf(0, 32, 1), false, 0, 32,
              1, "", true},
        Shape{"NoOutputReport", descriptorOf({{0, true, 32}}), reportsOf(0, 32, 1), true, 0, 0, 1,
              "qm764: the meter at " + Path + " declares no output report" + Fallback},
        Shape{"DescriptorUnreadable", std::nullopt, reportsOf(0, 64, 1), true, 0, 0, 1,
              "qm764: cannot read the report descriptor of the meter at " + Path + Fallback},
        Shape{"UnreadableJoinsNothing", std::nullopt, reportsOf(0, 8, 4), false, 0, 0, 1,
              "qm764: cannot read the report descriptor of the meter at " + Path + Fallback},
        Shape{"DescriptorMalformed", Bytes{0x85, 0x00}, reportsOf(0, 32, 1), true, 0, 0, 1,
              "qm764: the meter at " + Path + " has a malformed report descriptor" + Fallback}),
    [](const auto& info) { return std::string(info.param.name); });

// Three open and close cycles make one search and one descriptor read, reopen the same path each
// time, and print the malformed-descriptor message only once.
TEST_F(HidLinkTest, FindsTheMeterOnceAndLearnsItsLayoutOnce) {
    plug({.descriptor = Bytes{0x85, 0x00}});  // malformed, so that there is something to say
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(hid().openHandles, 1);
        EXPECT_EQ(link_.VdlnkClose(), 0);
        EXPECT_EQ(hid().openHandles, 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hid().enumerations, 1);
    EXPECT_EQ(hid().descriptorReads, 1);
    EXPECT_EQ(hid().opened, std::vector<std::string>(3, Path));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(HidLinkTest, FindsTheMeterAgainAfterAnUnplug) {
    plug({.descriptor = descriptorOf({{0, true, 32}, {0, false, 32}})});
    ASSERT_EQ(open(), 0);
    link_.VdlnkClose();

    // Back under another node between two transactions: the old path fails, the search finds the new.
    hid().plugged.clear();
    plug({.path = "/dev/hidraw8", .descriptor = descriptorOf({{0, true, 8}, {0, false, 8}})});
    ASSERT_EQ(open(), 0);
    // The remembered path is tried first and fails, then a second search finds hidraw8; that is
    // why Path appears twice.
    EXPECT_EQ(hid().opened, (std::vector<std::string>{Path, Path, "/dev/hidraw8"}));
    EXPECT_EQ(hid().enumerations, 2);
    ASSERT_EQ(link_.VdlnkWrite(protocol::kFrameSize, Frame.data()), 0);
    // 8-byte reports show that the layout was learned again for the new node.
    expectWritten(hid().plugged[0].written, Bytes(Frame.begin(), Frame.end()), 0, 8, 1);
    link_.VdlnkClose();

    // Gone for a transaction, then another meter under the same node: its layout is learned anew.
    hid().plugged.clear();
    // With nothing plugged in, the open fails.
    EXPECT_NE(open(), 0);
    plug({.path = "/dev/hidraw8", .descriptor = descriptorOf({{4, true, 64}, {4, false, 64}})});
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(link_.VdlnkWrite(protocol::kFrameSize, Frame.data()), 0);
    // Report 4 of 64 bytes, not the 8-byte layout learned before for this same path.
    expectWritten(hid().plugged[0].written, Bytes(Frame.begin(), Frame.end()), 4, 64, 1);
}

// The other device's vendor id keeps it out of the search, so nothing is opened and nothing
// printed, even on the second try; the meter plugged in afterwards is still found, so a failed
// search is not remembered.
TEST_F(HidLinkTest, NoMeterIsNoMessageAndAMeterPluggedInLaterIsFound) {
    plug({.path = "/dev/hidraw3", .vendorId = 0x1234});  // some other device
    testing::internal::CaptureStderr();
    EXPECT_NE(open(), 0);
    EXPECT_NE(open(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(hid().opened.empty());
    // Without an open device, setting time-outs fails.
    EXPECT_NE(link_.VdlnkSetTimeouts(1000, 1000), 0);

    plug({.descriptor = descriptorOf({{0, true, 32}, {0, false, 32}})});
    EXPECT_EQ(open(), 0);
}

TEST_F(HidLinkTest, OpensTheIdentifiersItWasMadeFor) {
    // Explicit ids override those passed to VdlnkOpen: the meter with the program's ids is passed
    // over, and only the 0x1234:0xABCD one at hidraw9 is opened.
    HidLink link(std::pair<std::uint16_t, std::uint16_t>{0x1234, 0xABCD});
    plug({.descriptor = descriptorOf({{0, true, 32}, {0, false, 32}})});
    EXPECT_NE(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    plug({.path = "/dev/hidraw9", .vendorId = 0x1234, .productId = 0xABCD});
    testing::internal::CaptureStderr();
    EXPECT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    // Discards the fallback message printed because that meter has no descriptor.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(hid().opened, std::vector<std::string>{"/dev/hidraw9"});
}

TEST_F(HidLinkTest, SaysOnceThatTheNodeMayNotBeOpenedAndWhichRuleHelps) {
    plug({.descriptor = descriptorOf({{0, true, 32}, {0, false, 32}}), .accessDenied = true});
    // Before anything has gone wrong, there is no trouble to take.
    EXPECT_EQ(link_.takeTrouble(), "");
    testing::internal::CaptureStderr();
    EXPECT_NE(open(), 0);
    EXPECT_NE(open(), 0);
    // Two refused opens print the message only once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "qm764: no permission to open the meter at " + Path +
                  ": the rule /usr/lib/udev/rules.d/70-qm764.rules lets the user at the computer's own seat "
                  "open it; unplug and plug the meter in again (/usr/share/doc/qm764/README.md, \"Using a "
                  "real meter\")\n");
    // The window's words: the installed rule and what to do, at the seat and from afar.
    const std::string trouble = link_.takeTrouble();
    for (const char* says : {"may not open it", "/usr/lib/udev/rules.d/70-qm764.rules",
                             "Unplug the meter and plug it in again", "remote session", "group"}) {
        EXPECT_NE(trouble.find(says), std::string::npos) << says;
    }
    // takeTrouble hands the text over once; a second call gives an empty string.
    EXPECT_EQ(link_.takeTrouble(), "");

    hid().plugged[0].accessDenied = false;  // the rule is in
    EXPECT_EQ(open(), 0);
    // A successful open leaves no trouble behind.
    EXPECT_EQ(link_.takeTrouble(), "");
}

TEST_F(HidLinkTest, ReadsTheSerialNumber) {
    plug({.descriptor = descriptorOf({{0, true, 32}, {0, false, 32}}), .serial = L"QM764-0042"});
    ASSERT_EQ(open(), 0);
    char serial[kSerialBufferSize] = "stale";
    EXPECT_EQ(link_.VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    EXPECT_STREQ(serial, "QM764-0042");
    char small[5] = "xxxx";
    // A 5-byte buffer keeps four characters and the terminator.
    EXPECT_EQ(link_.VdlnkGetSerial(0, small, sizeof small), 0);
    EXPECT_STREQ(small, "QM76");
}

struct Timing {
    const char* name;
    int timeoutMs;
    int reportGapMs;  // between the 8-byte reports of one reply
    int lateMs;       // how late each wait ends
    bool answered;
    friend void PrintTo(const Timing& c, std::ostream* os) { *os << c.name; }
};

class HidLinkTiming : public HidLinkTest, public testing::WithParamInterface<Timing> {};

TEST_P(HidLinkTiming, TheTimeOutHoldsForTheWholeReply) {
    const Timing& c = GetParam();
    FakeMeter& meter =
        plug({.descriptor = descriptorOf({{0, true, 8}, {0, false, 8}}), .reportGapMs = c.reportGapMs});
    hid().lateMs = c.lateMs;
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(link_.VdlnkSetTimeouts(c.timeoutMs, c.timeoutMs), 0);
    meter.answer = reportsOf(0, 8, 4);
    ASSERT_EQ(link_.VdlnkWrite(protocol::kFrameSize, Frame.data()), 0);
    Bytes reply(protocol::kReplySize);
    // The reply needs four 8-byte reports, and the time-out covers all of them together, not each
    // read on its own.
    EXPECT_EQ(link_.VdlnkRead(protocol::kReplySize, reply.data()) == 0, c.answered);
    EXPECT_GE(hid().shortestReadWait, 0);  // hidapi waits for ever on a negative time-out
}

// A time-out of 0 still takes reports already queued with no gap. At 20 ms apart the fourth report
// comes at 80, inside 100; at 30 ms it would come at 120. With 30 ms gaps and each wait ending 5
// ms late, three reports take 105 ms, so the deadline passes before the fourth.
INSTANTIATE_TEST_SUITE_P(Replies, HidLinkTiming,
                         testing::Values(Timing{"AllQueuedAndNoTimeToWait", 0, 0, 0, true},
                                         Timing{"FourReportsIn80Of100Ms", 100, 20, 0, true},
                                         Timing{"FourReportsIn120Of100Ms", 100, 30, 0, false},
                                         Timing{"WokenLatePastTheDeadline", 100, 30, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::vdlnk

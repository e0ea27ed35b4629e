/*
 * Drives SimLink over an in-process SimulatedMeter whose time comes from a manual clock. The tests
 * cover the poll exchange, size and open-state checks, the fault switches on meter->faults(), and
 * the clock and serial calls. Each test gets a fresh fixture whose SetUp opens the link with
 * one-second time-outs. Faults are set on the same meter the link holds, so they take effect on
 * the next exchange. Byte 30 of a poll's reply carries the poll's sequence back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/vdlnk/SimLink.h"

namespace qm764::vdlnk {
namespace {

using test::Block;
using test::Frame;
using test::frame;

class SimLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(link.VdlnkClose(), 0);  // harmless before any open
        ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
        ASSERT_EQ(link.VdlnkSetTimeouts(1000, 1000), 0);
    }
    int write(const Frame& f) { return link.VdlnkWrite(protocol::kFrameSize, f.data()); }
    int read() { return link.VdlnkRead(protocol::kReplySize, reply.data()); }
    // One poll as the program makes it: write, flush, read.
    int poll(std::uint8_t sequence) {
        // The write's result is ignored; a failed write shows up as a failed read.
        write(frame('A', 0, 0, 0, sequence));
        link.VdlnkFlush();
        return read();
    }

    // Declaration order matters: members are built in this order, and each one here is built from
    // the one before it.
    test::ManualClock clock;
    std::shared_ptr<simmeter::SimulatedMeter> meter =
        std::make_shared<simmeter::SimulatedMeter>(clock.function());
    SimLink link{meter};
    Block reply{};
};

TEST_F(SimLinkTest, PollReturnsTheEchoOfItsSequence) {
    ASSERT_EQ(poll(42), 0);
    EXPECT_EQ(reply[30], 42);
    ASSERT_EQ(poll(43), 0);
    EXPECT_EQ(reply[30], 43);
}

TEST_F(SimLinkTest, AFrameWithoutAnswerLeavesNothingToRead) {
    EXPECT_EQ(write(frame('R')), 0);
    EXPECT_NE(read(), 0);
}

TEST_F(SimLinkTest, WrongSizesFail) {
    const Frame f = frame('K');
    // Sizes other than the frame and reply sizes are refused by writes, blocks and reads alike.
    EXPECT_NE(link.VdlnkWrite(6, f.data()), 0);
    EXPECT_NE(link.VdlnkWriteBlock(7, f.data()), 0);
    // A reply is now waiting, so the read below fails only because of its size.
    write(f);
    EXPECT_NE(link.VdlnkRead(31, reply.data()), 0);
}

TEST_F(SimLinkTest, NothingWorksWhileClosed) {
    // Closes the link that SetUp opened.
    link.VdlnkClose();
    char serial[kSerialBufferSize];
    EXPECT_NE(write(frame('K')), 0);
    EXPECT_NE(read(), 0);
    EXPECT_NE(link.VdlnkSetTimeouts(1000, 1000), 0);
    EXPECT_NE(link.VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
}

TEST_F(SimLinkTest, ALateReplyWithinTheTimeOutArrives) {
    meter->faults().lateReplyMs = 400;
    EXPECT_EQ(poll(1), 0);
    // A reply 400 ms late arrives within the 1000 ms time-out, but fails once the time-out drops
    // to 100 ms.
    link.VdlnkSetTimeouts(100, 100);
    EXPECT_NE(poll(2), 0);
    // The reply that came too late is flushed away by the next poll, never taken for its answer.
    meter->faults().lateReplyMs = 0;
    ASSERT_EQ(poll(3), 0);
    EXPECT_EQ(reply[30], 3);
}

TEST_F(SimLinkTest, WithoutFlushAStaleReplyIsReadFirst) {
    meter->faults().lateReplyMs = 400;
    link.VdlnkSetTimeouts(100, 100);
    EXPECT_NE(poll(1), 0);
    meter->faults().lateReplyMs = 0;
    // No flush here, so the late answer to poll 1 is what this read takes, as the check on byte 30
    // shows.
    write(frame('A', 0, 0, 0, 2));
    ASSERT_EQ(read(), 0);
    EXPECT_EQ(reply[30], 1);
}

TEST_F(SimLinkTest, BrokenMessagesFailTheRead) {
    // Empty and short deliveries each fail one read; switching back to Whole restores normal
    // replies.
    for (simmeter::Delivery broken : {simmeter::Delivery::Empty, simmeter::Delivery::Short}) {
        meter->faults().framing = broken;
        EXPECT_NE(poll(1), 0);
    }
    meter->faults().framing = simmeter::Delivery::Whole;
    EXPECT_EQ(poll(2), 0);
}

TEST_F(SimLinkTest, ADroppedConnectionFailsUntilReopened) {
    // The first poll gets through, the second hits the drop, and writes fail as well until the
    // link is opened again.
    meter->faults().disconnectAfter = 1;
    EXPECT_EQ(poll(1), 0);
    EXPECT_NE(poll(2), 0);
    EXPECT_NE(write(frame('K')), 0);
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    EXPECT_EQ(poll(3), 0);
}

TEST_F(SimLinkTest, SetClockTakesTheBlockAfterTheFrame) {
    Block block{0x00, 0x30, 0x08, 0x01, 0x02, 0x00, 0x27, 0x00};
    // The clock frame is written and flushed first; the block then follows with the reply size.
    write(frame('t', 'c'));
    link.VdlnkFlush();
    ASSERT_EQ(link.VdlnkWriteBlock(protocol::kReplySize, block.data()), 0);
    EXPECT_EQ(meter->meterTime(), QDateTime(QDate(2027, 2, 1), QTime(8, 30, 0)));
}

TEST_F(SimLinkTest, SerialIsZeroTerminatedAndFitsTheBuffer) {
    char serial[kSerialBufferSize];
    ASSERT_EQ(link.VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    EXPECT_EQ(std::string(serial), meter->serialNumber());
    char small[5];
    // A five-byte buffer receives four characters and the terminating zero.
    ASSERT_EQ(link.VdlnkGetSerial(0, small, sizeof small), 0);
    EXPECT_EQ(std::string(small), meter->serialNumber().substr(0, 4));
}

}  // namespace
}  // namespace qm764::vdlnk

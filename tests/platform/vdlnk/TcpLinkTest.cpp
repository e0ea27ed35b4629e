#include <gtest/gtest.h>

#include <ostream>

#include <QElapsedTimer>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "MeterProcess.h"
#include "TestSupport.h"
#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/TcpLink.h"

namespace qm764::vdlnk {
namespace {

using test::Block;
using test::Frame;
using test::frame;
using test::MeterProcess;

// A link on a running meter process, opened with the given read time-out.
class TcpSession {
public:
    TcpSession(const MeterProcess& meter, int timeoutMs) : link_("127.0.0.1", meter.port()) {
        EXPECT_NE(meter.port(), 0) << "qm764-meter-sim did not start";
        opened = link_.VdlnkOpen(MeterVendorId, MeterProductId) == 0 &&
                 link_.VdlnkSetTimeouts(timeoutMs, timeoutMs) == 0;
    }
    // Write, flush, read; the result of the read.
    int exchange(const Frame& f) {
        link_.VdlnkWrite(protocol::kFrameSize, f.data());
        link_.VdlnkFlush();
        return link_.VdlnkRead(protocol::kReplySize, reply.data());
    }
    TcpLink& link() { return link_; }

    bool opened = false;
    Block reply{};

private:
    TcpLink link_;
};

TEST(TcpLink, TalksToTheMeterProcess) {
    MeterProcess meter;
    TcpSession session(meter, 1000);
    ASSERT_TRUE(session.opened);
    ASSERT_EQ(session.exchange(frame('K')), 0);
    EXPECT_EQ(std::string(session.reply.begin() + 23, session.reply.begin() + 26), "764");
    ASSERT_EQ(session.exchange(frame('A', 0, 0, 0, 77)), 0);
    EXPECT_EQ(session.reply[30], 77);

    char serial[kSerialBufferSize] = "stale";
    ASSERT_EQ(session.link().VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    EXPECT_EQ(std::string(serial).rfind("SIM764-", 0), 0u) << serial;

    const Block clock{0x00, 0x00, 0x12, 0x24, 0x12, 0x00, 0x30, 0x00};
    const Frame setTime = frame('t', 'c');
    ASSERT_EQ(session.link().VdlnkWrite(protocol::kFrameSize, setTime.data()), 0);
    session.link().VdlnkFlush();
    ASSERT_EQ(session.link().VdlnkWriteBlock(protocol::kReplySize, clock.data()), 0);
    ASSERT_EQ(session.exchange(frame('A', 0, 0, 0, 78)), 0);
    EXPECT_EQ(session.reply[17], 0x12);
    EXPECT_EQ(session.reply[21], 0x30);

    EXPECT_NE(session.link().VdlnkWrite(6, setTime.data()), 0);
    EXPECT_NE(session.link().VdlnkRead(31, session.reply.data()), 0);
}

TEST(TcpLink, TheMeterKeepsItsStateAcrossConnections) {
    MeterProcess meter;
    {
        TcpSession first(meter, 1000);
        ASSERT_TRUE(first.opened);
        const Frame level = frame('L');
        ASSERT_EQ(first.link().VdlnkWrite(protocol::kFrameSize, level.data()), 0);
        first.link().VdlnkClose();
    }
    TcpSession second(meter, 1000);
    ASSERT_TRUE(second.opened);
    ASSERT_EQ(second.exchange(frame('A', 0, 0, 0, 1)), 0);
    EXPECT_EQ(second.reply[3], protocol::kRange30To90);
}

struct TcpFaultCase {
    const char* name;
    QStringList options;
    int timeoutMs;
    bool readSucceeds;
    int minMs, maxMs;  // how long the exchange may take
    std::function<void(const Block&)> check = {};
    friend void PrintTo(const TcpFaultCase& c, std::ostream* os) { *os << c.name; }
};

class TcpFaults : public testing::TestWithParam<TcpFaultCase> {};

TEST_P(TcpFaults, FailWithinTheTimeOutOrDeliverAsSent) {
    const TcpFaultCase& c = GetParam();
    MeterProcess meter(c.options);
    TcpSession session(meter, c.timeoutMs);
    ASSERT_TRUE(session.opened);
    QElapsedTimer timer;
    timer.start();
    const int result = session.exchange(frame('A', 0, 0, 0, 5));
    const auto elapsed = timer.elapsed();
    EXPECT_EQ(result == 0, c.readSucceeds);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
    if (c.check) c.check(session.reply);
}

INSTANTIATE_TEST_SUITE_P(
    ToolOptions, TcpFaults,
    testing::Values(
        // Broken answers fail at once, well inside the time-out; missing ones fail when it runs out.
        TcpFaultCase{"NoReply", {"--no-reply"}, 300, false, 290, 1300},
        TcpFaultCase{"LateWithinTimeOut", {"--late-reply", "200"}, 2000, true, 190, 1900},
        TcpFaultCase{"LateBeyondTimeOut", {"--late-reply", "1500"}, 150, false, 140, 1000},
        TcpFaultCase{"EmptyMessage", {"--bad-length", "empty"}, 2000, false, 0, 1500},
        TcpFaultCase{"ShortMessage", {"--bad-length", "short"}, 2000, false, 0, 1500},
        TcpFaultCase{"CutMidMessage", {"--disconnect-after", "0"}, 2000, false, 0, 1500},
        TcpFaultCase{"WrongSequence",
                     {"--wrong-sequence"},
                     2000,
                     true,
                     0,
                     1500,
                     [](const Block& b) { EXPECT_EQ(b[30], 6); }},
        TcpFaultCase{"BadMarkers",
                     {"--bad-markers"},
                     2000,
                     true,
                     0,
                     1500,
                     [](const Block& b) { EXPECT_EQ(b[0], 0xFD); }},
        TcpFaultCase{"ClockSecond5A",
                     {"--clock-second-5a"},
                     2000,
                     true,
                     0,
                     1500,
                     [](const Block& b) { EXPECT_EQ(b[15], 0x5A); }}),
    [](const testing::TestParamInfo<TcpFaultCase>& info) { return info.param.name; });

TEST(TcpLink, ADroppedConnectionFailsUntilReopened) {
    MeterProcess meter({"--disconnect-after", "1"});
    TcpSession session(meter, 3000);
    ASSERT_TRUE(session.opened);
    EXPECT_EQ(session.exchange(frame('K')), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(session.exchange(frame('K')), 0);
    EXPECT_LT(timer.elapsed(), 2000);  // the drop ends the read, not the time-out
    const Frame identify = frame('K');
    EXPECT_NE(session.link().VdlnkWrite(protocol::kFrameSize, identify.data()), 0);
    ASSERT_EQ(session.link().VdlnkOpen(MeterVendorId, MeterProductId), 0);
    EXPECT_EQ(session.exchange(frame('K')), 0);
}

TEST(TcpLink, AReplyTooLateCanStillBeReadAndTheNextPollGetsItsOwn) {
    MeterProcess meter({"--late-reply", "500"});
    TcpSession session(meter, 50);
    ASSERT_TRUE(session.opened);
    EXPECT_NE(session.exchange(frame('A', 0, 0, 0, 1)), 0);
    session.link().VdlnkSetTimeouts(2000, 2000);
    ASSERT_EQ(session.link().VdlnkRead(protocol::kReplySize, session.reply.data()), 0);
    EXPECT_EQ(session.reply[30], 1);
    ASSERT_EQ(session.exchange(frame('A', 0, 0, 0, 2)), 0);
    EXPECT_EQ(session.reply[30], 2);
}

// What a flush keeps: bytes in before the write, bytes in between write and flush, bytes after it.
struct StaleCase {
    const char* name;
    std::vector<std::uint8_t> beforeWrite, beforeFlush, afterFlush;
    std::vector<std::vector<std::uint8_t>> kept;  // the messages read afterwards, in order
    friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }
};

class StaleMessages : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleMessages, OnlyWholeMessagesBegunBeforeTheWriteAreDropped) {
    const StaleCase& c = GetParam();
    tcp::ReceiveBuffer buffer;
    buffer.append(c.beforeWrite.data(), c.beforeWrite.size());
    buffer.markStale();
    buffer.append(c.beforeFlush.data(), c.beforeFlush.size());
    buffer.discardStale();
    buffer.append(c.afterFlush.data(), c.afterFlush.size());
    std::vector<std::vector<std::uint8_t>> kept;
    std::vector<std::uint8_t> message;
    for (tcp::Take t; (t = buffer.take(message)) != tcp::Take::Incomplete;)
        kept.push_back(t == tcp::Take::Empty ? std::vector<std::uint8_t>{} : message);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(buffer.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ReceiveBuffer, StaleMessages,
    testing::Values(
        StaleCase{"AllBefore", {1, 0xA, 0, 2, 0xB, 0xC}, {1, 0xD}, {}, {{0xD}}},
        StaleCase{"CompletedAfterTheWrite", {3, 0xA, 0xB}, {0xC, 1, 0xD}, {}, {{0xD}}},
        StaleCase{"StillArrivingAtTheFlush", {3, 0xA}, {}, {0xB, 0xC, 1, 0xD}, {{0xA, 0xB, 0xC}, {0xD}}},
        StaleCase{"NothingBefore", {}, {0, 1, 0xD}, {}, {{}, {0xD}}},
        StaleCase{"LengthByteOnlyBefore", {2}, {0xA}, {0xB, 1, 0xD}, {{0xA, 0xB}, {0xD}}}),
    [](const testing::TestParamInfo<StaleCase>& info) { return info.param.name; });

// A loopback address with the port the kernel picked for the socket.
std::uint16_t bindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A meter played by the test itself on a plain socket, to control when each byte arrives.
class HandPlayedMeter {
public:
    HandPlayedMeter() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        port = bindLoopback(listener_.get());
        ::listen(listener_.get(), 1);
    }
    void accept() { client_.reset(::accept(listener_.get(), nullptr, nullptr)); }
    // Returns once the link's side has acknowledged the bytes, so they count as arrived before
    // whatever the link does next, however slowly the machine runs.
    void send(std::vector<std::uint8_t> bytes) {
        ::send(client_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int unacknowledged = 0;
        while (::ioctl(client_.get(), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void sendReply(std::uint8_t fill) {
        std::vector<std::uint8_t> message(1 + protocol::kReplySize, fill);
        message[0] = protocol::kReplySize;
        send(message);
    }
    // Blocks until a message of the link with size bytes is in.
    void receive(int size) {
        std::vector<std::uint8_t> message(1 + static_cast<std::size_t>(size));
        ::recv(client_.get(), message.data(), message.size(), MSG_WAITALL);
    }
    void receiveFrame() { receive(protocol::kFrameSize); }
    int socket() const { return client_.get(); }

    std::uint16_t port = 0;

private:
    tcp::UniqueFd listener_;
    tcp::UniqueFd client_;
};

TEST(TcpLink, FlushDiscardsWhatCameBeforeTheFrameButNotItsAnswer) {
    HandPlayedMeter meter;
    TcpLink link("127.0.0.1", meter.port);
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    meter.accept();
    link.VdlnkSetTimeouts(1000, 1000);
    meter.sendReply(0xAA);  // a stale answer nobody read
    const Frame poll = frame('A');
    ASSERT_EQ(link.VdlnkWrite(protocol::kFrameSize, poll.data()), 0);
    meter.receiveFrame();
    meter.sendReply(0xBB);  // the meter answers before the program reaches its flush
    link.VdlnkFlush();
    Block reply{};
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(reply[0], 0xBB);
}

TEST(TcpLink, AStaleAnswerReadBeforeTheFlushLeavesTheNewAnswerAlone) {
    HandPlayedMeter meter;
    TcpLink link("127.0.0.1", meter.port);
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    meter.accept();
    link.VdlnkSetTimeouts(1000, 1000);
    meter.sendReply(0xAA);
    const Frame poll = frame('A');
    ASSERT_EQ(link.VdlnkWrite(protocol::kFrameSize, poll.data()), 0);
    meter.receiveFrame();
    Block reply{};
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(reply[0], 0xAA);
    meter.sendReply(0xBB);
    link.VdlnkFlush();
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(reply[0], 0xBB);
}

TEST(TcpLink, EachMalformedMessageFailsOneReadAndTheStreamStaysInStep) {
    HandPlayedMeter meter;
    TcpLink link("127.0.0.1", meter.port);
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    meter.accept();
    link.VdlnkSetTimeouts(1000, 1000);
    meter.send({0});           // length 0
    meter.send({3, 1, 2, 3});  // a message of the wrong length
    meter.sendReply(0xCC);
    Block reply{};
    EXPECT_NE(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_NE(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(reply[31], 0xCC);
    char serial[kSerialBufferSize] = "stale";
    // Sent before the request, a length 0 would be an old message the request discards, so the
    // meter answers the request itself.
    std::thread answer([&meter] {
        meter.receive(1);
        meter.send({0});  // an empty serial answer is no serial
    });
    EXPECT_NE(link.VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    answer.join();
    EXPECT_STREQ(serial, "");
}

// A peer that sends without pause: the pattern over and over, total bytes (0: until stopped).
struct FloodCase {
    const char* name;
    std::uint8_t length;  // the length byte of each message; 0 makes every byte an empty message
    std::size_t total;
    friend void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }
};

class TcpFlood : public testing::TestWithParam<FloodCase> {};

TEST_P(TcpFlood, EveryCallKeepsToItsTimeOutAndMemoryStaysBounded) {
    const FloodCase& c = GetParam();
    constexpr int kTimeoutMs = 300;
    constexpr int kMarginMs = 700;  // a busy machine's scheduling, not the link's waiting
    HandPlayedMeter meter;
    TcpLink link("127.0.0.1", meter.port);
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    meter.accept();
    link.VdlnkSetTimeouts(kTimeoutMs, kTimeoutMs);

    std::atomic<bool> stop{false};
    std::atomic<std::size_t> sent{0};
    std::thread peer([&, fd = meter.socket()] {
        std::vector<std::uint8_t> chunk(64 * 1024, 0);
        if (c.length > 0)
            for (std::size_t i = 0; i < chunk.size(); i += 1 + c.length) chunk[i] = c.length;
        while (!stop && (c.total == 0 || sent < c.total)) {
            const std::size_t n = c.total == 0 ? chunk.size() : std::min(chunk.size(), c.total - sent);
            const ssize_t r = ::send(fd, chunk.data(), n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (r > 0) {
                sent += static_cast<std::size_t>(r);
            } else if (r < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 20);
            } else {
                return;  // the link hung up
            }
        }
    });
    // The flood is under way before the write: all of it, or plenty for an endless one.
    const std::size_t before = c.total > 0 ? c.total : 256 * 1024;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sent < before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const Frame poll = frame('A', 0, 0, 0, 1);
    Block reply{};
    const std::pair<const char*, std::function<int()>> calls[] = {
        {"write", [&] { return link.VdlnkWrite(protocol::kFrameSize, poll.data()); }},
        {"flush", [&] { return link.VdlnkFlush(); }},
        {"read", [&] { return link.VdlnkRead(protocol::kReplySize, reply.data()); }},
        {"serial",
         [&] {
             char serial[kSerialBufferSize];
             return link.VdlnkGetSerial(0, serial, kSerialBufferSize);
         }},
    };
    for (const auto& [name, call] : calls) {
        QElapsedTimer timer;
        timer.start();
        call();
        EXPECT_LE(timer.elapsed(), kTimeoutMs + kMarginMs) << name;
        EXPECT_LE(link.bufferedBytes(), TcpLink::kReceiveLimit) << name;
    }
    EXPECT_FALSE(link.isOpen()) << "a peer that sends more than anyone reads is dropped";
    stop = true;
    peer.join();

    // A good meter on the next connection is heard as before.
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    meter.accept();
    ASSERT_EQ(link.VdlnkWrite(protocol::kFrameSize, poll.data()), 0);
    meter.receiveFrame();
    meter.sendReply(0xBB);
    EXPECT_EQ(link.VdlnkFlush(), 0);
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(reply[0], 0xBB);
}

INSTANTIATE_TEST_SUITE_P(Peers, TcpFlood,
                         testing::Values(FloodCase{"MegabyteOfZeroBytes", 0, 1 << 20},
                                         FloodCase{"MegabyteOfOneByteMessages", 1, 1 << 20},
                                         FloodCase{"StreamingFromAThread", 1, 0}),
                         [](const testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

TEST(TcpLink, OpenFailsWithinASecondWhenNothingAccepts) {
    // Bound but never listening, so connecting is refused; held for the whole test so that no
    // meter started meanwhile by another test can take the port.
    const tcp::UniqueFd bound(::socket(AF_INET, SOCK_STREAM, 0));
    const std::uint16_t refusing = bindLoopback(bound.get());
    for (const auto& [host, port] :
         {std::pair<std::string, std::uint16_t>{"127.0.0.1", refusing}, {"192.0.2.1", 7640}}) {
        TcpLink link(host, port);
        QElapsedTimer timer;
        timer.start();
        EXPECT_NE(link.VdlnkOpen(MeterVendorId, MeterProductId), 0) << host;
        EXPECT_LT(timer.elapsed(), 1500) << host;
        const Frame identify = frame('K');
        EXPECT_NE(link.VdlnkWrite(protocol::kFrameSize, identify.data()), 0);
        EXPECT_EQ(link.VdlnkClose(), 0);
    }
}

// A listening loopback socket, and a resolver that names it and counts how often it is asked.
class NamedListener {
public:
    NamedListener() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        port = bindLoopback(listener_.get());
        ::listen(listener_.get(), 8);
    }
    std::vector<TcpAddress> loopback() const {
        TcpAddress a;
        auto* in = reinterpret_cast<sockaddr_in*>(&a.address);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        in->sin_port = htons(port);
        a.length = sizeof(sockaddr_in);
        a.family = AF_INET;
        return {a};
    }
    // Finds the listener or nothing, as the list says for each call in turn; its last entry once it runs out.
    TcpResolver answering(std::vector<bool> found) {
        return [this, found](const std::string& host, std::uint16_t) {
            EXPECT_EQ(host, "meter.test");
            const std::size_t call = calls++;
            return found[std::min(call, found.size() - 1)] ? loopback() : std::vector<TcpAddress>{};
        };
    }
    std::uint16_t port = 0;
    std::atomic<int> calls = 0;

private:
    tcp::UniqueFd listener_;
};

// The main timer opens the link twice a second: the host name is looked up once, not at every open.
TEST(TcpLinkHostName, ResolvedOnceAndAgainOnlyAfterItFailed) {
    const struct {
        const char* name;
        std::vector<bool> found;   // what each resolve finds
        std::vector<bool> opened;  // what each open gives
        int calls;
    } cases[] = {
        {"found at once", {true}, {true, true, true, true, true}, 1},
        {"unknown at first", {false, true}, {false, true, true, true}, 2},
        {"never known", {false}, {false, false, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NamedListener listener;
        TcpLink link("meter.test", listener.port, listener.answering(c.found));
        for (std::size_t i = 0; i < c.opened.size(); ++i) {
            EXPECT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId) == 0, c.opened[i]) << "open " << i;
            link.VdlnkClose();
        }
        EXPECT_EQ(listener.calls, c.calls);
    }
}

TEST(TcpLinkHostName, NumericAddressAsksNoResolver) {
    NamedListener listener;
    TcpLink link("127.0.0.1", listener.port, listener.answering({false}));
    EXPECT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    EXPECT_EQ(listener.calls, 0);
}

// A resolver that hangs holds an open no longer than its connect time-out, and no open after it
// stacks another lookup on the hung one; once it answers, the next open connects.
TEST(TcpLinkHostName, AStalledResolverCostsAnOpenItsTimeOutOnly) {
    NamedListener listener;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    TcpLink link("meter.test", listener.port, [&, released](const std::string&, std::uint16_t) {
        ++listener.calls;
        released.wait();
        return listener.loopback();
    });
    for (int open = 0; open < 2; ++open) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_NE(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
        EXPECT_LT(timer.elapsed(), TcpLink::kConnectTimeoutMs + 500);
    }
    release.set_value();
    EXPECT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    EXPECT_EQ(listener.calls, 1);
}

}  // namespace
}  // namespace qm764::vdlnk

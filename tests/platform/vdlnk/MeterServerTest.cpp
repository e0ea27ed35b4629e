// qm764-meter-sim against clients that send and never read their answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "MeterProcess.h"
#include "TestSupport.h"
#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/TcpLink.h"

namespace qm764::vdlnk {
namespace {

using Clock = std::chrono::steady_clock;
using test::Block;
using test::Frame;
using test::frame;
using test::MeterProcess;

// A client with a small receive buffer, so unread answers back up to the server soon.
tcp::UniqueFd connectNonReader(std::uint16_t port) {
    tcp::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 4096;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

// Sends up to count status polls without reading anything; stops when the server has taken none for
// a while or hung up. Returns how many went out.
std::size_t sendPolls(int fd, std::size_t count) {
    const Frame poll = frame('A', 0, 0, 0, 1);
    const auto message = tcp::frameMessage(poll.data(), protocol::kFrameSize);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), message.begin(), message.end());
    std::size_t sent = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (sent < bytes.size() && Clock::now() < deadline) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) break;  // the server stopped taking them in
        } else {
            break;
        }
    }
    return sent / message.size();
}

TEST(MeterServer, AClientThatStopsReadingDoesNotKeepTheNextFromTheMeter) {
    MeterProcess meter;
    ASSERT_NE(meter.port(), 0);
    const tcp::UniqueFd stalled = connectNonReader(meter.port());
    ASSERT_TRUE(stalled);
    sendPolls(stalled.get(), 100000);

    TcpLink link("127.0.0.1", meter.port());
    ASSERT_EQ(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    ASSERT_EQ(link.VdlnkSetTimeouts(1000, 1000), 0);
    const Frame identify = frame('K');
    ASSERT_EQ(link.VdlnkWrite(protocol::kFrameSize, identify.data()), 0);
    link.VdlnkFlush();
    Block reply{};
    ASSERT_EQ(link.VdlnkRead(protocol::kReplySize, reply.data()), 0);
    EXPECT_EQ(std::string(reply.begin() + 23, reply.begin() + 26), "764");
}

TEST(MeterServer, DropsAClientWhoseAnswersPileUp) {
    MeterProcess meter;
    ASSERT_NE(meter.port(), 0);
    const tcp::UniqueFd stalled = connectNonReader(meter.port());
    ASSERT_TRUE(stalled);
    const std::size_t polls = sendPolls(stalled.get(), 100000);

    // Reading now: a server that kept every answer would deliver them all and stay connected.
    std::size_t received = 0;
    bool hungUp = false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (!hungUp && Clock::now() < deadline) {
        pollfd p{stalled.get(), POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(stalled.get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n > 0) received += static_cast<std::size_t>(n);
        hungUp = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
    }
    EXPECT_TRUE(hungUp);
    EXPECT_LT(received, polls * (1 + protocol::kReplySize));
}

}  // namespace
}  // namespace qm764::vdlnk

/*
 * Runs a single-threaded poll loop that serves the simulated meter to one loopback client at a
 * time. Bytes read from the client pile up in received_ and are cut into messages by the tcp
 * framing. Each message goes to the meter as a frame, a block or a serial-number request. Answers
 * wait in outgoing_ with a due time that also sets the poll timeout. sendDue moves due answers
 * into unsent_ and writes what the non-blocking socket takes. hangUp clears every per-client
 * buffer, and a new connection replaces the old one.
 */
#include "MeterServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qm764::tools {

using simmeter::Block;
using simmeter::Delivery;
using simmeter::Frame;

bool MeterServer::listen(std::uint16_t port, std::string* error) {
    // A failed socket() leaves listener_ empty, which the !listener_ test below catches before any
    // other call uses it.
    listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int one = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // The chain stops at the first failing call, so errno still holds that call's reason.
    // getsockname reads the bound address back, so a request for port 0 reports the port the
    // system picked.
    if (!listener_ || ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.get(), 8) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void MeterServer::run() {
    for (;;) {
        // POLLOUT is asked for only while bytes wait; a writable socket would otherwise wake poll
        // at once on every turn.
        const short clientEvents = POLLIN | (unsent_.empty() ? 0 : POLLOUT);
        pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {client_.get(), clientEvents, 0}};
        // With no client only the listener is polled (one entry), so the second entry's empty
        // descriptor is never looked at.
        const int r = ::poll(fds, client_ ? 2 : 1, pollTimeoutMs());
        if (r < 0 && errno != EINTR) return;
        // Any client event but writability (data, hang-up, error) goes to receive, which finds a
        // closed or failed socket through recv.
        if (r > 0 && client_ && (fds[1].revents & ~POLLOUT)) receive();
        if (r > 0 && (fds[0].revents & POLLIN)) accept();
        // Runs on every turn, whether poll woke for a socket or because the next answer fell due.
        sendDue();
    }
}

int MeterServer::pollTimeoutMs() const {
    // Waits without limit when nothing is queued, or when the line is to drop, since sendDue moves
    // no more answers after a hang-up mark and only socket events matter then.
    if (outgoing_.empty() || hangUpWhenSent_) return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(outgoing_.front().due - Clock::now());
    // One millisecond is added so poll does not wake just short of the due time: 250 ms left gives
    // 251. The result is kept within 0 to 60000.
    return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 60000));
}

void MeterServer::accept() {
    // A failed accept keeps the current client as it is.
    vdlnk::tcp::UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;
    const int one = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The newest program to open the meter has it. What the last one sent still reaches the meter
    // (a key press written just before closing), but its answers are dropped.
    if (client_) receive();
    hangUp();
    client_ = std::move(fd);
    meter_.beginSession();
}

void MeterServer::hangUp() {
    client_.reset();
    received_.clear();
    outgoing_.clear();
    outgoingBytes_ = 0;
    unsent_.clear();
    hangUpWhenSent_ = false;
}

void MeterServer::receive() {
    std::uint8_t chunk[512];
    std::vector<std::uint8_t> message;
    // burst counts the bytes read in this call and ends the call at kReceiveBurst. The client_
    // test ends it once handle has dropped the client.
    for (std::size_t burst = 0; client_ && burst < kReceiveBurst;) {
        const ssize_t n = ::recv(client_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // recv gives 0 when the peer has closed; that and any other error drop the client.
        if (n <= 0) {
            hangUp();
            return;
        }
        burst += static_cast<std::size_t>(n);
        received_.insert(received_.end(), chunk, chunk + n);
        for (;;) {
            // Takes every complete message from the front of received_. A result that is neither
            // Incomplete nor Message is passed over without a call to handle.
            const auto taken = vdlnk::tcp::takeMessage(received_, message);
            if (taken == vdlnk::tcp::Take::Incomplete) break;
            if (taken == vdlnk::tcp::Take::Message) handle(message);
            // handle can drop the client through the queue limit, which also clears received_, so
            // reading stops here.
            if (!client_) return;
        }
    }
}

void MeterServer::handle(const std::vector<std::uint8_t>& message) {
    // Messages are told apart only by their length; a frame goes to the meter and is answered, and
    // a reply-sized block is handed over with no answer.
    if (message.size() == protocol::kFrameSize) {
        Frame frame;
        std::copy(message.begin(), message.end(), frame.begin());
        answer(meter_.respond(frame));
    } else if (message.size() == protocol::kReplySize) {
        Block block;
        std::copy(message.begin(), message.end(), block.begin());
        meter_.receiveBlock(block);
    } else if (message.size() == 1 && message[0] == vdlnk::tcp::kSerialRequest) {
        const std::string& serial = meter_.serialNumber();
        // The serial number is due at once, with no simulated delay.
        queue({Clock::now(), vdlnk::tcp::frameMessage(reinterpret_cast<const std::uint8_t*>(serial.data()),
                                                      static_cast<int>(serial.size()))});
    }
    // Anything else is not for this meter and is ignored.
}

void MeterServer::answer(const simmeter::SimResponse& response) {
    Outgoing out{Clock::now() + std::chrono::milliseconds(response.delayMs), {}};
    if (response.delivery == Delivery::CutOff) {
        // Half a reply, then the line goes dead.
        if (response.reply) {
            // The first byte is the full reply size, but only the first half of the reply follows
            // before the hang-up.
            out.bytes.push_back(protocol::kReplySize);
            out.bytes.insert(out.bytes.end(), response.reply->begin(),
                             response.reply->begin() + protocol::kReplySize / 2);
        }
        out.hangUp = true;
    } else if (!response.reply) {
        return;
    } else if (response.delivery == Delivery::Empty) {
        out.bytes = {0};
    } else {
        // Short delivers kReplySize - 1 bytes of the reply in an otherwise normal message.
        const int size =
            response.delivery == Delivery::Short ? protocol::kReplySize - 1 : protocol::kReplySize;
        out.bytes = vdlnk::tcp::frameMessage(response.reply->data(), size);
    }
    queue(std::move(out));
}

void MeterServer::queue(Outgoing out) {
    outgoingBytes_ += out.bytes.size();
    outgoing_.push_back(std::move(out));
    // The limit counts both queued and due-but-unsent bytes. Going past it drops the client, which
    // also discards the answer just queued.
    if (outgoingBytes_ + unsent_.size() > kOutgoingLimit) hangUp();
}

void MeterServer::sendDue() {
    const auto now = Clock::now();
    // Stops at an answer marked hangUp, so nothing queued after it is ever sent on this
    // connection.
    while (client_ && !hangUpWhenSent_ && !outgoing_.empty() && outgoing_.front().due <= now) {
        Outgoing& out = outgoing_.front();
        unsent_.insert(unsent_.end(), out.bytes.begin(), out.bytes.end());
        outgoingBytes_ -= out.bytes.size();
        hangUpWhenSent_ = out.hangUp;
        outgoing_.pop_front();
    }
    // sent collects across writes, and unsent_ is trimmed once after the loop.
    std::size_t sent = 0;
    while (client_ && sent < unsent_.size()) {
        const ssize_t n =
            ::send(client_.get(), unsent_.data() + sent, unsent_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // the rest goes when the socket has room again
        } else {
            hangUp();
            return;
        }
    }
    // hangUp has already emptied unsent_, so the erase below must not run with the old count.
    if (!client_) return;
    unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<long>(sent));
    // The line drops only after the marked bytes have all gone out.
    if (unsent_.empty() && hangUpWhenSent_) hangUp();
}

}  // namespace qm764::tools

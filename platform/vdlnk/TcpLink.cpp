#include "platform/vdlnk/TcpLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm764::vdlnk {

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;

using Clock = std::chrono::steady_clock;

// Rounded up, so a wait never ends before its deadline.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// Waits for the event until the deadline; false on time-out or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, msLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

std::vector<TcpAddress> addressesOf(const std::string& host, std::uint16_t port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | flags;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return {};
    std::vector<TcpAddress> addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        TcpAddress address;
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return addresses;
}

}  // namespace

std::vector<TcpAddress> resolveTcpHost(const std::string& host, std::uint16_t port) {
    return addressesOf(host, port, 0);
}

// The host's addresses, shared with the thread that looks them up.
struct TcpLink::Resolution {
    std::string host;
    std::uint16_t port = 0;
    TcpResolver resolve;

    std::mutex mutex;
    std::condition_variable finished;
    bool running = false;
    std::vector<TcpAddress> addresses;  // empty until a resolve found some

    // The addresses, waiting for a resolve under way until the deadline, and starting one when none
    // runs and none was found; empty when none are known by then.
    static std::vector<TcpAddress> await(const std::shared_ptr<Resolution>& self, Deadline deadline) {
        std::unique_lock lock(self->mutex);
        if (self->addresses.empty() && !self->running) start(self);
        self->finished.wait_until(lock, deadline, [&] { return !self->running; });
        return self->addresses;
    }

private:
    // With the mutex held. The thread keeps the state alive, so a link closed or destroyed under a
    // stalled resolver leaves nothing dangling.
    static void start(const std::shared_ptr<Resolution>& self) {
        self->running = true;
        try {
            std::thread([self] {
                std::vector<TcpAddress> found;
                try {
                    found = self->resolve(self->host, self->port);
                } catch (...) {
                    // None found: a later open tries again.
                }
                const std::lock_guard lock(self->mutex);
                self->addresses = std::move(found);
                self->running = false;
                self->finished.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            self->running = false;  // no thread to spare now: a later open tries again
        }
    }
};

TcpLink::TcpLink(std::string host, std::uint16_t port, TcpResolver resolve)
    : host_(std::move(host)), port_(port), resolution_(std::make_shared<Resolution>()) {
    resolution_->host = host_;
    resolution_->port = port_;
    resolution_->resolve = std::move(resolve);
    // A numeric address asks no resolver and cannot stall.
    resolution_->addresses = addressesOf(host_, port_, AI_NUMERICHOST);
}

void TcpLink::drop() {
    socket_.reset();
    received_.clear();
}

void TcpLink::adopt(tcp::UniqueFd connected) {
    drop();
    socket_ = std::move(connected);
}

int TcpLink::VdlnkClose() {
    drop();
    return kOk;
}

bool TcpLink::connectTo(const TcpAddress& address, Deadline deadline) {
    tcp::UniqueFd fd(::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return false;
    const int r = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length);
    if (r != 0) {
        if (errno != EINPROGRESS) return false;
        if (!waitFor(fd.get(), POLLOUT, deadline)) return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
    }
    const int one = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // frames are tiny and answered
    socket_ = std::move(fd);
    return true;
}

int TcpLink::VdlnkOpen(std::uint16_t, std::uint16_t) {
    drop();
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    const std::vector<TcpAddress> addresses = Resolution::await(resolution_, deadline);
    bool connected = false;
    for (auto a = addresses.begin(); a != addresses.end() && !connected && Clock::now() < deadline; ++a)
        connected = connectTo(*a, deadline);
    return connected ? kOk : kFailed;
}

int TcpLink::VdlnkSetTimeouts(int readMs, int writeMs) {
    if (!socket_ || readMs < 0 || writeMs < 0) return kFailed;
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    return kOk;
}

bool TcpLink::send(const std::uint8_t* data, int size) {
    if (!socket_ || !data) return false;
    // What has come in so far answers earlier frames: that is what a flush may discard. The
    // meter here can answer before the program gets to its flush, and that answer must stay.
    if (!takeArrived()) return false;
    received_.markStale();
    const auto message = tcp::frameMessage(data, size);
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(writeTimeoutMs_);
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(socket_.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(socket_.get(), POLLOUT, deadline)) {
                // Half a message on the line would shift every later one, so the link starts over.
                if (sent > 0) drop();
                return false;
            }
        } else {
            drop();
            return false;
        }
    }
    return true;
}

int TcpLink::VdlnkWrite(int size, const std::uint8_t* frame) {
    return size == protocol::kFrameSize && send(frame, size) ? kOk : kFailed;
}

int TcpLink::VdlnkWriteBlock(int size, const std::uint8_t* block) {
    return size == protocol::kReplySize && send(block, size) ? kOk : kFailed;
}

TcpLink::Fill TcpLink::fill(Deadline deadline) {
    // Never more than one past the limit, so a flood costs at most that much memory.
    std::uint8_t chunk[512];
    const std::size_t room =
        std::min(sizeof chunk, kReceiveLimit + 1 - std::min(kReceiveLimit, received_.size()));
    for (;;) {
        const ssize_t n = ::recv(socket_.get(), chunk, room, MSG_DONTWAIT);
        if (n > 0) {
            received_.append(chunk, static_cast<std::size_t>(n));
            return received_.size() > kReceiveLimit ? Fill::Gone : Fill::Data;
        }
        if (n == 0) return Fill::Gone;  // the meter went away
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Fill::Gone;
        if (!waitFor(socket_.get(), POLLIN, deadline)) return Fill::Nothing;
    }
}

bool TcpLink::takeArrived() {
    // Ends at the latest when the limit is passed: every chunk read adds to the buffer.
    for (;;) {
        switch (fill(Clock::now())) {
            case Fill::Data:
                break;
            case Fill::Nothing:
                return true;
            case Fill::Gone:
                drop();
                return false;
        }
    }
}

bool TcpLink::receiveMessage(std::vector<std::uint8_t>& message) {
    if (!socket_) return false;
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    // Each chunk read brings the first message closer to whole, and no message is longer than 256
    // bytes, so a peer that keeps sending cannot hold this past the deadline for long.
    for (;;) {
        switch (received_.take(message)) {
            case tcp::Take::Message:
                return true;
            case tcp::Take::Empty:
                return false;
            case tcp::Take::Incomplete:
                break;
        }
        switch (fill(deadline)) {
            case Fill::Data:
                break;
            case Fill::Nothing:
                return false;
            case Fill::Gone:
                drop();  // lost, possibly in the middle of a message
                return false;
        }
    }
}

int TcpLink::VdlnkRead(int size, std::uint8_t* buffer) {
    if (size < protocol::kReplySize || !buffer) return kFailed;
    std::vector<std::uint8_t> message;
    if (!receiveMessage(message) || message.size() != protocol::kReplySize) return kFailed;
    std::memcpy(buffer, message.data(), protocol::kReplySize);
    return kOk;
}

int TcpLink::VdlnkFlush() {
    if (!socket_ || !takeArrived()) return kFailed;
    received_.discardStale();
    return kOk;
}

int TcpLink::VdlnkGetSerial(int, char* buffer, int size) {
    if (!buffer || size <= 0) return kFailed;
    buffer[0] = '\0';
    const std::uint8_t request = tcp::kSerialRequest;
    std::vector<std::uint8_t> message;
    if (!send(&request, 1)) return kFailed;
    received_.discardStale();  // the serial number is the answer to this request, not an older one
    if (!receiveMessage(message)) return kFailed;
    copySerial(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()), buffer, size);
    return kOk;
}

}  // namespace qm764::vdlnk

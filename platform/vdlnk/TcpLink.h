// The "tcp" backend: a meter served on a TCP port (tools/qm764-meter-sim). Every malformed message
// fails the operation that meets it; no wait outlasts the time-out it runs under.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk {

// One address a host name stands for.
struct TcpAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};
// Turns a host and port into the addresses to try, in order; none when the name is unknown. It may
// block for as long as the system's resolver takes.
using TcpResolver = std::function<std::vector<TcpAddress>(const std::string& host, std::uint16_t port)>;
// The system's resolver (getaddrinfo).
std::vector<TcpAddress> resolveTcpHost(const std::string& host, std::uint16_t port);

class TcpLink : public Link {
public:
    // Also bounds the wait for the host name to resolve.
    static constexpr int kConnectTimeoutMs = 1000;
    // Unread bytes past this drop the connection. A meter answers each frame once, so even a hundred
    // unanswered replies stay far below it; a peer that sends without pause must not fill memory
    // or keep the program busy taking in what it sends.
    static constexpr std::size_t kReceiveLimit = 4096;

    // A host name is resolved once, off the GUI thread, at the first open; every open after it (the
    // main timer's, twice a second) connects to the addresses found. A name that could not be
    // resolved is tried again at a later open, never while a resolve is still under way, so a
    // stalled resolver costs an open no more than its connect time-out. A numeric address needs
    // no resolver.
    TcpLink(std::string host, std::uint16_t port, TcpResolver resolve = resolveTcpHost);

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }

    // Takes a connected stream socket as the open device, as VdlnkOpen leaves it: lets tests and
    // the fuzzer play the meter on a socketpair.
    void adopt(tcp::UniqueFd connected);
    bool isOpen() const { return static_cast<bool>(socket_); }
    // Bytes taken in from the peer and not yet read or discarded.
    std::size_t bufferedBytes() const { return received_.size(); }

    int VdlnkClose() override;
    int VdlnkFlush() override;
    int VdlnkGetSerial(int index, char* buffer, int size) override;
    int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) override;
    int VdlnkRead(int size, std::uint8_t* buffer) override;
    int VdlnkSetTimeouts(int readMs, int writeMs) override;
    int VdlnkWrite(int size, const std::uint8_t* frame) override;
    int VdlnkWriteBlock(int size, const std::uint8_t* block) override;

private:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Fill { Data, Nothing, Gone };

    struct Resolution;

    bool connectTo(const TcpAddress& address, Deadline deadline);
    bool send(const std::uint8_t* data, int size);
    bool receiveMessage(std::vector<std::uint8_t>& message);
    // Reads one chunk, waiting until the deadline for it to come. Gone: the connection went away,
    // or the peer sent more than anyone will read.
    Fill fill(Deadline deadline);
    // Takes in what has arrived without waiting; false, with the connection dropped, when it is gone.
    bool takeArrived();
    void drop();

    std::string host_;
    std::uint16_t port_;
    // Shared with the thread that resolves, which may outlive the link when the resolver stalls.
    std::shared_ptr<Resolution> resolution_;
    tcp::UniqueFd socket_;
    tcp::ReceiveBuffer received_;  // its stale bytes came in before the last write
    int readTimeoutMs_ = 1000;
    int writeTimeoutMs_ = 1000;
};

}  // namespace qm764::vdlnk

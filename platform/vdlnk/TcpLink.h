// The "tcp" backend: a meter served on a TCP port (tools/qm764-meter-sim). Every malformed message
// fails the operation that meets it; no wait outlasts the time-out it runs under.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk {

class TcpLink : public Link {
public:
    static constexpr int ConnectTimeoutMs = 1000;

    TcpLink(std::string host, std::uint16_t port);

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }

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

    bool connectTo(const void* address, unsigned length, int family, Deadline deadline);
    bool send(const std::uint8_t* data, int size);
    bool receiveMessage(std::vector<std::uint8_t>& message);
    // Reads what has arrived; waits until the deadline for more. False when the connection is gone.
    bool fill(Deadline deadline, bool& timedOut);
    // Takes in what has arrived without waiting; false, with the connection dropped, when it is gone.
    bool takeArrived();
    void drop();
    // Takes the first message off the buffer, keeping count of what came in before the last write.
    tcp::Take take(std::vector<std::uint8_t>& message);
    void discardStale();

    std::string host_;
    std::uint16_t port_;
    tcp::UniqueFd socket_;
    std::vector<std::uint8_t> received_;
    std::size_t stale_ = 0;  // leading bytes of received_ that came in before the last write
    int readTimeoutMs_ = 1000;
    int writeTimeoutMs_ = 1000;
};

}  // namespace qm764::vdlnk

// Serves one simulated meter on 127.0.0.1 with the tcp link's framing, one client at a time.
// A new client takes the meter over from the previous one; the meter keeps its state.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/TcpFraming.h"

namespace qm764::tools {

class MeterServer {
public:
    explicit MeterServer(simmeter::SimulatedMeter& meter) : meter_(meter) {}

    // Binds and listens; port 0 picks a free one. False with the reason in *error.
    bool listen(std::uint16_t port, std::string* error);
    std::uint16_t port() const { return port_; }
    // Serves until the process is ended.
    void run();

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
        bool hangUp = false;  // the connection drops once these bytes are out
    };

    void accept();
    void receive();
    void handle(const std::vector<std::uint8_t>& message);
    void answer(const simmeter::SimResponse& response);
    void sendDue();
    void hangUp();
    int pollTimeoutMs() const;

    simmeter::SimulatedMeter& meter_;
    vdlnk::tcp::UniqueFd listener_;
    vdlnk::tcp::UniqueFd client_;
    std::uint16_t port_ = 0;
    std::vector<std::uint8_t> received_;
    std::deque<Outgoing> outgoing_;
};

}  // namespace qm764::tools

// Serves one simulated meter on 127.0.0.1 with the tcp link's framing, one client at a time.
// A new client takes the meter over from the previous one; the meter keeps its state. Nothing a
// client does stops the server: sends never block, and a client that leaves its answers unread
// past a limit is dropped.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/TcpFraming.h"

namespace qm764::tools {

class MeterServer {
public:
    // Bytes queued for one client, due or not yet due, past which it is dropped: a program that
    // reads its answers never has more than a few replies waiting.
    static constexpr std::size_t kOutgoingLimit = 16 * 1024;
    // Read from one client per turn of the loop, so a client that sends without pause still lets
    // the server accept, answer and send.
    static constexpr std::size_t kReceiveBurst = 64 * 1024;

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
    void queue(Outgoing out);
    // Moves the answers that are due behind the unsent bytes and sends what the socket takes.
    void sendDue();
    void hangUp();
    int pollTimeoutMs() const;

    simmeter::SimulatedMeter& meter_;
    vdlnk::tcp::UniqueFd listener_;
    vdlnk::tcp::UniqueFd client_;
    std::uint16_t port_ = 0;
    std::vector<std::uint8_t> received_;
    std::deque<Outgoing> outgoing_;     // answers not yet due, in the order they fall due
    std::size_t outgoingBytes_ = 0;     // their bytes
    std::vector<std::uint8_t> unsent_;  // due, but not yet taken by the socket
    bool hangUpWhenSent_ = false;       // unsent_ ends with the last bytes before the line drops
};

}  // namespace qm764::tools

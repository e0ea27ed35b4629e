// The three transactions the main window runs itself (identify, key press, status poll) and the wait
// that exclusive transactions use before they stop the main timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "meter/MeterState.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::meter {

// Steady time, injectable so a test can run the bounded wait without sleeping.
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

inline constexpr int kTimeoutMs = 1000;
inline constexpr int kKeyTimeoutMs = 500;
inline constexpr std::chrono::milliseconds kStopPollingLimit{2500};

class MeterTransactions {
public:
    MeterTransactions(MeterState& state, vdlnk::Link& link, SteadyClock clock = {});

    // True when open, time-outs and read succeeded; the reply is then in MeterReply.
    bool Identify(std::uint8_t code);
    // True when open and time-outs succeeded; the key frame's own write result is not known.
    bool SendKey(std::uint8_t code);
    // True when open, time-outs and read succeeded; the reply is then in MeterReply.
    bool PollStatus();
    // Waits while state.PollBusy (at most 2.5 s by the injected clock), then calls disableTimer.
    void StopPolling(const std::function<void()>& disableTimer);

    MeterState& state() { return state_; }
    vdlnk::Link& link() { return link_; }

private:
    // Close, open and set both time-outs; false at the first step that fails.
    bool openDevice(int timeoutMs);
    // Sets the command letter in the shared buffer and writes the frame; its result is not relied on.
    void writeCommand(std::uint8_t code);

    MeterState& state_;
    vdlnk::Link& link_;
    SteadyClock clock_;
};

}  // namespace qm764::meter

#include "meter/MeterTransactions.h"

#include <thread>

namespace qm764::meter {

MeterTransactions::MeterTransactions(MeterState& state, vdlnk::Link& link, SteadyClock clock)
    : state_(state), link_(link), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

bool MeterTransactions::openDevice(int timeoutMs) {
    // The device may still be open from a transaction that leaves it so.
    link_.VdlnkClose();
    if (link_.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId) != 0) return false;
    return link_.VdlnkSetTimeouts(timeoutMs, timeoutMs) == 0;
}

void MeterTransactions::writeCommand(std::uint8_t code) {
    auto& frame = state_.MeterCommand;
    frame.front() = protocol::STX;
    frame[protocol::frame::kCode] = code;
    frame.back() = protocol::ETX;
    link_.VdlnkWrite(protocol::kFrameSize, frame.data());
}

bool MeterTransactions::Identify(std::uint8_t code) {
    bool ok = openDevice(kTimeoutMs);
    if (ok) {
        writeCommand(code);
        link_.VdlnkFlush();
        ok = link_.VdlnkRead(protocol::kReplySize, state_.MeterReply.data()) == 0;
    }
    link_.VdlnkClose();
    return ok;
}

bool MeterTransactions::SendKey(std::uint8_t code) {
    // A failed open or time-out setting returns without closing.
    link_.VdlnkClose();
    if (link_.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId) != 0) return false;
    if (link_.VdlnkSetTimeouts(kKeyTimeoutMs, kKeyTimeoutMs) != 0) return false;
    // The meter answers no key press, so there is nothing to flush or read.
    writeCommand(code);
    link_.VdlnkClose();
    return true;
}

bool MeterTransactions::PollStatus() {
    bool ok = openDevice(kTimeoutMs);
    if (ok) {
        ++state_.PollSequence;  // wraps from 255 to 0
        state_.MeterCommand[protocol::frame::kParam4] = state_.PollSequence;
        writeCommand(protocol::cmdStatus);
        link_.VdlnkFlush();
        // Cleared so a missing answer cannot pass for an echo of the sequence (except sequence 0).
        state_.MeterReply.fill(0);
        ok = link_.VdlnkRead(protocol::kReplySize, state_.MeterReply.data()) == 0;
        // A reply to another poll, or none at all, leaves the meter mid-answer: tell it to drop it.
        // The frame still carries the sequence in parameter 4.
        if (state_.MeterReply[protocol::status::kSequence] != state_.PollSequence)
            writeCommand(protocol::cmdAbort);
    }
    link_.VdlnkClose();
    return ok;
}

void MeterTransactions::StopPolling(const std::function<void()>& disableTimer) {
    // Every caller runs between two timer ticks, so the wait normally ends at once; the bound keeps a
    // stuck flag from hanging the program.
    const auto start = clock_();
    while (state_.PollBusy && clock_() - start < kStopPollingLimit) std::this_thread::yield();
    if (disableTimer) disableTimer();
}

}  // namespace qm764::meter

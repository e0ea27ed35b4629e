/*
 * Drives the simulated meter through the link interface. Each written frame goes to the meter at
 * once, and its reply, if any, waits in a queue until a read takes it. A reply counts as arrived
 * once a later frame or block has gone out; until then a read compares its delay with the read
 * time-out instead of sleeping. A cut-off response marks the link lost, after which every call but
 * open and close fails until the next open.
 */
#include "platform/vdlnk/SimLink.h"

#include <cstring>

namespace qm764::vdlnk {

namespace {
constexpr int kOk = 0;
constexpr int kFailed = 1;
}  // namespace

// A null meter is replaced by a default-made one, so meter_ is never null afterwards.
SimLink::SimLink(std::shared_ptr<simmeter::SimulatedMeter> meter)
    : meter_(meter ? std::move(meter) : std::make_shared<simmeter::SimulatedMeter>()) {}

int SimLink::VdlnkClose() {
    open_ = false;
    lost_ = false;
    pending_.clear();
    return kOk;
}

// The identifiers are ignored. Closing first drops the queue and the lost flag of any earlier
// session before the meter is told a new one begins.
int SimLink::VdlnkOpen(std::uint16_t, std::uint16_t) {
    VdlnkClose();
    open_ = true;
    meter_->beginSession();
    return kOk;
}

// Only the read time-out is kept; the write time-out is only checked for being non-negative.
int SimLink::VdlnkSetTimeouts(int readMs, int writeMs) {
    if (!usable() || readMs < 0 || writeMs < 0) return kFailed;
    readTimeoutMs_ = readMs;
    return kOk;
}

int SimLink::VdlnkWrite(int size, const std::uint8_t* frame) {
    if (!usable() || size != protocol::kFrameSize || !frame) return kFailed;
    simmeter::Frame f;
    std::memcpy(f.data(), frame, protocol::kFrameSize);
    // A later write has gone out, so every reply still queued is surely there; a read then returns
    // it whatever its delay.
    for (auto& p : pending_) p.arrived = true;
    simmeter::SimResponse response = meter_->respond(f);
    // The cut-off empties the queue too, so nothing from this session can be read once the link is
    // lost.
    if (response.delivery == simmeter::Delivery::CutOff) {
        lost_ = true;
        pending_.clear();
        return kOk;  // the frame went out; the answer never comes
    }
    // A frame the meter does not answer queues nothing, so a following read fails on an empty
    // queue.
    if (response.reply) pending_.push_back({response, false});
    return kOk;
}

int SimLink::VdlnkWriteBlock(int size, const std::uint8_t* block) {
    if (!usable() || size != protocol::kReplySize || !block) return kFailed;
    simmeter::Block b;
    std::memcpy(b.data(), block, protocol::kReplySize);
    // The block counts as a later write for queued replies; it gets no reply of its own.
    for (auto& p : pending_) p.arrived = true;
    meter_->receiveBlock(b);
    return kOk;
}

int SimLink::VdlnkFlush() {
    if (!usable()) return kFailed;
    // A reply still in flight is kept, so a read after the flush may yet return it.
    std::erase_if(pending_, [](const Pending& p) { return p.arrived; });
    return kOk;
}

int SimLink::VdlnkRead(int size, std::uint8_t* buffer) {
    if (!usable() || size < protocol::kReplySize || !buffer || pending_.empty()) return kFailed;
    Pending& next = pending_.front();
    // Example: a reply delayed 1500 ms under the default 1000 ms time-out fails this read without
    // leaving the queue; now marked arrived, the next read returns it.
    if (!next.arrived && next.response.delayMs > readTimeoutMs_) {
        next.arrived = true;  // it turns up after the read gave up
        return kFailed;
    }
    const simmeter::SimResponse response = next.response;
    pending_.pop_front();
    // A reply not delivered whole is still taken off the queue, and the read fails.
    if (response.delivery != simmeter::Delivery::Whole) return kFailed;
    std::memcpy(buffer, response.reply->data(), protocol::kReplySize);
    return kOk;
}

int SimLink::VdlnkGetSerial(int, char* buffer, int size) {
    if (!usable() || !buffer || size <= 0) return kFailed;
    copySerial(meter_->serialNumber(), buffer, size);
    return kOk;
}

}  // namespace qm764::vdlnk

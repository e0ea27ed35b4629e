#include "platform/vdlnk/SimLink.h"

#include <cstring>

namespace qm764::vdlnk {

namespace {
constexpr int Ok = 0;
constexpr int Failed = 1;
}  // namespace

SimLink::SimLink(std::shared_ptr<simmeter::SimulatedMeter> meter)
    : meter_(meter ? std::move(meter) : std::make_shared<simmeter::SimulatedMeter>()) {}

int SimLink::VdlnkClose() {
    open_ = false;
    lost_ = false;
    pending_.clear();
    return Ok;
}

int SimLink::VdlnkOpen(std::uint16_t, std::uint16_t) {
    VdlnkClose();
    open_ = true;
    meter_->beginSession();
    return Ok;
}

int SimLink::VdlnkSetTimeouts(int readMs, int writeMs) {
    if (!usable() || readMs < 0 || writeMs < 0) return Failed;
    readTimeoutMs_ = readMs;
    return Ok;
}

int SimLink::VdlnkWrite(int size, const std::uint8_t* frame) {
    if (!usable() || size != FrameSize || !frame) return Failed;
    simmeter::Frame f;
    std::memcpy(f.data(), frame, FrameSize);
    for (auto& p : pending_) p.arrived = true;
    simmeter::SimResponse response = meter_->respond(f);
    if (response.delivery == simmeter::Delivery::CutOff) {
        lost_ = true;
        pending_.clear();
        return Ok;  // the frame went out; the answer never comes
    }
    if (response.reply) pending_.push_back({response, false});
    return Ok;
}

int SimLink::VdlnkWriteBlock(int size, const std::uint8_t* block) {
    if (!usable() || size != ReplySize || !block) return Failed;
    simmeter::Block b;
    std::memcpy(b.data(), block, ReplySize);
    for (auto& p : pending_) p.arrived = true;
    meter_->receiveBlock(b);
    return Ok;
}

int SimLink::VdlnkFlush() {
    if (!usable()) return Failed;
    std::erase_if(pending_, [](const Pending& p) { return p.arrived; });
    return Ok;
}

int SimLink::VdlnkRead(int size, std::uint8_t* buffer) {
    if (!usable() || size < ReplySize || !buffer || pending_.empty()) return Failed;
    Pending& next = pending_.front();
    if (!next.arrived && next.response.delayMs > readTimeoutMs_) {
        next.arrived = true;  // it turns up after the read gave up
        return Failed;
    }
    const simmeter::SimResponse response = next.response;
    pending_.pop_front();
    if (response.delivery != simmeter::Delivery::Whole) return Failed;
    std::memcpy(buffer, response.reply->data(), ReplySize);
    return Ok;
}

int SimLink::VdlnkGetSerial(int, char* buffer, int size) {
    if (!usable() || !buffer || size <= 0) return Failed;
    copySerial(meter_->serialNumber(), buffer, size);
    return Ok;
}

}  // namespace qm764::vdlnk

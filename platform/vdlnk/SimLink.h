// The "sim" backend: the simulated meter in this process. Replies are handed over at once; a late
// reply counts as arrived within the read time-out when its delay fits, so nothing here sleeps.
#pragma once

#include <deque>
#include <memory>

#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk {

class SimLink : public Link {
public:
    // Without a meter the link makes its own, driven by the computer's clock.
    explicit SimLink(std::shared_ptr<simmeter::SimulatedMeter> meter = {});

    simmeter::SimulatedMeter& meter() { return *meter_; }

    int VdlnkClose() override;
    int VdlnkFlush() override;
    int VdlnkGetSerial(int index, char* buffer, int size) override;
    int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) override;
    int VdlnkRead(int size, std::uint8_t* buffer) override;
    int VdlnkSetTimeouts(int readMs, int writeMs) override;
    int VdlnkWrite(int size, const std::uint8_t* frame) override;
    int VdlnkWriteBlock(int size, const std::uint8_t* block) override;

private:
    struct Pending {
        simmeter::SimResponse response;
        bool arrived = false;  // a later write has passed since: the reply is surely there
    };

    bool usable() const { return open_ && !lost_; }

    std::shared_ptr<simmeter::SimulatedMeter> meter_;
    std::deque<Pending> pending_;
    bool open_ = false;
    bool lost_ = false;  // the connection dropped; only a new open helps
    int readTimeoutMs_ = 1000;
};

}  // namespace qm764::vdlnk

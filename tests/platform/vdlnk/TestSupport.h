// Frames and a hand-stepped clock for the link tests.
#pragma once

#include <QDateTime>

#include <memory>

#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/SimulatedMeter.h"

namespace qm764::vdlnk::test {

using Frame = protocol::TMeterCommand;
using Block = protocol::TMeterReply;
using simmeter::SimulatedMeter;

inline Frame frame(std::uint8_t code, std::uint8_t p1 = 0, std::uint8_t p2 = 0, std::uint8_t p3 = 0,
                   std::uint8_t p4 = 0) {
    return {protocol::STX, code, p1, p2, p3, p4, protocol::ETX};
}

// A clock the test moves by hand.
struct ManualClock {
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2026, 3, 14), QTime(15, 9, 26));
    SimulatedMeter::Clock function() const {
        return [now = now] { return *now; };
    }
    void advanceMs(qint64 ms) const { *now = now->addMSecs(ms); }
};

}  // namespace qm764::vdlnk::test

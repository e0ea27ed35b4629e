// The program-wide meter state that the main window owns; a test makes a fresh one.
#pragma once

#include <cstdint>

#include "platform/protocol/MeterProtocol.h"

namespace qm764::meter {

struct MeterState {
    // Senders write offsets 0, 1 and 6 only, so offset 5 keeps the last poll sequence for every frame.
    protocol::TMeterCommand MeterCommand{protocol::STX, protocol::cmdIdentify, 0, 0, 0, 0, 0};
    protocol::TMeterReply MeterReply{};
    std::uint8_t PollSequence = 0;
    bool PollBusy = false;
    bool Connected = false;
    int PollFailures = 0;
    std::uint8_t LastClockSecond = 0;
    bool MeterRecording = false;
    float CurrentLevel = 0.0f;
};

}  // namespace qm764::meter

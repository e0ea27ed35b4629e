#include "meter/Supervision.h"

#include <algorithm>

namespace qm764::meter {

bool isIdentifyReply(const protocol::TMeterReply& reply) {
    const auto& digits = protocol::identify::kModelDigits;
    return std::equal(digits.begin(), digits.end(), reply.begin() + protocol::identify::kModel);
}

bool isFramedReply(const protocol::TMeterReply& reply) {
    return reply.front() == protocol::STX && reply.back() == protocol::ETX;
}

namespace {

TickResult tick(MeterState& state, MeterTransactions& transactions, bool panelOpen) {
    TickResult result;
    if (!state.Connected) {
        // Another meter model, or none, is retried silently on the next tick.
        if (transactions.Identify(protocol::cmdIdentify) && isIdentifyReply(state.MeterReply)) {
            state.Connected = true;
            result.transition = Transition::Connected;
        }
        return result;
    }
    if (!transactions.PollStatus()) {
        if (++state.PollFailures >= kMaxPollFailures) {
            state.Connected = false;
            state.PollFailures = 0;
            result.transition = Transition::Disconnected;
        }
        return result;
    }
    state.PollFailures = 0;
    // With the panel closed nothing is decoded, so level and REC state keep their last values.
    if (!panelOpen || !isFramedReply(state.MeterReply)) return result;
    const TStatusView view = decodeStatus(state.MeterReply, state.LastClockSecond);
    state.LastClockSecond = nextLastClockSecond(state.MeterReply, view, state.LastClockSecond);
    state.MeterRecording = view.recording;
    state.CurrentLevel = static_cast<float>(view.level * 0.1);
    result.view = view;
    return result;
}

}  // namespace

TickResult mainTimerTick(MeterState& state, MeterTransactions& transactions, bool panelOpen) {
    // Marks the tick for the waits of exclusive transactions.
    state.PollBusy = true;
    TickResult result = tick(state, transactions, panelOpen);
    state.PollBusy = false;
    return result;
}

}  // namespace qm764::meter

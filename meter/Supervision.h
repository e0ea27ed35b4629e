// Connection supervision: one main-timer tick identifies a meter that is not connected and polls one
// that is, and decodes the reply for an open control panel.
#pragma once

#include <optional>

#include "meter/MeterState.h"
#include "meter/MeterTransactions.h"
#include "meter/StatusView.h"

namespace qm764::meter {

inline constexpr int kMaxPollFailures = 5;  // failed polls in a row that end a connection
inline constexpr int kMainTimerIntervalMs = 500;

enum class Transition { None, Connected, Disconnected };

struct TickResult {
    Transition transition = Transition::None;
    std::optional<TStatusView> view;
};

// True when the reply answers the identify command of our meter model.
bool isIdentifyReply(const protocol::TMeterReply& reply);
// True when the reply is framed as a status reply.
bool isFramedReply(const protocol::TMeterReply& reply);

// One MainTimer tick: PollBusy around it; identify while not connected, poll while connected, five failures
// in a row disconnect. When panelOpen and a framed reply arrived, decodes it, updates LastClockSecond,
// MeterRecording and CurrentLevel, and returns the view for the panel to show.
TickResult mainTimerTick(MeterState& state, MeterTransactions& transactions, bool panelOpen);

}  // namespace qm764::meter

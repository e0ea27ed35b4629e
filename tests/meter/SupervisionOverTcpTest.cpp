// Supervision against qm764-meter-sim as a second process: each tick is one real transaction over the
// tcp link with its real time-outs, while the meter is paused, killed or replaced by a faulty one.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>

#include <QElapsedTimer>
#include <QStringList>

#include "MeterProcess.h"
#include "meter/Supervision.h"
#include "platform/vdlnk/TcpLink.h"

namespace qm764::meter {
namespace {

using vdlnk::test::MeterProcess;

enum class Fault {
    Pause,    // SIGSTOP: connections queue up unanswered
    Kill,     // the port refuses
    Replace,  // another meter, with the given options, on the same port
};

struct SupervisionCase {
    const char* name;
    Fault fault;
    QStringList options;  // of the replacing meter
    bool disconnects;     // at the fifth poll
    bool wrongEcho = false;
    friend void PrintTo(const SupervisionCase& c, std::ostream* os) { *os << c.name; }
};

class SupervisionOverTcp : public ::testing::TestWithParam<SupervisionCase> {
protected:
    TickResult tick() { return mainTimerTick(state, tx, true); }

    void restart(const QStringList& options) {
        meter.reset();  // gone before the next one binds its port
        meter = std::make_unique<MeterProcess>(options, port);
        ASSERT_EQ(meter->port(), port) << "qm764-meter-sim did not come back on its port";
    }

    std::unique_ptr<MeterProcess> meter = std::make_unique<MeterProcess>();
    std::uint16_t port = meter->port();
    vdlnk::TcpLink link{"127.0.0.1", port};
    MeterState state;
    MeterTransactions tx{state, link};
};

TEST_P(SupervisionOverTcp, TheFifthFailedPollDisconnectsAndIdentifyReconnects) {
    const SupervisionCase& c = GetParam();
    ASSERT_NE(port, 0) << "qm764-meter-sim did not start";
    ASSERT_EQ(tick().transition, Transition::Connected);

    switch (c.fault) {
        case Fault::Pause:
            ASSERT_EQ(::kill(static_cast<pid_t>(meter->pid()), SIGSTOP), 0);
            break;
        case Fault::Kill:
            meter->kill();
            break;
        case Fault::Replace:
            ASSERT_NO_FATAL_FAILURE(restart(c.options));
            break;
    }
    for (int poll = 1; poll < kMaxPollFailures; ++poll) {
        const TickResult r = tick();
        EXPECT_EQ(r.transition, Transition::None) << "poll " << poll;
        EXPECT_TRUE(state.Connected) << "poll " << poll;
        EXPECT_EQ(state.PollFailures, c.disconnects ? poll : 0) << "poll " << poll;
        EXPECT_EQ(r.view.has_value(), !c.disconnects) << "poll " << poll;
        if (r.view) {
            EXPECT_EQ(state.MeterReply[30] != state.PollSequence, c.wrongEcho) << "poll " << poll;
        }
    }
    const TickResult fifth = tick();
    EXPECT_EQ(fifth.transition, c.disconnects ? Transition::Disconnected : Transition::None);
    EXPECT_EQ(state.Connected, !c.disconnects);
    EXPECT_EQ(state.PollFailures, 0);
    if (!c.disconnects) return;

    if (c.fault == Fault::Pause) {
        ASSERT_EQ(::kill(static_cast<pid_t>(meter->pid()), SIGCONT), 0);
    } else {
        ASSERT_NO_FATAL_FAILURE(restart({}));
    }
    // The resumed meter first works through the connections queued while it stood still.
    QElapsedTimer waited;
    waited.start();
    TickResult back;
    while (!state.Connected && waited.elapsed() < 5000) back = tick();
    EXPECT_EQ(back.transition, Transition::Connected);
    ASSERT_TRUE(state.Connected);
    const TickResult poll = tick();
    EXPECT_TRUE(poll.view.has_value());
    EXPECT_EQ(state.PollFailures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SupervisionOverTcp,
    ::testing::Values(SupervisionCase{"Paused", Fault::Pause, {}, true},
                      SupervisionCase{"KilledThenRestarted", Fault::Kill, {}, true},
                      SupervisionCase{"LateBeyondTheTimeOut", Fault::Replace, {"--late-reply", "1500"}, true},
                      SupervisionCase{"LateWithinTheTimeOut", Fault::Replace, {"--late-reply", "300"}, false},
                      // A wrong echo still counts as an answered poll; the reply is decoded.
                      SupervisionCase{"WrongSequence", Fault::Replace, {"--wrong-sequence"}, false, true}),
    [](const ::testing::TestParamInfo<SupervisionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qm764::meter

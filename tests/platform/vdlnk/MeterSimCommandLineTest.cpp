// qm764-meter-sim's command line: what cannot be run ends with status 2 and a message, as qm764's
// does, before anything listens.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

TEST(MeterSimCommandLine, RefusesWhatItCannotRunWithStatusTwo) {
    // Each case gives the arguments, the exit code, and the beginning of standard error; only a
    // prefix is matched, so later text may vary.
    const struct {
        QStringList arguments;
        int exitCode;
        QString err;  // what standard error starts with
    } cases[] = {
        {{"--port", "0", "--no-such-option"}, 2, "qm764-meter-sim: Unknown option 'no-such-option'.\n"},
        {{"--port"}, 2, "qm764-meter-sim: Missing value after '--port'.\n"},
        {{"--seed", "1"}, 2, "qm764-meter-sim: --port N is required\n"},
        {{"--port", "65536"}, 2, "qm764-meter-sim: --port wants a whole number from 0 to 65535\n"},
        {{"--port", "0", "--memory", "half"}, 2, "qm764-meter-sim: --memory is empty or full\n"},
        {{"--help"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess sim;
        sim.start(QM764_METER_SIM, c.arguments);
        // The tool must end by itself in every case; one that started listening instead would run
        // until this wait fails.
        ASSERT_TRUE(sim.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(sim.readAllStandardError());
        // A normal exit tells status 2 apart from a crash.
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sim.exitCode(), c.exitCode) << err.toStdString();
        // An empty expected text demands empty standard error, as for --help; otherwise only the
        // prefix must match.
        EXPECT_TRUE(c.err.isEmpty() ? err.isEmpty() : err.startsWith(c.err)) << err.toStdString();
    }
}

}  // namespace

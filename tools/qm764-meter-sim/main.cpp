// qm764-meter-sim: a simulated QM764 meter on a local TCP port, for the "tcp:HOST:PORT" link.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#include "MeterServer.h"
#include "platform/simmeter/SimulatedMeter.h"

namespace {

// An option that is not given leaves value at its default and counts as valid. A given one must
// parse as a whole number within min and max, else the message is printed and false returned.
bool readInt(const QCommandLineParser& parser, const QString& name, int min, int max, int& value) {
    if (!parser.isSet(name)) return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (ok && value >= min && value <= max) return true;
    std::fprintf(stderr, "qm764-meter-sim: --%s wants a whole number from %d to %d\n", qPrintable(name), min,
                 max);
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qm764-meter-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves a simulated QM764 meter on 127.0.0.1 for --link tcp:127.0.0.1:PORT.");
    parser.addHelpOption();
    parser.addOptions({
        {"port", "TCP port to listen on; 0 picks a free one.", "N"},
        {"seed", "Seed of the simulated room (default 764).", "N"},
        {"no-reply", "Never answer a frame."},
        {"late-reply", "Answer every frame MS milliseconds late.", "MS"},
        {"wrong-sequence", "Echo a wrong sequence number in status replies."},
        {"bad-markers", "Invert the first and last byte of every reply."},
        {"bad-length", "Send every reply as a message of length 0 (empty) or 31 bytes (short).",
         "empty|short"},
        {"clock-second-5a", "Report the clock second as 0x5A in status replies."},
        {"disconnect-after", "Drop each connection in the middle of the reply after N exchanges.", "N"},
        {"silent-after-blocks", "Stop answering a memory dump after N blocks.", "N"},
        {"bad-header-end", "End the memory dump's header with 0x06 instead of 0x05."},
        {"memory", "Start with an erased logger memory (empty) or a full one (full).", "empty|full"},
    });
    // A wrong option is a usage error, status 2 as qm764 gives (process() would end with 1); help
    // is still process()'s to answer.
    if (!parser.parse(QCoreApplication::arguments())) {
        // Any unknown option or missing argument ends here with status 2.
        std::fprintf(stderr, "qm764-meter-sim: %s\nTry 'qm764-meter-sim --help' for more information.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    // Left to answer --help, which process() handles by itself; parsing has already succeeded.
    parser.process(app);

    // The port must be given even though 0 is accepted, so a caller always chooses between a fixed
    // and a free port.
    if (!parser.isSet("port")) {
        std::fprintf(stderr, "qm764-meter-sim: --port N is required\n");
        return 2;
    }
    // 764 is the seed the --seed help text names as the default.
    int port = 0, seed = 764;
    qm764::simmeter::SimFaults faults;
    // The checks stop at the first bad option, so only that one is reported.
    if (!readInt(parser, "port", 0, 65535, port) || !readInt(parser, "seed", 0, 0x7FFFFFFF, seed) ||
        !readInt(parser, "late-reply", 0, 600000, faults.lateReplyMs) ||
        !readInt(parser, "disconnect-after", 0, 0x7FFFFFFF, faults.disconnectAfter) ||
        !readInt(parser, "silent-after-blocks", 0, 0x7FFFFFFF, faults.silentAfterBlocks)) {
        return 2;
    }
    faults.noReply = parser.isSet("no-reply");
    faults.wrongSequence = parser.isSet("wrong-sequence");
    faults.badMarkers = parser.isSet("bad-markers");
    faults.clockSecond5A = parser.isSet("clock-second-5a");
    faults.badHeaderEnd = parser.isSet("bad-header-end");
    // Empty when --memory is not given, so neither erase nor fill runs below.
    const QString memory = parser.value("memory");
    if (parser.isSet("memory") && memory != "empty" && memory != "full") {
        std::fprintf(stderr, "qm764-meter-sim: --memory is empty or full\n");
        return 2;
    }
    // Without --bad-length, faults.framing keeps the default it was built with.
    if (parser.isSet("bad-length")) {
        const QString kind = parser.value("bad-length");
        if (kind == "empty") {
            faults.framing = qm764::simmeter::Delivery::Empty;
        } else if (kind == "short") {
            faults.framing = qm764::simmeter::Delivery::Short;
        } else {
            std::fprintf(stderr, "qm764-meter-sim: --bad-length is empty or short\n");
            return 2;
        }
    }

    // A send to a closed client then fails with an error instead of ending the process;
    // MeterServer also sends with MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    // The range check on --seed keeps it at or below 0x7FFFFFFF, so the cast never changes its
    // value.
    qm764::simmeter::SimulatedMeter meter({}, static_cast<std::uint32_t>(seed));
    meter.faults() = faults;
    if (memory == "empty") meter.eraseMemory();
    if (memory == "full") meter.fillMemory();
    qm764::tools::MeterServer server(meter);
    std::string error;
    if (!server.listen(static_cast<std::uint16_t>(port), &error)) {
        std::fprintf(stderr, "qm764-meter-sim: cannot listen on 127.0.0.1:%d: %s\n", port, error.c_str());
        return 1;
    }
    // Shows the port actually bound, which differs from the request when it was 0. The flush makes
    // the line reach a reading pipe before run() takes over.
    std::printf("listening on 127.0.0.1:%u\n", server.port());
    std::fflush(stdout);
    // run() returns only when poll fails with an error other than EINTR.
    server.run();
    return 0;
}

// Any byte stream a client may send the meter server: split into messages as the tcp link frames
// them, then fed to the simulated meter as frames and clock blocks.
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/TcpFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm764::vdlnk;
    using namespace qm764::simmeter;
    namespace protocol = qm764::protocol;
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    SimulatedMeter meter([&now] { return now; }, 1);
    std::vector<std::uint8_t> buffer(data, data + size);
    std::vector<std::uint8_t> message;
    for (;;) {
        const auto taken = tcp::takeMessage(buffer, message);
        if (taken == tcp::Take::Incomplete) break;
        if (taken == tcp::Take::Empty) continue;
        now = now.addMSecs(message[0] * 100);  // let the room, the clock and any recording move on
        if (message.size() == protocol::kFrameSize) {
            Frame frame;
            std::copy(message.begin(), message.end(), frame.begin());
            meter.respond(frame);
        } else if (message.size() == protocol::kReplySize) {
            Block block;
            std::copy(message.begin(), message.end(), block.begin());
            meter.receiveBlock(block);
        }
    }
    return 0;
}

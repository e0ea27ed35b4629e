// A meter's byte stream into the tcp link, interleaved with the program's writes, flushes, reads and
// serial requests. The meter is played on a socketpair; every answer of the link must match a plain
// model of the framing, the stale rule and the receive limit, and the link never holds more than the
// limit. All time-outs are 0, so nothing here waits.
//
// Input: a list of steps, each one byte of kind followed by its data.
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/vdlnk/TcpFraming.h"
#include "platform/vdlnk/TcpLink.h"

namespace {

using namespace qm764::vdlnk;
namespace protocol = qm764::protocol;

// What the link should hold and answer: the framing done the plain way, erasing from the front.
struct Model {
    std::vector<std::uint8_t> unread;  // sent by the meter, not yet read or discarded by the link
    std::size_t stale = 0;
    bool open = true;
    bool meterGone = false;
    std::vector<std::uint8_t> sentByLink;

    // What a read finds at the front; the message is consumed unless incomplete.
    tcp::Take take(std::vector<std::uint8_t>& message) {
        if (unread.empty()) return tcp::Take::Incomplete;
        const std::size_t length = unread[0];
        if (length > 0 && unread.size() < 1 + length) return tcp::Take::Incomplete;
        message.assign(unread.begin() + 1, unread.begin() + 1 + static_cast<long>(length));
        unread.erase(unread.begin(), unread.begin() + 1 + static_cast<long>(length));
        stale -= std::min(stale, 1 + length);
        return length == 0 ? tcp::Take::Empty : tcp::Take::Message;
    }
    void discardStale() {
        std::vector<std::uint8_t> ignored;
        while (stale > 0 && take(ignored) != tcp::Take::Incomplete) {
        }
    }
    // Taking in all that arrived: a meter that went away or sent more than the limit drops the link.
    bool takeArrived() {
        if (meterGone || unread.size() > TcpLink::kReceiveLimit) open = false;
        return open;
    }
    bool send(const std::uint8_t* data, int size) {
        if (!open || !takeArrived()) return false;
        stale = unread.size();
        const auto framed = tcp::frameMessage(data, size);
        sentByLink.insert(sentByLink.end(), framed.begin(), framed.end());
        return true;
    }
    // The link's read: false when no whole message is there; a meter gone meanwhile drops the link.
    tcp::Take receive(std::vector<std::uint8_t>& message) {
        if (!open) return tcp::Take::Incomplete;
        const tcp::Take taken = take(message);
        if (taken == tcp::Take::Incomplete && meterGone) open = false;
        return taken;
    }
};

[[noreturn]] void fail(const char* what, std::size_t step) {
    std::fprintf(stderr, "tcp link differs from the model at step %zu: %s\n", step, what);
    std::abort();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::vector<std::uint8_t> bytes(std::size_t n) {
        std::vector<std::uint8_t> out(n, 0);
        for (auto& b : out) b = byte();
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Session {
    TcpLink link{"127.0.0.1", 0};
    tcp::UniqueFd meter;
    Model model;

    void start() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
        meter.reset(fds[1]);
        link.adopt(tcp::UniqueFd(fds[0]));
        link.VdlnkSetTimeouts(0, 0);
        model = Model{};
    }
    void meterSends(const std::vector<std::uint8_t>& bytes) {
        if (model.meterGone) return;
        const ssize_t n = ::send(meter.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) model.unread.insert(model.unread.end(), bytes.begin(), bytes.begin() + n);
    }
    // What the link wrote must be exactly the frames the model expects, in order.
    void checkWritten(std::size_t step) {
        if (model.meterGone) return;
        std::vector<std::uint8_t> in;
        std::uint8_t chunk[512];
        for (ssize_t n; (n = ::recv(meter.get(), chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            in.insert(in.end(), chunk, chunk + n);
        if (in != model.sentByLink) fail("bytes written", step);
        model.sentByLink.clear();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    Session s;
    s.start();
    std::vector<std::uint8_t> expected;
    for (std::size_t step = 0; !input.empty(); ++step) {
        if (!s.model.open) s.start();  // the program opens again
        Model& m = s.model;
        switch (input.byte() % 8) {
            case 0:  // the meter sends some bytes
                s.meterSends(input.bytes(1 + input.byte()));
                break;
            case 1: {  // the meter floods: a short pattern many times over
                const std::size_t times = 32 * (1 + std::size_t{input.byte()});
                const auto pattern = input.bytes(1 + input.byte() % 8);
                std::vector<std::uint8_t> flood;
                for (std::size_t i = 0; i < times; ++i)
                    flood.insert(flood.end(), pattern.begin(), pattern.end());
                s.meterSends(flood);
                break;
            }
            case 2:
            case 3: {  // a command frame, or the block after the set-clock command
                const int n = input.byte() % 8 < 6 ? protocol::kFrameSize : protocol::kReplySize;
                const auto bytes = input.bytes(static_cast<std::size_t>(n));
                const int r = n == protocol::kFrameSize ? s.link.VdlnkWrite(n, bytes.data())
                                                        : s.link.VdlnkWriteBlock(n, bytes.data());
                if ((r == 0) != m.send(bytes.data(), n)) fail("write result", step);
                break;
            }
            case 4: {
                const int r = s.link.VdlnkFlush();
                const bool ok = m.open && m.takeArrived();
                if (ok) m.discardStale();
                if ((r == 0) != ok) fail("flush result", step);
                break;
            }
            case 5: {
                std::uint8_t reply[protocol::kReplySize + 1];
                std::memset(reply, 0xEE, sizeof reply);
                const int r = s.link.VdlnkRead(protocol::kReplySize, reply);
                const bool ok =
                    m.receive(expected) == tcp::Take::Message && expected.size() == protocol::kReplySize;
                if ((r == 0) != ok) fail("read result", step);
                if (ok && std::memcmp(reply, expected.data(), protocol::kReplySize) != 0)
                    fail("reply bytes", step);
                if (reply[protocol::kReplySize] != 0xEE) fail("read past the buffer", step);
                break;
            }
            case 6: {
                char serial[kSerialBufferSize];
                const int r = s.link.VdlnkGetSerial(0, serial, kSerialBufferSize);
                const std::uint8_t request = tcp::kSerialRequest;
                bool ok = m.send(&request, 1);
                if (ok) {
                    m.discardStale();
                    ok = m.receive(expected) == tcp::Take::Message;
                }
                if ((r == 0) != ok) fail("serial result", step);
                const std::size_t n = ok ? std::min<std::size_t>(expected.size(), kSerialBufferSize - 1) : 0;
                if ((ok && std::memcmp(serial, expected.data(), n) != 0) || serial[n] != '\0')
                    fail("serial text", step);
                break;
            }
            case 7:  // the meter goes away
                s.meter.reset();
                m.meterGone = true;
                break;
        }
        if (s.link.isOpen() != m.open) fail("connection state", step);
        if (s.link.bufferedBytes() > TcpLink::kReceiveLimit) fail("past the receive limit", step);
        if (m.open) {
            if (s.link.bufferedBytes() > m.unread.size()) fail("more held than sent", step);
            s.checkWritten(step);
        }
    }
    return 0;
}

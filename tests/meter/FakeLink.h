// A link that records every call with its arguments and answers from a script, for checking what a
// transaction sends and in which order. Given a real link to pass the calls through, it records
// what a transaction does against a real meter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/protocol/MeterProtocol.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::meter::testing {

using namespace qm764::protocol;

enum class Op { Close, Flush, GetSerial, Open, Read, SetTimeouts, Write, WriteBlock };

struct Call {
    Op op;
    int a = 0, b = 0;
    std::vector<std::uint8_t> data = {};  // the frame or block written
};

class FakeLink : public vdlnk::Link {
public:
    std::vector<Call> calls;
    // Results per operation, taken one per call; an operation with none left succeeds.
    std::map<Op, std::deque<int>> results;
    // Answers successful reads; without one a read leaves the buffer as it was.
    std::function<TMeterReply(const TMeterCommand& lastFrame)> responder;
    // Sees every call as it happens (to look at the caller's state at that moment).
    std::function<void(const Call&)> onCall;
    // When set, every call without a scripted result goes to this link, and its result counts.
    vdlnk::Link* through = nullptr;

    void fail(Op op, int times = 1) { results[op].insert(results[op].end(), times, 1); }

    std::vector<TMeterCommand> framesWritten() const {
        std::vector<TMeterCommand> frames;
        for (const auto& c : calls)
            if (c.op == Op::Write) {
                TMeterCommand f{};
                std::copy_n(c.data.begin(), std::min<std::size_t>(f.size(), c.data.size()), f.begin());
                frames.push_back(f);
            }
        return frames;
    }

    // "Close Open Timeouts(1000) Write(A) Flush Read Close": the order of calls at a glance.
    std::string trace() const {
        std::string out;
        for (const auto& c : calls) {
            if (!out.empty()) out += ' ';
            switch (c.op) {
                case Op::Close:
                    out += "Close";
                    break;
                case Op::Flush:
                    out += "Flush";
                    break;
                case Op::GetSerial:
                    out += "GetSerial";
                    break;
                case Op::Open:
                    out += "Open";
                    break;
                case Op::Read:
                    out += "Read";
                    break;
                case Op::SetTimeouts:
                    out += "Timeouts(" + std::to_string(c.a) + (c.a == c.b ? "" : "," + std::to_string(c.b)) +
                           ")";
                    break;
                case Op::Write:
                    out += "Write(";
                    out += c.data.size() > 1 ? static_cast<char>(c.data[1]) : '?';
                    out += ")";
                    break;
                case Op::WriteBlock:
                    out += "WriteBlock";
                    break;
            }
        }
        return out;
    }

    int VdlnkClose() override {
        return record({Op::Close}, [&] { return through->VdlnkClose(); });
    }
    int VdlnkFlush() override {
        return record({Op::Flush}, [&] { return through->VdlnkFlush(); });
    }
    int VdlnkGetSerial(int index, char* buffer, int size) override {
        const int r = record({Op::GetSerial, index, size},
                             [&] { return through->VdlnkGetSerial(index, buffer, size); });
        if (!through && r == 0 && size > 0) buffer[0] = '\0';
        return r;
    }
    int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) override {
        return record({Op::Open, vendorId, productId},
                      [&] { return through->VdlnkOpen(vendorId, productId); });
    }
    int VdlnkRead(int size, std::uint8_t* buffer) override {
        const int r = record({Op::Read, size}, [&] { return through->VdlnkRead(size, buffer); });
        if (!through && r == 0 && responder) {
            const TMeterReply reply = responder(lastFrame_);
            std::copy_n(reply.begin(), std::min<std::size_t>(reply.size(), size), buffer);
        }
        return r;
    }
    int VdlnkSetTimeouts(int readMs, int writeMs) override {
        return record({Op::SetTimeouts, readMs, writeMs},
                      [&] { return through->VdlnkSetTimeouts(readMs, writeMs); });
    }
    int VdlnkWrite(int size, const std::uint8_t* frame) override {
        std::copy_n(frame, std::min<std::size_t>(lastFrame_.size(), size), lastFrame_.begin());
        return record({Op::Write, size, 0, {frame, frame + size}},
                      [&] { return through->VdlnkWrite(size, frame); });
    }
    int VdlnkWriteBlock(int size, const std::uint8_t* block) override {
        return record({Op::WriteBlock, size, 0, {block, block + size}},
                      [&] { return through->VdlnkWriteBlock(size, block); });
    }

private:
    template <typename Pass>
    int record(Call call, Pass pass) {
        calls.push_back(call);
        if (onCall) onCall(calls.back());
        auto& queue = results[call.op];
        if (queue.empty()) return through ? pass() : 0;
        const int r = queue.front();
        queue.pop_front();
        return r;
    }

    TMeterCommand lastFrame_{};
};

// A framed status reply that echoes the poll's sequence number, as the meter sends it.
inline TMeterReply statusReply(std::uint8_t sequence) {
    TMeterReply r{};
    r[0] = STX;
    r[30] = sequence;
    r[31] = ETX;
    return r;
}

// An answer to the identify command with the given model digits.
inline TMeterReply identifyReply(const char* digits = "764") {
    TMeterReply r{};
    r[0] = STX;
    std::copy_n(digits, 3, r.begin() + 23);
    r[31] = ETX;
    return r;
}

}  // namespace qm764::meter::testing

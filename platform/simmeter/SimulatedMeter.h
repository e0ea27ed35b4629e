// A meter without hardware: takes the 7-byte frames the program sends and answers them as the
// real meter does, with a running clock, a room to listen to, six keys and a logger memory.
// Time comes from an injected clock, so tests step it instead of waiting.
#pragma once

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/protocol/MeterProtocol.h"
#include "platform/simmeter/LoggerMemory.h"
#include "platform/simmeter/RoomNoise.h"

namespace qm764::simmeter {

using Frame = protocol::TMeterCommand;
using Block = protocol::TMeterReply;

// How an answer travels back; the transport turns the broken kinds into failed reads.
enum class Delivery {
    Whole,   // one 32-byte message
    Empty,   // a message of length 0
    Short,   // a message one byte short
    CutOff,  // the connection drops in the middle of the message
};

// Faults a test can switch on, each on its own.
struct SimFaults {
    bool noReply = false;                // frames are taken but never answered
    int lateReplyMs = 0;                 // every answer comes this much later
    bool wrongSequence = false;          // the status reply echoes another sequence number
    Delivery framing = Delivery::Whole;  // Empty / Short: broken messages; see markers below
    bool badMarkers = false;             // first and last reply byte inverted (0x02 / 0x03 lost)
    bool clockSecond5A = false;          // the status reply's second byte reads 0x5A
    int disconnectAfter = -1;            // the connection drops on the exchange after this many; -1 never
    int silentAfterBlocks = -1;          // a dump stops answering after this many blocks; -1 never
    bool badHeaderEnd = false;           // the dump header's last byte reads 0x06 instead of 0x05
};

struct SimResponse {
    std::optional<Block> reply;  // empty: the frame has no answer
    int delayMs = 0;
    Delivery delivery = Delivery::Whole;
};

enum class HoldMode { Off, Max, Min, Blink };

class SimulatedMeter {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kConfigSize = 256;
    static constexpr std::uint8_t kFirmwareVersion = 110;  // 1.10

    // Without a clock the computer's clock drives the meter.
    explicit SimulatedMeter(Clock clock = {}, std::uint32_t seed = 764);

    SimResponse respond(const Frame& frame);
    // A 32-byte block after the frame; only the set-clock command expects one.
    void receiveBlock(const Block& block);
    // A new connection: the disconnect fault counts exchanges per connection.
    void beginSession() { sessionExchanges_ = 0; }

    SimFaults& faults() { return faults_; }
    const std::string& serialNumber() const { return serial_; }

    // What the meter shows and holds, for tests and the tool.
    QDateTime meterTime() const;
    std::uint16_t reading() const { return levelTenths(); }  // tenths of a dB, clamped to the range
    bool recording() const { return logger_.recording(); }
    bool aWeighting() const { return aWeighting_; }
    bool fast() const { return fast_; }
    std::uint8_t rangeCode() const { return rangeCode_; }
    HoldMode hold() const { return hold_; }
    const LoggerMemory& logger() const { return logger_; }
    // Starts from an erased memory, or from one filled to the last byte with hour-long recordings.
    void eraseMemory();
    void fillMemory();
    std::uint8_t configByte(std::uint32_t address) const;

private:
    void advance();
    void step();
    std::optional<Block> handle(const Frame& frame);
    Block statusReply(std::uint8_t sequence) const;
    Block infoReply() const;
    void pressKey(std::uint8_t key);
    void toggleRecording();
    void fillHistory(std::uint32_t seed);
    std::array<std::uint8_t, 6> startStamp() const;
    std::uint8_t modeByte() const;
    int rangeLow() const;
    int rangeHigh() const;
    std::uint16_t levelTenths() const;

    Clock clock_;
    SimFaults faults_;
    RoomNoise room_;
    QDateTime lastWall_;
    qint64 pendingMs_ = 0;
    qint64 clockOffsetMs_ = 0;
    qint64 meterMs_ = 0;  // time the meter has lived through, in whole steps
    double power_ = 0;    // time-weighted sound power
    std::uint8_t rangeCode_ = protocol::kRange30To130;
    bool aWeighting_ = true;
    bool fast_ = true;
    HoldMode hold_ = HoldMode::Off;
    std::uint16_t heldMax_ = 0;
    std::uint16_t heldMin_ = 0;
    LoggerMemory logger_;
    qint64 nextSampleMs_ = 0;
    int samplePeriodMs_ = 2000;
    std::array<std::uint8_t, kConfigSize> config_{};
    std::optional<std::vector<std::uint8_t>> dump_;
    std::size_t dumpAt_ = 0;
    bool awaitingClockBlock_ = false;
    int sessionExchanges_ = 0;
    std::string serial_;
    std::uint32_t seed_;
};

}  // namespace qm764::simmeter

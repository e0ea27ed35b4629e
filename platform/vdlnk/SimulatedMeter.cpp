/*
 * Simulates the meter in process: a room-noise generator drives a smoothed sound power, a logger
 * records samples, and respond() turns each 7-byte frame into an optional 32-byte reply. Time
 * comes from the injected clock; every respond() first calls advance(), which runs as many fixed
 * steps as the elapsed milliseconds allow, so level, hold values and logging move only when the
 * link talks to the meter. The meter's clock is the injected clock plus an offset, set by a
 * SetTime 'c' frame followed by receiveBlock. Configured faults are applied in respond(), after
 * the frame has been handled.
 */
#include "SimulatedMeter.h"

#include <algorithm>
#include <cmath>

namespace qm764::vdlnk {

namespace {

constexpr double CWeightingLift = 3.0;  // a room's rumble reads louder without the A filter
// Caps the time one advance() replays: after a day or more without calls, only 24 hours of steps
// run.
constexpr qint64 MaxCatchUpMs = 24LL * 3600 * 1000;

// STX at byte 0, ETX at byte 31, zeros between; status and identify replies fill in the rest.
Block emptyBlock() {
    Block b{};
    b[0] = codes::STX;
    b[31] = codes::ETX;
    return b;
}

// Echo replies carry the frame in bytes 0 to 6 and zeros after.
Block echoOf(const Frame& frame) {
    Block b{};
    std::copy(frame.begin(), frame.end(), b.begin());
    return b;
}

// Big-endian: 0x1234 at 5 puts 0x12 in byte 5 and 0x34 in byte 6.
void putU16(Block& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

}  // namespace

// The starting power comes from one noise step, so the first reading is a room level rather than
// silence. Serial example: seed 42 gives SIM764-100042; the modulo keeps it at six digits. History
// uses a seed other than the live room's.
SimulatedMeter::SimulatedMeter(Clock clock, std::uint32_t seed)
    : clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })), room_(seed) {
    lastWall_ = clock_();
    power_ = std::pow(10.0, room_.step() / 10);
    config_.fill(0x00);
    config_[codes::ConfigInterval] = 2;
    config_[codes::ConfigCal94] = 0x03;  // +0.3 dB
    config_[codes::ConfigCal70] = 0x46;  // 70.10 dB in 1/256
    config_[codes::ConfigCal70 + 1] = 0x1A;
    serial_ = "SIM764-" + std::to_string(100000 + seed % 900000);
    fillHistory(seed + 1);
}

QDateTime SimulatedMeter::meterTime() const {
    return clock_().addMSecs(clockOffsetMs_);
}

// Addresses past the configuration memory read as 0xFF.
std::uint8_t SimulatedMeter::configByte(std::uint32_t address) const {
    return address < ConfigSize ? config_[address] : 0xFF;
}

int SimulatedMeter::rangeLow() const {
    switch (rangeCode_) {
        case codes::Range50To110:
            return 500;
        case codes::Range70To130:
            return 700;
        default:
            return 300;
    }
}

int SimulatedMeter::rangeHigh() const {
    switch (rangeCode_) {
        case codes::Range30To90:
            return 900;
        case codes::Range50To110:
            return 1100;
        default:
            return 1300;
    }
}

// Example: power 10^6.5 gives raw 650, reported as 65.0 dB; a raw level outside the range is
// clamped to its bound, and power is floored at 1e-12 so the logarithm stays finite.
std::uint16_t SimulatedMeter::levelTenths() const {
    const long raw = std::lround(100.0 * std::log10(std::max(power_, 1e-12)));
    return static_cast<std::uint16_t>(std::clamp<long>(raw, rangeLow(), rangeHigh()));
}

// Bit 0 fast, bit 1 A weighting, bits 2 and 3 the range index, 3 for 30 to 130 or any other code.
// Example: fast, A, 50 to 110 gives 1 | 2 | 4 = 0x07.
std::uint8_t SimulatedMeter::modeByte() const {
    int range = 3;
    if (rangeCode_ == codes::Range30To90) range = 0;
    if (rangeCode_ == codes::Range50To110) range = 1;
    if (rangeCode_ == codes::Range70To130) range = 2;
    return static_cast<std::uint8_t>((fast_ ? 1 : 0) | (aWeighting_ ? 2 : 0) | (range << 2));
}

std::array<std::uint8_t, 6> SimulatedMeter::startStamp() const {
    const QDateTime t = meterTime();
    return {toBcd(t.date().year() % 100), toBcd(t.date().month()),  toBcd(t.date().day()),
            toBcd(t.time().hour()),       toBcd(t.time().minute()), toBcd(t.time().second())};
}

// Each sample runs the history's own noise generator through the plan's interval in steps and
// keeps only the last step's level, stored in tenths of a dB.
void SimulatedMeter::fillHistory(std::uint32_t seed) {
    // Yesterday's recordings, so a fresh meter has something to download.
    struct Plan {
        int hour, minute, interval, count;
        std::uint8_t mode;
    };
    const Plan plans[] = {{9, 30, 1, 120, 0x0F}, {13, 5, 2, 90, 0x04}, {17, 45, 5, 60, 0x02}};
    RoomNoise past(seed);
    const QDate day = meterTime().date().addDays(-1);
    for (const auto& plan : plans) {
        LoggedSet set;
        set.start = {toBcd(day.year() % 100), toBcd(day.month()), toBcd(day.day()),
                     toBcd(plan.hour),        toBcd(plan.minute), 0x00};
        set.interval = static_cast<std::uint8_t>(plan.interval);
        set.mode = plan.mode;
        for (int i = 0; i < plan.count; ++i) {
            double level = 0;
            for (int s = 0; s < plan.interval * 1000 / RoomNoise::StepMs; ++s) level = past.step();
            set.samples.push_back(static_cast<std::uint16_t>(std::lround(level * 10)));
        }
        logger_.store(set);
    }
}

// Milliseconds short of a whole step stay in pendingMs_ for the next call, so the steps taken add
// up to wall time; the new time becomes the base even when no step runs.
void SimulatedMeter::advance() {
    const QDateTime now = clock_();
    const qint64 delta = lastWall_.msecsTo(now);
    lastWall_ = now;
    if (delta <= 0) return;  // a clock set back: the meter simply waits
    pendingMs_ = std::min(pendingMs_ + delta, MaxCatchUpMs);
    while (pendingMs_ >= RoomNoise::StepMs) {
        pendingMs_ -= RoomNoise::StepMs;
        step();
    }
}

// The level, lifted under C weighting, pulls power toward 10^(level/10) through a first-order
// filter with a time constant of 0.125 s fast or 1 s slow, alpha = 1 − e^(−step/tau). Hold
// extremes and logging then see the new level.
void SimulatedMeter::step() {
    meterMs_ += RoomNoise::StepMs;
    const double level = room_.step() + (aWeighting_ ? 0.0 : CWeightingLift);
    const double tau = fast_ ? 0.125 : 1.0;
    const double alpha = 1.0 - std::exp(-RoomNoise::StepMs / 1000.0 / tau);
    power_ += alpha * (std::pow(10.0, level / 10) - power_);

    const std::uint16_t now = levelTenths();
    if (hold_ != HoldMode::Off) {
        heldMax_ = std::max(heldMax_, now);
        heldMin_ = std::min(heldMin_, now);
    }
    // Samples fall due on meter time, and nextSampleMs_ moves by whole periods, so steps do not
    // drift the sampling grid.
    if (logger_.recording() && meterMs_ >= nextSampleMs_) {
        nextSampleMs_ += samplePeriodMs_;
        logger_.addSample(now);
    }
}

// The frame is handled before any fault applies, so a faulted exchange still changes the meter and
// counts toward disconnectAfter. Example: disconnectAfter 2 lets two exchanges through and cuts
// off the third and each after it.
SimResponse SimulatedMeter::respond(const Frame& frame) {
    advance();
    SimResponse response;
    response.reply = handle(frame);
    ++sessionExchanges_;
    if (faults_.disconnectAfter >= 0 && sessionExchanges_ > faults_.disconnectAfter) {
        response.delivery = Delivery::CutOff;
    }
    // Without a reply no fault adds one, though a cut-off set above stays.
    if (!response.reply) return response;
    if (faults_.noReply) {
        response.reply.reset();
        return response;
    }
    if (faults_.badMarkers) {
        (*response.reply)[0] ^= 0xFF;
        (*response.reply)[31] ^= 0xFF;
    }
    // A cut-off is kept; otherwise the configured framing replaces Whole.
    if (response.delivery == Delivery::Whole) response.delivery = faults_.framing;
    // A negative delay counts as none.
    response.delayMs = std::max(0, faults_.lateReplyMs);
    return response;
}

std::optional<Block> SimulatedMeter::handle(const Frame& frame) {
    // Erase is matched as a whole frame before the command switch, since its byte 1 is no command
    // letter; it returns before clearing a pending clock setting.
    if (frame == codes::Erase) {
        logger_.erase();
        dump_.reset();
        return echoOf(frame);
    }
    // A frame without STX at byte 0 and ETX at byte 6 gets no reply and changes nothing.
    if (frame[0] != codes::STX || frame[6] != codes::ETX) return std::nullopt;
    // Anything but the clock block's own command cancels a pending clock setting.
    awaitingClockBlock_ = false;
    // Bytes 2 to 4 as a big-endian address; only the configuration commands use it, e.g. 00 00 0F
    // for the interval.
    const std::uint32_t address = (frame[2] << 16) | (frame[3] << 8) | frame[4];
    switch (frame[1]) {
        case codes::Identify: {
            Block b = emptyBlock();
            b[23] = '7';
            b[24] = '6';
            b[25] = '4';
            return b;
        }
        case codes::Status:
            return statusReply(frame[5]);
        case codes::Abort:
            dump_.reset();
            return std::nullopt;
        case codes::DumpStart: {
            dump_ = logger_.image();
            dumpAt_ = ReplySize;
            Block b;
            std::copy_n(dump_->begin(), ReplySize, b.begin());
            return b;
        }
        // Once the image is used up each reply is all erased bytes, and a partial last block is
        // sent erased too. Example: a 100-byte image sends bytes 32 to 63, 64 to 95, then erased
        // blocks.
        case codes::DumpNext: {
            if (!dump_) return std::nullopt;
            Block b;
            b.fill(LoggerMemory::Erased);
            if (dumpAt_ + ReplySize <= dump_->size()) {
                std::copy_n(dump_->begin() + static_cast<long>(dumpAt_), ReplySize, b.begin());
            }
            dumpAt_ += ReplySize;
            return b;
        }
        case codes::DumpEnd:
            dump_.reset();
            return std::nullopt;
        // Key presses are never answered.
        case codes::KeyRec:
        case codes::KeyLevel:
        case codes::KeyMaxMin:
        case codes::KeyMaxMinCancel:
        case codes::KeyAC:
        case codes::KeyFastSlow:
            pressKey(frame[1]);
            return std::nullopt;
        case codes::SetTime:
            // Only 'c' in byte 2 arms the clock; the block itself comes through receiveBlock.
            awaitingClockBlock_ = frame[2] == 'c';
            return std::nullopt;
        case codes::WriteConfig:
            // A write outside the configuration memory is ignored yet still echoed.
            if (address < ConfigSize) config_[address] = frame[5];
            return echoOf(frame);
        case codes::ReadConfig: {
            Block b = echoOf(frame);
            // The echo's byte 6, ETX in the frame, is replaced by the value read.
            b[6] = configByte(address);
            return b;
        }
        case codes::ReadInfo:
            return infoReply();
        default:
            return std::nullopt;
    }
}

// Under and over compare the unclamped level with the range, while bytes 5 and 6 carry the clamped
// one. Example: in 50 to 110, raw 420 sets BitUnder and reports 500. The clock goes into bytes 15
// to 21 in BCD, seconds first, byte 18 left zero; byte 30 returns the frame's byte 5.
Block SimulatedMeter::statusReply(std::uint8_t sequence) const {
    Block b = emptyBlock();
    const long raw = std::lround(100.0 * std::log10(std::max(power_, 1e-12)));
    std::uint8_t mode = 0;
    if (logger_.recording()) mode |= codes::BitRec;
    if (hold_ != HoldMode::Off) mode |= codes::BitHold;
    if (aWeighting_) mode |= codes::BitAWeighting;
    if (fast_) mode |= codes::BitFast;
    if (raw < rangeLow()) mode |= codes::BitUnder;
    if (raw > rangeHigh()) mode |= codes::BitOver;
    b[1] = mode;
    b[2] = logger_.full() ? codes::BitFull : 0;
    b[3] = rangeCode_;
    switch (hold_) {
        case HoldMode::Max:
            b[4] = codes::HoldMax;
            break;
        case HoldMode::Min:
            b[4] = codes::HoldMin;
            break;
        case HoldMode::Blink:
            b[4] = codes::HoldBlink;
            break;
        case HoldMode::Off:
            b[4] = 0x00;
            break;
    }
    putU16(b, 5, levelTenths());
    putU16(b, 11, heldMax_);
    putU16(b, 13, heldMin_);
    const QDateTime t = meterTime();
    b[15] = faults_.clockSecond5A ? 0x5A : toBcd(t.time().second());
    b[16] = toBcd(t.time().minute());
    b[17] = toBcd(t.time().hour());
    b[19] = toBcd(t.date().month());
    b[20] = toBcd(t.date().day());
    b[21] = toBcd(t.date().year() % 100);
    b[30] = faults_.wrongSequence ? static_cast<std::uint8_t>(sequence + 1) : sequence;
    return b;
}

// Byte 31 holds the firmware version instead of ETX; the logger's end address goes big-endian into
// bytes 11 to 13, the clock year first into bytes 25 to 30.
Block SimulatedMeter::infoReply() const {
    Block b{};
    b[0] = codes::STX;
    b[1] = codes::ReadInfo;
    putU16(b, 9, static_cast<std::uint16_t>(logger_.setCount()));
    const int end = logger_.endAddress();
    b[11] = static_cast<std::uint8_t>(end >> 16);
    b[12] = static_cast<std::uint8_t>(end >> 8);
    b[13] = static_cast<std::uint8_t>(end);
    b[15] = config_[codes::ConfigInterval];
    b[18] = config_[codes::ConfigCal94];
    b[19] = config_[codes::ConfigCal70];
    b[20] = config_[codes::ConfigCal70 + 1];
    const QDateTime t = meterTime();
    b[25] = toBcd(t.date().year() % 100);
    b[26] = toBcd(t.date().month());
    b[27] = toBcd(t.date().day());
    b[28] = toBcd(t.time().hour());
    b[29] = toBcd(t.time().minute());
    b[30] = toBcd(t.time().second());
    b[31] = FirmwareVersion;
    return b;
}

void SimulatedMeter::pressKey(std::uint8_t key) {
    // While recording the meter locks what a data set records (weighting, response, range).
    const bool locked = logger_.recording();
    switch (key) {
        case codes::KeyRec:
            toggleRecording();
            break;
        case codes::KeyLevel:
            if (locked) break;
            // Shifting the code left walks 0x11, 0x22, 0x44, 0x88, and 0x88 wraps to 0x11.
            rangeCode_ = rangeCode_ == codes::Range30To130 ? codes::Range30To90
                                                           : static_cast<std::uint8_t>(rangeCode_ << 1);
            break;
        case codes::KeyMaxMin:
            // Max, Min and Blink cycle; entering from Off restarts both extremes at the current
            // level, and only the cancel key returns to Off.
            switch (hold_) {
                case HoldMode::Off:
                    heldMax_ = heldMin_ = levelTenths();
                    hold_ = HoldMode::Max;
                    break;
                case HoldMode::Max:
                    hold_ = HoldMode::Min;
                    break;
                case HoldMode::Min:
                    hold_ = HoldMode::Blink;
                    break;
                case HoldMode::Blink:
                    hold_ = HoldMode::Max;
                    break;
            }
            break;
        case codes::KeyMaxMinCancel:
            hold_ = HoldMode::Off;
            break;
        case codes::KeyAC:
            if (!locked) aWeighting_ = !aWeighting_;
            break;
        case codes::KeyFastSlow:
            if (!locked) fast_ = !fast_;
            break;
        default:
            break;
    }
}

// Pressing Rec while recording ends the set; otherwise the header takes the meter clock,
// configured interval and current mode, and the current level becomes the first sample.
void SimulatedMeter::toggleRecording() {
    if (logger_.recording()) {
        logger_.endSet();
        return;
    }
    LoggedSet header;
    header.start = startStamp();
    header.interval = config_[codes::ConfigInterval];
    header.mode = modeByte();
    // An interval of 0 is stored as set; the meter still samples once a second.
    samplePeriodMs_ = std::max<int>(1, header.interval) * 1000;
    // A set the logger refuses records nothing; only samplePeriodMs_ has changed.
    if (!logger_.beginSet(header)) return;
    logger_.addSample(levelTenths());
    nextSampleMs_ = meterMs_ + samplePeriodMs_;
}

// Accepted only right after a SetTime 'c' frame, and any block clears that wait whether readable
// or not. Bytes 0 to 4 hold BCD second, minute, hour, day, month, byte 5 is not read, and byte 6
// the year of 2000 to 2099. The year is checked apart because 2000 + −1 would still make a valid
// date. The offset is taken against the injected clock, so meterTime runs on from the time set.
void SimulatedMeter::receiveBlock(const Block& block) {
    if (!awaitingClockBlock_) return;
    awaitingClockBlock_ = false;
    const int second = fromBcd(block[0]), minute = fromBcd(block[1]), hour = fromBcd(block[2]);
    const int day = fromBcd(block[3]), month = fromBcd(block[4]), year = fromBcd(block[6]);
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    // A block the meter cannot read leaves its clock alone.
    if (year < 0 || !date.isValid() || !time.isValid()) return;
    clockOffsetMs_ = clock_().msecsTo(QDateTime(date, time));
}

}  // namespace qm764::vdlnk

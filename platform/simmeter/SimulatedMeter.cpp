/*
 * Simulates the meter by answering 7-byte frames with 32-byte blocks built from its own state.
 * That state is a sound level smoothed from RoomNoise steps, a range and weighting switched by key
 * commands, a hold of highest and lowest readings, a clock offset from the injected clock, and a
 * LoggerMemory of recorded sets. Every respond call first runs advance, which turns the wall time
 * passed since the previous call into whole 100 ms steps, so the level, held values and logger
 * samples are current before handle reads them. respond then applies the switched-on SimFaults to
 * the reply and its delivery. A set-clock frame arms receiveBlock to take the next block as the
 * new time; any later frame with both markers, other than the erase command, disarms it.
 */
#include "platform/simmeter/SimulatedMeter.h"

#include <algorithm>
#include <cmath>

namespace qm764::simmeter {

using namespace protocol;

namespace {

constexpr double kCWeightingLift = 3.0;  // a room's rumble reads louder without the A filter
// Caps how much missed time one advance replays: 24 hours is 864,000 steps, so a long pause costs
// a bounded burst of work.
constexpr qint64 kMaxCatchUpMs = 24LL * 3600 * 1000;

// A reply with STX first and ETX last and zeros between, which each reply built from it then fills
// in.
Block emptyBlock() {
    Block b{};
    b[0] = STX;
    b[31] = ETX;
    return b;
}

// The frame's bytes land at the start of a zeroed block; the rest of the block stays 0.
Block echoOf(const Frame& frame) {
    Block b{};
    std::copy(frame.begin(), frame.end(), b.begin());
    return b;
}

// Big-endian: 423 tenths (0x01A7) puts 0x01 at at and 0xA7 at at + 1.
void putU16(Block& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

}  // namespace

SimulatedMeter::SimulatedMeter(Clock clock, std::uint32_t seed)
    : clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      room_(seed),
      seed_(seed) {
    // Starting the wall reference here makes the first advance count only time since construction.
    lastWall_ = clock_();
    // Seeding the power from one room step keeps the first reading in the room's range; a power of
    // 0 would give -120 dB, clamped up to the range floor.
    power_ = std::pow(10.0, room_.step() / 10);
    config_.fill(0x00);
    config_[address::kInterval] = 2;
    config_[address::kCal94] = 0x03;  // +0.3 dB
    config_[address::kCal70] = 0x46;  // 70.10 dB in 1/256
    config_[address::kCal70 + 1] = 0x1A;
    // seed % 900000 plus 100000 is always six digits, 100000 to 999999; the default seed 764 gives
    // SIM764-100764.
    serial_ = "SIM764-" + std::to_string(100000 + seed % 900000);
    // seed + 1 here and seed_ + 2 in fillMemory keep the recordings' noise apart from the live
    // room's.
    fillHistory(seed + 1);
}

QDateTime SimulatedMeter::meterTime() const {
    // The meter's clock runs with the injected clock, shifted by whatever offset the last valid
    // clock block set.
    return clock_().addMSecs(clockOffsetMs_);
}

std::uint8_t SimulatedMeter::configByte(std::uint32_t address) const {
    // Any address past the 256-byte table reads 0xFF, and cmdReadEeprom passes that value on.
    return address < kConfigSize ? config_[address] : 0xFF;
}

// Limits are in tenths of a dB; any code not named here takes the default, so 30-130 spans 300 to
// 1300.
int SimulatedMeter::rangeLow() const {
    switch (rangeCode_) {
        case kRange50To110:
            return 500;
        case kRange70To130:
            return 700;
        default:
            return 300;
    }
}

int SimulatedMeter::rangeHigh() const {
    switch (rangeCode_) {
        case kRange30To90:
            return 900;
        case kRange50To110:
            return 1100;
        default:
            return 1300;
    }
}

std::uint16_t SimulatedMeter::levelTenths() const {
    // Ten times log10 of the power is the level in dB, and ten times that is tenths: a power of
    // 10^4.2 gives 420, 42.0 dB. The floor of 1e-12 keeps log10 off zero.
    const long raw = std::lround(100.0 * std::log10(std::max(power_, 1e-12)));
    return static_cast<std::uint16_t>(std::clamp<long>(raw, rangeLow(), rangeHigh()));
}

// Bit 0 is fast, bit 1 A weighting, bits 2-3 the range index 0 to 3. Slow, C weighting at 50-110
// gives 1 << 2 = 0x04; fast, A at 30-130 gives 1 | 2 | 12 = 0x0F.
std::uint8_t SimulatedMeter::modeByte() const {
    int range = 3;
    if (rangeCode_ == kRange30To90) range = 0;
    if (rangeCode_ == kRange50To110) range = 1;
    if (rangeCode_ == kRange70To130) range = 2;
    return static_cast<std::uint8_t>((fast_ ? 1 : 0) | (aWeighting_ ? 2 : 0) | (range << 2));
}

std::array<std::uint8_t, 6> SimulatedMeter::startStamp() const {
    const QDateTime t = meterTime();
    return {toBcd(t.date().year() % 100), toBcd(t.date().month()),  toBcd(t.date().day()),
            toBcd(t.time().hour()),       toBcd(t.time().minute()), toBcd(t.time().second())};
}

void SimulatedMeter::fillHistory(std::uint32_t seed) {
    // Yesterday's recordings, so a fresh meter has something to download.
    struct Plan {
        int hour, minute, interval, count;
        std::uint8_t mode;
    };
    // Modes follow modeByte's layout: 0x04 is slow, C weighting, 50-110, and 0x02 slow, A
    // weighting, 30-130.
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
            // Each sample is the level at the last of interval × 10 steps, a spot value: an
            // interval of 5 runs 50 steps per sample. It is the room's own level, with no
            // weighting lift, smoothing or range clamp.
            for (int s = 0; s < plan.interval * 1000 / RoomNoise::kStepMs; ++s) level = past.step();
            set.samples.push_back(static_cast<std::uint16_t>(std::lround(level * 10)));
        }
        logger_.store(set);
    }
}

void SimulatedMeter::eraseMemory() {
    logger_.erase();
    dump_.reset();
}

// The erase comes first, so the sizing below starts from an empty memory and any dump in progress
// is dropped.
void SimulatedMeter::fillMemory() {
    // Hour-long recordings at one sample a second from two days ago on; the last one takes what is
    // left, so the memory ends on its last byte.
    constexpr int kHourSamples = 3600;
    eraseMemory();
    RoomNoise past(seed_ + 2);
    const QDate day = meterTime().date().addDays(-2);
    for (int hour = 0;; ++hour) {
        // Bytes left for samples once this set's overhead is counted; at two bytes a sample, fewer
        // than 2 leaves no room for one and ends the filling.
        const int left = LoggerMemory::kCapacity - (logger_.endAddress() + 1) - LoggerMemory::kSetOverhead;
        if (left < 2) break;
        LoggedSet set;
        set.start = {
            toBcd(day.year() % 100), toBcd(day.month()), toBcd(day.day()), toBcd(hour % 24), 0x00, 0x00};
        set.interval = 1;
        set.mode = 0x0F;  // FAST, dBA, 30-130
        // A full hour is 3600 samples; the last set shrinks to left / 2, so its samples end
        // exactly on the last byte.
        for (int i = 0; i < std::min(kHourSamples, left / 2); ++i) {
            double level = 0;
            for (int s = 0; s < 1000 / RoomNoise::kStepMs; ++s) level = past.step();
            set.samples.push_back(static_cast<std::uint16_t>(std::lround(level * 10)));
        }
        logger_.store(set);
    }
}

void SimulatedMeter::advance() {
    const QDateTime now = clock_();
    const qint64 delta = lastWall_.msecsTo(now);
    lastWall_ = now;
    // A zero or negative delta adds nothing; the reference still moves to now, so only time after
    // the setback is counted.
    if (delta <= 0) return;  // a clock set back: the meter simply waits
    // The remainder under one step carries over: 250 ms runs two steps and keeps 50 ms for the
    // next call.
    pendingMs_ = std::min(pendingMs_ + delta, kMaxCatchUpMs);
    while (pendingMs_ >= RoomNoise::kStepMs) {
        pendingMs_ -= RoomNoise::kStepMs;
        step();
    }
}

void SimulatedMeter::step() {
    meterMs_ += RoomNoise::kStepMs;
    // Without A weighting the level reads 3 dB higher before smoothing.
    const double level = room_.step() + (aWeighting_ ? 0.0 : kCWeightingLift);
    const double tau = fast_ ? 0.125 : 1.0;
    // Exponential time weighting per 100 ms step: fast (0.125 s) gives alpha = 1 - e^-0.8, about
    // 0.55; slow (1 s) gives 1 - e^-0.1, about 0.095. Averaging runs on power, not dB.
    const double alpha = 1.0 - std::exp(-RoomNoise::kStepMs / 1000.0 / tau);
    power_ += alpha * (std::pow(10.0, level / 10) - power_);

    const std::uint16_t now = levelTenths();
    // Held values follow the clamped reading and only while a hold mode is on; cancelling the hold
    // keeps the last extremes until the key starts a new hold.
    if (hold_ != HoldMode::Off) {
        heldMax_ = std::max(heldMax_, now);
        heldMin_ = std::min(heldMin_, now);
    }
    if (logger_.recording() && meterMs_ >= nextSampleMs_) {
        // Adding one period to the due time, rather than to now, keeps samples on their cadence
        // even when several steps run in one advance.
        nextSampleMs_ += samplePeriodMs_;
        logger_.addSample(now);
    }
}

SimResponse SimulatedMeter::respond(const Frame& frame) {
    // Advancing first makes the reply reflect all time passed up to this frame.
    advance();
    SimResponse response;
    response.reply = handle(frame);
    ++sessionExchanges_;
    // With disconnectAfter 2 the third exchange and every later one in the session is cut off;
    // this holds even for a frame with no reply.
    if (faults_.disconnectAfter >= 0 && sessionExchanges_ > faults_.disconnectAfter) {
        response.delivery = Delivery::CutOff;
    }
    if (!response.reply) return response;
    // noReply empties the reply but keeps any CutOff delivery already chosen.
    if (faults_.noReply) {
        response.reply.reset();
        return response;
    }
    if (faults_.badMarkers) {
        (*response.reply)[0] ^= 0xFF;
        (*response.reply)[31] ^= 0xFF;
    }
    // A cut-off wins over the framing fault, which only replaces a whole delivery.
    if (response.delivery == Delivery::Whole) response.delivery = faults_.framing;
    // A negative delay setting counts as no delay.
    response.delayMs = std::max(0, faults_.lateReplyMs);
    return response;
}

std::optional<Block> SimulatedMeter::handle(const Frame& frame) {
    // The erase command is matched as a whole frame before the marker check and leaves a pending
    // clock setting armed.
    if (frame == EraseCommand) {
        logger_.erase();
        dump_.reset();
        return echoOf(frame);
    }
    if (frame[0] != STX || frame[6] != ETX) return std::nullopt;
    // Anything but the clock block's own command cancels a pending clock setting.
    awaitingClockBlock_ = false;
    const std::uint32_t address =
        (frame[frame::kParam1] << 16) | (frame[frame::kParam2] << 8) | frame[frame::kParam3];
    switch (frame[frame::kCode]) {
        case cmdIdentify: {
            Block b = emptyBlock();
            std::copy(identify::kModelDigits.begin(), identify::kModelDigits.end(),
                      b.begin() + identify::kModel);
            return b;
        }
        case cmdStatus:
            return statusReply(frame[frame::kParam4]);
        case cmdAbort:
            dump_.reset();
            return std::nullopt;
        case cmdDumpStart: {
            // The dump reads a copy of the memory taken now, so recording during the dump does not
            // change what is sent. The first block is the image's first 32 bytes.
            dump_ = logger_.image();
            dumpAt_ = kReplySize;
            Block b;
            std::copy_n(dump_->begin(), kReplySize, b.begin());
            if (faults_.badHeaderEnd) b[kReplySize - 1] = dump::kHeaderLast + 1;
            return b;
        }
        case cmdDumpNext: {
            if (!dump_) return std::nullopt;
            // Blocks already sent after the header: right after the start dumpAt_ is 32, giving 0.
            // With silentAfterBlocks 3 the fourth next-block request gets no reply.
            const auto answered = static_cast<long>(dumpAt_ / kReplySize) - 1;
            if (faults_.silentAfterBlocks >= 0 && answered >= faults_.silentAfterBlocks) return std::nullopt;
            Block b;
            b.fill(LoggerMemory::kErased);
            // A block that would run past the image's end reads as erased bytes, and the position
            // still moves on.
            if (dumpAt_ + kReplySize <= dump_->size()) {
                std::copy_n(dump_->begin() + static_cast<long>(dumpAt_), kReplySize, b.begin());
            }
            dumpAt_ += kReplySize;
            return b;
        }
        case cmdDumpEnd:
            dump_.reset();
            return std::nullopt;
        case cmdKeyRec:
        case cmdKeyLevel:
        case cmdKeyMaxMin:
        case cmdKeyMaxMinCancel:
        case cmdKeyAC:
        case cmdKeyFastSlow:
            pressKey(frame[frame::kCode]);
            return std::nullopt;
        case cmdSetTime:
            // Only the clock form of the set-time command arms receiveBlock; any other form leaves
            // it disarmed.
            awaitingClockBlock_ = frame[frame::kParam1] == kSetTimeClock;
            return std::nullopt;
        case cmdWriteEeprom:
            // A write past the table is dropped, yet the frame is still echoed as if it had been
            // taken.
            if (address < kConfigSize) config_[address] = frame[frame::kParam4];
            return echoOf(frame);
        case cmdReadEeprom: {
            Block b = echoOf(frame);
            b[config::kData] = configByte(address);
            return b;
        }
        case cmdReadInfo:
            return infoReply();
        default:
            return std::nullopt;
    }
}

Block SimulatedMeter::statusReply(std::uint8_t sequence) const {
    Block b = emptyBlock();
    // The unclamped level, so the under and over bits can be set while the reported reading sits
    // at the range limit.
    const long raw = std::lround(100.0 * std::log10(std::max(power_, 1e-12)));
    std::uint8_t mode = 0;
    if (logger_.recording()) mode |= status::kBitRec;
    if (hold_ != HoldMode::Off) mode |= status::kBitHold;
    if (aWeighting_) mode |= status::kBitAWeighting;
    if (fast_) mode |= status::kBitFast;
    if (raw < rangeLow()) mode |= status::kBitUnder;
    if (raw > rangeHigh()) mode |= status::kBitOver;
    b[status::kFlags] = mode;
    b[status::kMemory] = logger_.full() ? status::kBitFull : 0;
    b[status::kRange] = rangeCode_;
    switch (hold_) {
        case HoldMode::Max:
            b[status::kMaxMinCode] = kHoldMax;
            break;
        case HoldMode::Min:
            b[status::kMaxMinCode] = kHoldMin;
            break;
        case HoldMode::Blink:
            b[status::kMaxMinCode] = kHoldBlink;
            break;
        case HoldMode::Off:
            b[status::kMaxMinCode] = 0x00;
            break;
    }
    putU16(b, status::kLevel, levelTenths());
    putU16(b, status::kMaxLevel, heldMax_);
    putU16(b, status::kMinLevel, heldMin_);
    const QDateTime t = meterTime();
    b[status::kSecond] = faults_.clockSecond5A ? status::kClockSkip : toBcd(t.time().second());
    b[status::kMinute] = toBcd(t.time().minute());
    b[status::kHour] = toBcd(t.time().hour());
    b[status::kMonth] = toBcd(t.date().month());
    b[status::kDay] = toBcd(t.date().day());
    b[status::kYear] = toBcd(t.date().year() % 100);
    // The +1 fault wraps in the byte: a sequence of 255 comes back as 0.
    b[status::kSequence] = faults_.wrongSequence ? static_cast<std::uint8_t>(sequence + 1) : sequence;
    return b;
}

Block SimulatedMeter::infoReply() const {
    Block b{};
    b[0] = STX;
    b[frame::kCode] = cmdReadInfo;
    putU16(b, info::kDataSets, static_cast<std::uint16_t>(logger_.setCount()));
    const int end = logger_.endAddress();
    // The end address goes out as three bytes, highest first.
    b[info::kEndAddress] = static_cast<std::uint8_t>(end >> 16);
    b[info::kEndAddress + 1] = static_cast<std::uint8_t>(end >> 8);
    b[info::kEndAddress + 2] = static_cast<std::uint8_t>(end);
    b[info::kInterval] = config_[address::kInterval];
    b[info::kCal94] = config_[address::kCal94];
    b[info::kCal70] = config_[address::kCal70];
    b[info::kCal70 + 1] = config_[address::kCal70 + 1];
    const QDateTime t = meterTime();
    b[info::kYear] = toBcd(t.date().year() % 100);
    b[info::kMonth] = toBcd(t.date().month());
    b[info::kDay] = toBcd(t.date().day());
    b[info::kHour] = toBcd(t.time().hour());
    b[info::kMinute] = toBcd(t.time().minute());
    b[info::kSecond] = toBcd(t.time().second());
    b[info::kFirmware] = kFirmwareVersion;
    return b;
}

void SimulatedMeter::pressKey(std::uint8_t key) {
    // While recording the meter locks what a data set records (weighting, response, range).
    const bool locked = logger_.recording();
    switch (key) {
        case cmdKeyRec:
            toggleRecording();
            break;
        case cmdKeyLevel:
            if (locked) break;
            rangeCode_ =
                rangeCode_ == kRange30To130 ? kRange30To90 : static_cast<std::uint8_t>(rangeCode_ << 1);
            break;
        case cmdKeyMaxMin:
            switch (hold_) {
                case HoldMode::Off:
                    // Entering a hold seeds both extremes with the current reading, so neither
                    // starts from 0.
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
                    // Once on, the hold cycles Max, Min, Blink and back to Max; only the cancel
                    // key turns it off.
                    hold_ = HoldMode::Max;
                    break;
            }
            break;
        case cmdKeyMaxMinCancel:
            hold_ = HoldMode::Off;
            break;
        case cmdKeyAC:
            if (!locked) aWeighting_ = !aWeighting_;
            break;
        case cmdKeyFastSlow:
            if (!locked) fast_ = !fast_;
            break;
        default:
            break;
    }
}

void SimulatedMeter::toggleRecording() {
    if (logger_.recording()) {
        logger_.endSet();
        return;
    }
    LoggedSet header;
    header.start = startStamp();
    header.interval = config_[address::kInterval];
    header.mode = modeByte();
    // An interval of 0 is stored as set; the meter still samples once a second.
    samplePeriodMs_ = std::max<int>(1, header.interval) * 1000;
    if (!logger_.beginSet(header)) return;
    // The first sample is taken at once, and the next one a full period later in meter time: with
    // an interval of 2 that is 20 steps on.
    logger_.addSample(levelTenths());
    nextSampleMs_ = meterMs_ + samplePeriodMs_;
}

void SimulatedMeter::receiveBlock(const Block& block) {
    if (!awaitingClockBlock_) return;
    // The block is used up even when it turns out unreadable, so a second block needs a new
    // set-time frame.
    awaitingClockBlock_ = false;
    const int second = fromBcd(block[clockblock::kSecond]), minute = fromBcd(block[clockblock::kMinute]),
              hour = fromBcd(block[clockblock::kHour]);
    const int day = fromBcd(block[clockblock::kDay]), month = fromBcd(block[clockblock::kMonth]),
              year = fromBcd(block[clockblock::kYear]);
    // Two BCD digits of year map into 2000 to 2099.
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    // A block the meter cannot read leaves its clock alone.
    if (year < 0 || !date.isValid() || !time.isValid()) return;
    // Storing the difference from the injected clock, not the time itself, lets the meter's clock
    // keep running: a host at 12:00:00 and a block of 12:00:30 give an offset of 30000 ms.
    clockOffsetMs_ = clock_().msecsTo(QDateTime(date, time));
}

}  // namespace qm764::simmeter

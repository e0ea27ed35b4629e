/*
 * Decodes meter status replies into readings and turns a stream of readings into per-second levels
 * and a running Leq. start resets the counters. In tick, the first reading only opens a second.
 * Later readings with the same clock second byte add their raw level to it. A reading with another
 * second closes it: the mean becomes the SPL, and leqAfter folds it into the previous Leq.
 * timeTexts formats the meter's clock, or the computer's clock when the meter's does not decode.
 */
#include "meter/LeqMeasurement.h"

#include <cfloat>
#include <cmath>

#include "platform/win/DateFormats.h"

namespace qm764::meter {

namespace {

// A BCD byte read digit by digit; empty when a nibble is above 9.
std::optional<int> bcd(std::uint8_t b) {
    // 0x59 gives 59; 0x5A gives nothing, since its low nibble is 10.
    const int hi = b >> 4, lo = b & 0x0F;
    if (hi > 9 || lo > 9) return std::nullopt;
    return hi * 10 + lo;
}

}  // namespace

std::optional<int> leqDurationSeconds(const QString& text) {
    // Only an exact match counts; "Manual" yields 86400 like "24 hours".
    for (const LeqDuration& d : kLeqDurations)
        if (text == QLatin1String(d.text)) return d.seconds;
    return std::nullopt;
}

QString leqDateFormat(const QLocale& locale) {
    return win::shortDateFormat(locale);
}

QString leqTimeFormat(const QLocale& locale) {
    return win::longTimeFormat(locale);
}

LeqReading leqReading(const protocol::TMeterReply& reply) {
    namespace st = protocol::status;
    LeqReading r;
    r.ok = true;
    // The level is two bytes, the higher one first.
    r.raw = static_cast<std::uint16_t>(reply[st::kLevel] << 8 | reply[st::kLevel + 1]);
    r.second = reply[st::kSecond];
    r.minute = reply[st::kMinute];
    r.hour = reply[st::kHour];
    r.month = reply[st::kMonth];
    r.day = reply[st::kDay];
    r.year = reply[st::kYear];
    return r;
}

float leqAfter(int k, float spl, float previous) {
    // The first completed second's Leq is its own SPL.
    if (k <= 1) return spl;
    const float w1 = static_cast<float>(1.0 / k);
    const float w2 = static_cast<float>(static_cast<double>(k - 1) / k);
    const double p1 = std::pow(10.0, 0.1 * static_cast<double>(spl));
    const double p2 = std::pow(10.0, 0.1 * static_cast<double>(previous));
    // An energy average with weights 1/k and (k-1)/k. For k=2, spl 70 and previous 60:
    // 10·log10(0.5·10^7 + 0.5·10^6) = 67.4.
    const double leq = 10.0 * std::log10(static_cast<double>(w1) * p1 + static_cast<double>(w2) * p2);
    // An overflowing power, or a result beyond a float, keeps the previous Leq.
    if (!std::isfinite(leq) || std::fabs(leq) > FLT_MAX) return previous;
    return static_cast<float>(leq);
}

QString leqTimeLeftText(int seconds) {
    const int t = seconds > 0 ? seconds : 0;
    // 3725 s shows as "1:2:5".
    return QStringLiteral("%1:%2:%3").arg(t / 3600).arg(t / 60 % 60).arg(t % 60);
}

QString leqLevelText(float level, const QLocale& locale) {
    QLocale plain = locale;
    // A copy of the locale, so 1234.5 shows without a group separator while the caller's locale is
    // left as it was.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<double>(level), 'f', 1);
}

void leqOpenLink(vdlnk::Link& link) {
    link.VdlnkClose();
    link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId);
    link.VdlnkSetTimeouts(kLeqTimeoutMs, kLeqTimeoutMs);
}

LeqReading leqPoll(MeterState& state, vdlnk::Link& link) {
    auto& frame = state.MeterCommand;
    // Only STX, the command code and ETX are set; the other frame bytes keep their last values.
    frame.front() = protocol::STX;
    frame[protocol::frame::kCode] = protocol::cmdStatus;
    frame.back() = protocol::ETX;
    link.VdlnkWrite(protocol::kFrameSize, frame.data());
    link.VdlnkFlush();
    // A failed read returns a default reading with ok false, which tick counts as a failure.
    if (link.VdlnkRead(protocol::kReplySize, state.MeterReply.data()) != 0) return {};
    return leqReading(state.MeterReply);
}

LeqMeasurement::LeqMeasurement(Clock now, QLocale locale)
    : now_(std::move(now)), locale_(std::move(locale)) {}

void LeqMeasurement::start(std::optional<int> durationSeconds) {
    // failures_ and started_ are reset, so the next reading opens a fresh first second.
    if (durationSeconds) timeLeft_ = *durationSeconds;
    row_ = 1;
    readings_ = 0;
    sum_ = 0;
    failures_ = 0;
    started_ = false;
    seconds_ = 0;
    running_ = true;
}

std::pair<QString, QString> LeqMeasurement::timeTexts(const LeqReading& r) const {
    // Date and time stay apart: a meter time that falls into a daylight-saving gap of the computer's
    // zone is still the meter's time.
    QDate date;
    QTime time;
    const auto h = bcd(r.hour), mi = bcd(r.minute), s = bcd(r.second);
    const auto y = bcd(r.year), mo = bcd(r.month), d = bcd(r.day);
    if (h && mi && s && y && mo && d) {
        // Impossible values such as month 13 give an invalid date or time, which the check below
        // replaces.
        date = QDate(2000 + *y, *mo, *d);
        time = QTime(*h, *mi, *s);
    }
    // A clock that does not decode is replaced by the computer's, for the texts only.
    if (!date.isValid() || !time.isValid()) {
        const QDateTime now = now_();
        date = now.date();
        // Whole seconds only, so the text shows no milliseconds.
        time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    }
    return {locale_.toString(date, leqDateFormat(locale_)), locale_.toString(time, leqTimeFormat(locale_))};
}

LeqTick LeqMeasurement::tick(const LeqReading& reading) {
    LeqTick out;
    if (!running_) return out;
    if (!reading.ok) {
        // Failures add up over the whole measurement; a good poll does not forgive them.
        if (++failures_ > kLeqFailureLimit) {
            running_ = false;
            out.end = LeqEnd::Failures;
        }
        return out;
    }
    auto [dateText, timeText] = timeTexts(reading);
    // raw counts 0.1 dB: 655 is 65.5 dB.
    const float level = static_cast<float>(reading.raw * 0.1);
    out.logLine = timeText + QLatin1Char('\t') + leqLevelText(level, locale_);

    if (!started_) {
        // The first reading only opens the first second.
        started_ = true;
        lastSecond_ = reading.second;
        lastDateText_ = dateText;
        lastTimeText_ = timeText;
        readings_ = 0;
        sum_ = 0;
        previous_ = level;
        return out;
    }
    // The BCD bytes are compared as received, without decoding.
    if (reading.second == lastSecond_) {
        out.added = true;
        ++readings_;
        sum_ += reading.raw;
        return out;
    }

    // k counts every completed second, even one without readings. Such a second leaves previous_
    // unchanged but still shifts the weights of later seconds.
    const int k = ++seconds_;
    LeqSecond done;
    done.row = row_;
    done.dateText = lastDateText_;
    done.timeText = lastTimeText_;
    if (readings_ > 0) {
        // The sum is in 0.1 dB counts: raw 650 and 660 give 1310 / 20 = 65.5.
        const float spl = static_cast<float>(static_cast<double>(sum_) / (10.0 * readings_));
        const float leq = leqAfter(k, spl, previous_);
        done.spl = spl;
        done.leq = leq;
        done.splText = leqLevelText(spl, locale_);
        done.leqText = leqLevelText(leq, locale_);
        previous_ = leq;
        readings_ = 0;
        sum_ = 0;
    }
    ++row_;
    out.completed = std::move(done);
    // Decremented once per completed second, so "10 sec" ends with the tenth completed second.
    if (--timeLeft_ <= 0) {
        running_ = false;
        out.end = LeqEnd::TimeUp;
    }
    // This reading opens the new second and is not added to it.
    lastSecond_ = reading.second;
    lastDateText_ = dateText;
    lastTimeText_ = timeText;
    // The time-left text is produced only when a second completes.
    out.timeLeftText = leqTimeLeftText(timeLeft_);
    return out;
}

}  // namespace qm764::meter

#include "meter/RealTimeRules.h"

#include <climits>
#include <cmath>

#include "platform/win/StrToFloat.h"

namespace qm764::meter {

namespace {

// Seconds as an int without overflow: a huge typed rate gives a huge period, not garbage.
int clampedSeconds(double s) {
    if (!(s > 0.0)) return 0;
    if (s >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(s);
}

}  // namespace

RealTimeTick RealTimeRecorder::start(float rate, int points, float currentLevel, double t) {
    rate_ = rate;
    points_ = points;
    count_ = 0;
    ticks_ = 0;
    lastTick_ = t;
    max_ = -9999.0f;
    min_ = 9999.0f;
    maxTime_ = minTime_ = 0.0;
    lastValidLevel_ = 0.0f;
    RealTimeTick result;
    result.counted = true;
    result.sample = takeSample(currentLevel, t);
    // Counts of 0 or 1 leave no room for a timer sample: end right after the first.
    result.stop = count_ >= points_;
    return result;
}

RealTimeSample RealTimeRecorder::takeSample(float currentLevel, double t) {
    RealTimeSample s;
    // The chart holds exactly `points_` samples; never write past its end.
    if (count_ >= points_) return s;
    float level = currentLevel;
    if (level >= kRealTimeLowestLevel && level <= kRealTimeHighestLevel) {
        lastValidLevel_ = level;
    } else if (lastValidLevel_ > kRealTimeStandInFloor) {
        level = lastValidLevel_;
        s.replaced = true;
    } else {
        return s;
    }
    s.taken = true;
    s.level = level;
    // Strict comparisons: among equal extremes the first one keeps its time.
    if (level > max_) {
        max_ = level;
        maxTime_ = t;
        s.maxChanged = true;
    }
    if (level < min_) {
        min_ = level;
        minTime_ = t;
        s.minChanged = true;
    }
    s.index = count_++;
    return s;
}

RealTimeTick RealTimeRecorder::tick(bool graphPresent, float currentLevel, double t) {
    RealTimeTick result;
    if (!graphPresent) return result;
    // A clock set back makes the difference negative: that tick counts, or the clock would stall.
    const double since = t - lastTick_;
    if (since >= 0.0 && since < kRealTimeEchoWindow) return result;
    lastTick_ = t;
    result.counted = true;
    ++ticks_;
    if (static_cast<double>(ticks_) < 2.0 * static_cast<double>(rate_)) return result;
    // A skipped reading restarts the count too, so the next try comes one interval later.
    ticks_ = 0;
    result.sample = takeSample(currentLevel, t);
    result.stop = count_ >= points_;
    return result;
}

int realTimeTicksPerSample(float rate) {
    const double twice = 2.0 * static_cast<double>(rate);
    if (!(twice > 1.0)) return 1;
    if (twice >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::ceil(twice));
}

std::optional<double> realTimeAxisEnd(double maxX, double t) {
    if (maxX < t) return t + kRealTimeAxisStep;
    return std::nullopt;
}

std::optional<int> samplingRateItemIndex(double rate) {
    static constexpr double kUpper[] = {0.55, 1.5, 2.5, 5.5, 10.5, 20.5, 30.5};
    for (int i = 0; i < 7; ++i)
        if (rate < kUpper[i]) return i;
    return std::nullopt;
}

QString openingRecordingPeriodText(double rate) {
    const int s = clampedSeconds(rate * 2000.0 + 0.5);
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s % 3600 / 60).arg(s % 60);
}

std::optional<QString> recordingPeriodText(const QString& countText, const QString& rateText,
                                           const QLocale& locale) {
    const std::optional<double> rate = win::strToFloat(rateText, locale);
    if (!rate) return std::nullopt;
    bool countOk = false;
    int count = countText.trimmed().toInt(&countOk, 10);
    if (!countOk) count = 0;
    const int s = clampedSeconds(static_cast<double>(count) * *rate);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::optional<float> realTimeRateFromText(const QString& rateText, const QLocale& locale) {
    const std::optional<double> rate = win::strToFloat(rateText, locale);
    // A rate beyond the float range would make a clock that never samples.
    if (!rate || !std::isfinite(static_cast<float>(*rate))) return std::nullopt;
    return static_cast<float>(*rate);
}

QString realTimeRateError(const QString& rateText) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(rateText);
}

std::optional<int> realTimeCountFromText(const QString& countText) {
    bool ok = false;
    const int count = countText.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return count;
}

QString realTimeCountRefusal(const QString& countText) {
    return countText + QStringLiteral(" is not valid.\n");
}

}  // namespace qm764::meter

// Real-time recording without windows: which level a sample takes, when the 500 ms clock takes
// one, when the recording stops, which interval item shows a rate and the period texts of the
// set-up dialog. The window side feeds in the current level, the time and the ticks.
#pragma once

#include <optional>

#include <QLocale>
#include <QString>

#include "platform/win/DateTimeValue.h"

namespace qm764::meter {

// Readings outside this band are meter noise or overload, not levels to record.
inline constexpr float kRealTimeLowestLevel = 20.0f;
inline constexpr float kRealTimeHighestLevel = 140.0f;
// A stand-in level must be above this to replace an invalid reading.
inline constexpr float kRealTimeStandInFloor = 30.0f;
// The x axis grows by this much (in days) when a sample passes its end.
inline constexpr double kRealTimeAxisStep = 30.0 / win::kSecondsPerDay;
// The sampling clock ticks every half second. A tick held up behind a poll that blocked on a silent
// meter is followed at once by the next, which fell due while it waited; a tick that comes sooner
// than this (in days) after the last one is that echo and no tick of the clock.
inline constexpr double kRealTimeEchoWindow = 0.25 / win::kSecondsPerDay;

struct RealTimeSample {
    bool taken = false;       // false: skipped, nothing changed
    float level = 0.0f;       // what was recorded (also the new CurrentLevel when it stood in)
    bool replaced = false;    // the reading was out of range and LastValidLevel stood in
    int index = -1;           // point index the sample goes to
    bool maxChanged = false;  // RealTimeMax / RealTimeMaxTime were set by this sample
    bool minChanged = false;  // RealTimeMin / RealTimeMinTime were set by this sample
};

struct RealTimeTick {
    bool counted = false;                  // false: no graph window, the tick did not count
    std::optional<RealTimeSample> sample;  // present when the tick was a sampling tick
    bool stop = false;                     // the requested number of samples is reached
};

// The recording's state and its sample rule and clock. Times are date-time doubles (days).
class RealTimeRecorder {
public:
    // A new recording of `points` samples at `rate` seconds; takes the first sample at `t`.
    // With no room for even one sample the first sample is not stored and `stop` is set.
    RealTimeTick start(float rate, int points, float currentLevel, double t);
    // One tick of the 500 ms clock at `t`. A tick within kRealTimeEchoWindow after the last counted
    // one (or the start) does not count; one whose time goes back does.
    RealTimeTick tick(bool graphPresent, float currentLevel, double t);
    // One sample now, without the stop rule.
    RealTimeSample takeSample(float currentLevel, double t);

    float rate() const { return rate_; }
    int points() const { return points_; }
    int count() const { return count_; }
    int ticks() const { return ticks_; }
    float lastValidLevel() const { return lastValidLevel_; }
    float max() const { return max_; }
    float min() const { return min_; }
    double maxTime() const { return maxTime_; }
    double minTime() const { return minTime_; }

private:
    float rate_ = 0.2f;
    int points_ = 0;
    int count_ = 0;
    int ticks_ = 0;
    double lastTick_ = 0.0;  // time of the last counted tick, or of the start
    float lastValidLevel_ = 0.0f;
    float max_ = -9999.0f;
    float min_ = 9999.0f;
    double maxTime_ = 0.0;
    double minTime_ = 0.0;
};

// Ticks of the 500 ms clock between samples for a rate: the smallest whole number not below
// 2 x rate, at least 1.
int realTimeTicksPerSample(float rate);
// The new end of the x axis when a sample at `t` passes `maxX`; empty when it does not.
std::optional<double> realTimeAxisEnd(double maxX, double t);
// Index of the interval item (0.5 .. 30.0 s) that shows `rate`; empty: leave the selection.
std::optional<int> samplingRateItemIndex(double rate);
// Period of 2000 samples at `rate`, the interval the dialog opens with, as it opens: "0:6:40".
QString openingRecordingPeriodText(double rate);
// Period of count x rate as the dialog shows it while edited: "0:06:40". A count text that is
// not a whole number counts 0; empty when the rate text is not a number.
std::optional<QString> recordingPeriodText(const QString& countText, const QString& rateText,
                                           const QLocale& locale = QLocale());

// The interval the set-up dialog was answered with, in the user's number format without digit
// groups; empty when the text is not a finite number. Any finite number goes, a negative or huge
// one included.
std::optional<float> realTimeRateFromText(const QString& rateText, const QLocale& locale = QLocale());
// What the user is told of a rate text that is not a number.
QString realTimeRateError(const QString& rateText);
// The number of samples asked for: the text without its blanks, as a decimal number; empty when
// that is not a whole number (all blanks, blanks between digits).
std::optional<int> realTimeCountFromText(const QString& countText);
// The refusal of such a count, with the text as the box held it.
QString realTimeCountRefusal(const QString& countText);

}  // namespace qm764::meter

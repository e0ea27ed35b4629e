// The LEQ measurement's bookkeeping without windows: one call per 40 ms poll, grouping the
// readings by the meter's own clock second, the mean level of each completed second and the
// running Leq since the start. The window side polls the meter, shows what a tick returns and
// writes the log lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "meter/MeterState.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::meter {

// More failed polls than this since Start end the measurement.
inline constexpr int kLeqFailureLimit = 50;
inline constexpr auto kLeqFailMessage = "LEQ fail , try to start again !!";
// The measurement's own short time-outs: a poll that finds no meter blocks one tick for this long.
inline constexpr int kLeqTimeoutMs = 100;

// The durations offered, in their list order; the last one is measured until stopped or a day is up.
struct LeqDuration {
    const char* text;
    int seconds;
};
inline constexpr std::array<LeqDuration, 10> kLeqDurations = {{
    {"10 sec", 10},
    {"1 minute", 60},
    {"5 minutes", 300},
    {"10 minutes", 600},
    {"15 minutes", 900},
    {"30 minutes", 1800},
    {"1 hour", 3600},
    {"8 hour", 28800},
    {"24 hours", 86400},
    {"Manual", 86400},
}};
// The seconds of a listed duration's text; nothing for any other text.
std::optional<int> leqDurationSeconds(const QString& text);

// One poll's reply as the measurement uses it.
struct LeqReading {
    bool ok = false;          // the read succeeded
    std::uint16_t raw = 0;    // level in counts of 0.1 dB
    std::uint8_t second = 0;  // the clock bytes as received (BCD)
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t year = 0;  // year minus 2000
};

LeqReading leqReading(const protocol::TMeterReply& reply);

// Start's link steps: the meter is opened once for the whole measurement. No result is examined; a
// link that did not open shows itself in the polls that fail.
void leqOpenLink(vdlnk::Link& link);
// One poll on the link opened at Start; the reply lands in state.MeterReply (not cleared before). The
// frame keeps the sequence number of the last supervision poll: the measurement does not advance it.
LeqReading leqPoll(MeterState& state, vdlnk::Link& link);

// A completed second, one table row.
struct LeqSecond {
    int row = 0;
    QString dateText, timeText;
    std::optional<float> spl, leq;  // empty: no reading was added to that second
    QString splText, leqText;       // empty likewise
};

enum class LeqEnd { None, TimeUp, Failures };

struct LeqTick {
    std::optional<QString> logLine;  // time TAB level, without the line end
    bool added = false;              // the reading was added to the second in progress
    std::optional<LeqSecond> completed;
    std::optional<QString> timeLeftText;  // with each completed second
    LeqEnd end = LeqEnd::None;            // Failures: show kLeqFailMessage
};

// The Leq after k completed seconds from the mean level of the k-th and the previous Leq; the
// previous Leq when the arithmetic fails (a power that overflows).
float leqAfter(int k, float spl, float previous);
// "h:m:s" without leading zeros; a negative time shows as 0:0:0.
QString leqTimeLeftText(int seconds);
// Level text of the table and the log: one decimal, no digit grouping.
QString leqLevelText(float level, const QLocale& locale);
// The formats of the date and time texts: the locale's short date with its century
// (win::shortDateFormat) and its long time without a time zone (the meter's clock has none). Whoever reads
// the texts back reads them with these.
QString leqDateFormat(const QLocale& locale);
QString leqTimeFormat(const QLocale& locale);

class LeqMeasurement {
public:
    using Clock = std::function<QDateTime()>;
    explicit LeqMeasurement(Clock now, QLocale locale = QLocale());

    // Starts (or restarts) a measurement; an empty duration keeps the time left that remains.
    void start(std::optional<int> durationSeconds);
    void stop() { running_ = false; }
    LeqTick tick(const LeqReading& reading);

    bool running() const { return running_; }
    int timeLeft() const { return timeLeft_; }
    int failures() const { return failures_; }
    int seconds() const { return seconds_; }
    int row() const { return row_; }
    float previous() const { return previous_; }

private:
    std::pair<QString, QString> timeTexts(const LeqReading& reading) const;

    Clock now_;
    QLocale locale_;
    bool running_ = false;
    bool started_ = false;
    std::uint8_t lastSecond_ = 0;
    QString lastDateText_, lastTimeText_;
    int readings_ = 0;
    // Wider than the meter's 32-bit sum: a clock that stops ticking would overflow it in minutes.
    std::int64_t sum_ = 0;
    int seconds_ = 0;
    float previous_ = 0.0f;
    int row_ = 1;
    int timeLeft_ = 0;
    int failures_ = 0;
};

}  // namespace qm764::meter

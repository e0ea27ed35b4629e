// The LEQ measurement's bookkeeping without windows: one call per 40 ms poll, grouping the
// readings by the meter's own clock second, the mean level of each completed second and the
// running Leq since the start. The window side polls the meter, shows what a tick returns and
// writes the log lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "platform/protocol/MeterProtocol.h"

namespace qm764::meter {

// More failed polls than this since Start end the measurement.
inline constexpr int kLeqFailureLimit = 50;
inline constexpr auto kLeqFailMessage = "LEQ fail , try to start again !!";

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
    std::optional<LeqSecond> completed;
    std::optional<QString> timeLeftText;  // with each completed second
    LeqEnd end = LeqEnd::None;            // Failures: show kLeqFailMessage
};

// The Leq after k completed seconds from the mean level of the k-th and the previous Leq; the
// previous Leq when the arithmetic fails (a power that overflows).
float leqAfter(int k, float spl, float previous);
// "h:m:s" without leading zeros; a negative time shows as 0:0:0.
QString leqTimeLeftText(int seconds);
// Level text of the table and the log: one decimal.
QString leqLevelText(float level, const QLocale& locale);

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

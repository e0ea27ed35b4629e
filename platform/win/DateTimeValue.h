// The date-time value of the program's charts, files and meter times, as Windows keeps it: days since
// 30 December 1899, the fraction being the time of day. Before that date the count is negative and
// the time of day is still its fraction: -1.25 is 29 December 1899, 06:00.
#pragma once

#include <QDate>
#include <QTime>

#include <optional>

namespace qm764::win {

// A second as a part of the value's day.
inline constexpr double kSecondsPerDay = 86400.0;

// A wall-clock date and time, kept apart rather than as a QDateTime, which would look up the
// computer's time zone every time.
struct DecodedDateTime {
    QDate date;
    QTime time;  // to the millisecond, rounded
};

// The value of a date and time.
double encodeDateTime(const QDate& date, const QTime& time);
// The date and time of a value; nothing for a value that is not a finite date within the calendar's
// reach. A time that rounds up to midnight belongs to the next day.
std::optional<DecodedDateTime> decodeDateTime(double value);

}  // namespace qm764::win

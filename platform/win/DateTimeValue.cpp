/*
 * Converts a date and time to the day-count value and back, with the base date as day zero.
 */
#include "platform/win/DateTimeValue.h"

#include <cmath>

namespace qm764::win {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// Far beyond any meter or chart time, well inside what QDate reaches.
constexpr double kFurthestDay = 3'000'000.0;
const QDate kBaseDate(1899, 12, 30);

}  // namespace

double encodeDateTime(const QDate& date, const QTime& time) {
    const double day = double(kBaseDate.daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / kMsPerDay;
    // Before the base date the fraction is subtracted, so 29 December 06:00 gives -1 - 0.25 =
    // -1.25.
    return day < 0 ? day - fraction : day + fraction;
}

std::optional<DecodedDateTime> decodeDateTime(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kFurthestDay) return std::nullopt;
    const double whole = std::trunc(value);
    qint64 day = static_cast<qint64>(whole);
    // trunc keeps -1.25 on day -1, and the time comes from the fraction's absolute value.
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    // Rounding may reach a full day: 0.9999999999 gives day 1, 00:00.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    return DecodedDateTime{kBaseDate.addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

}  // namespace qm764::win

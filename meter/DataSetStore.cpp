#include "meter/DataSetStore.h"

#include <cmath>
#include <numeric>

namespace qm764::meter {

namespace {

constexpr qint64 MsPerDay = 86'400'000;
// Well inside what QDate holds, and far beyond any recording.
constexpr double FurthestDay = 3'000'000.0;
const QDate BaseDate(1899, 12, 30);

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "mm:ss" of an interval of up to a minute.
QString rateText(int interval) {
    return twoDigits(interval / 60) + u':' + twoDigits(interval % 60);
}

QString rangeText(int code) {
    static const char* const texts[] = {"30-90", "50-110", "70-130", "30-130"};
    return QString::fromLatin1(texts[code & 0x03]);
}

}  // namespace

std::size_t DataSetStore::firstSample(int set) const {
    return std::accumulate(DataSetCounts.begin(), DataSetCounts.begin() + set, std::size_t{0});
}

double dateTimeValue(const QDate& date, const QTime& time) {
    const double day = double(BaseDate.daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / MsPerDay;
    return day < 0 ? day - fraction : day + fraction;
}

std::optional<QDateTime> dateTimeOf(double value) {
    if (!std::isfinite(value) || std::fabs(value) > FurthestDay) return std::nullopt;
    const double whole = std::trunc(value);
    qint64 day = static_cast<qint64>(whole);
    qint64 ms = std::llround(std::fabs(value - whole) * MsPerDay);
    // A time that rounds up to midnight belongs to the next day.
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        ++day;
    }
    return QDateTime(BaseDate.addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString setDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}

QString setTimeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

DataSetRow dataSetRow(const DataSetStore& store, int set, const QLocale& locale) {
    const auto start = dateTimeOf(store.DataSetStarts[set]);
    const std::uint8_t mode = store.DataSetModes[set];
    return {QString::number(set + 1),
            start ? setDateText(start->date(), locale) : QString(),
            start ? setTimeText(start->time()) : QString(),
            rateText(store.DataSetIntervals[set]),
            QString::number(store.DataSetCounts[set]),
            QString::fromLatin1(mode & ModeAWeighting ? "dBA" : "dBC"),
            QString::fromLatin1(mode & ModeFast ? "FAST" : "SLOW"),
            rangeText(rangeCodeOf(mode))};
}

std::vector<DataSetRow> dataSetRows(const DataSetStore& store, const QLocale& locale) {
    std::vector<DataSetRow> rows;
    rows.reserve(store.DataSetStarts.size());
    for (int i = 0; i < store.setCount(); ++i) rows.push_back(dataSetRow(store, i, locale));
    return rows;
}

}  // namespace qm764::meter

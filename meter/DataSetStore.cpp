/*
 * Builds the text rows of the data-set list from a DataSetStore and finds where a set's samples
 * begin. rowOf reads one index across DataSetStarts, DataSetModes, DataSetIntervals and
 * DataSetCounts and turns each value into a cell. dataSetRows looks up the locale's date format
 * once and reuses it for every row.
 */
#include "meter/DataSetStore.h"

#include <cmath>
#include <initializer_list>
#include <numeric>

#include "platform/win/DateFormats.h"

namespace qm764::meter {

namespace {

// Numbers of two digits or more joined by ':', as in "07:08:09" or "01:00".
QString pairsText(std::initializer_list<int> parts) {
    // Values 0 to 99 get two digits (7 becomes "07"); any other value is written as is (125
    // becomes "125"). An interval of 3725 s gives pairsText({62, 5}), "62:05".
    QString text;
    text.reserve(3 * static_cast<qsizetype>(parts.size()));
    for (int part : parts) {
        if (!text.isEmpty()) text += u':';
        if (part >= 0 && part < 100) {
            text += QChar(u'0' + part / 10);
            text += QChar(u'0' + part % 10);
        } else {
            text += QString::number(part);
        }
    }
    return text;
}

QString rangeText(int code) {
    // Only the low two bits are read, so every code falls into one of the four ranges.
    switch (code & 0x03) {
        case 0:
            return QStringLiteral("30-90");
        case 1:
            return QStringLiteral("50-110");
        case 2:
            return QStringLiteral("70-130");
        default:
            return QStringLiteral("30-130");
    }
}

DataSetRow rowOf(const DataSetStore& store, int set, const QLocale& locale, const QString& dateFormat) {
    // When the start does not decode, the DATE and TIME cells stay empty.
    const auto start = win::decodeDateTime(store.DataSetStarts[set]);
    const std::uint8_t mode = store.DataSetModes[set];
    const int interval = store.DataSetIntervals[set];
    // The Set cell counts from 1 while set counts from 0.
    return {QString::number(set + 1),
            start ? locale.toString(start->date, dateFormat) : QString(),
            start ? setTimeText(start->time) : QString(),
            pairsText({interval / 60, interval % 60}),
            QString::number(store.DataSetCounts[set]),
            mode & kModeAWeighting ? QStringLiteral("dBA") : QStringLiteral("dBC"),
            mode & kModeFast ? QStringLiteral("FAST") : QStringLiteral("SLOW"),
            rangeText(rangeCodeOf(mode))};
}

}  // namespace

std::size_t DataSetStore::firstSample(int set) const {
    // Sums the counts of the sets before this one. With counts {10, 20, 5}, set 2 starts at 30 and
    // set 0 at 0. set must not exceed setCount().
    return std::accumulate(DataSetCounts.begin(), DataSetCounts.begin() + set, std::size_t{0});
}

QString setDateText(const QDate& date, const QLocale& locale) {
    return win::shortDateText(date, locale);
}

QString setTimeText(const QTime& time) {
    return pairsText({time.hour(), time.minute(), time.second()});
}

DataSetRow dataSetRow(const DataSetStore& store, int set, const QLocale& locale) {
    return rowOf(store, set, locale, win::shortDateFormat(locale));
}

std::vector<DataSetRow> dataSetRows(const DataSetStore& store, const QLocale& locale) {
    std::vector<DataSetRow> rows;
    rows.reserve(store.DataSetStarts.size());
    // The format is looked up once, not once per row.
    const QString dateFormat = win::shortDateFormat(locale);
    for (int i = 0; i < store.setCount(); ++i) rows.push_back(rowOf(store, i, locale, dateFormat));
    return rows;
}

}  // namespace qm764::meter

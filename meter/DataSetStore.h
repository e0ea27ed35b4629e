// The data sets of the last memory image that stated any, as eleven parallel sequences, and the
// texts their rows show in the data-set list.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/DateTimeValue.h"

namespace qm764::meter {

// Times are day counts since 30 December 1899, the fraction being the time of day: the graph
// window's x values, so a set's times reach its chart as they are.
struct DataSetStore {
    std::vector<float> SampleLevels;  // dB, every set's samples back to back in set order
    std::vector<double> SampleTimes;  // the time of each element of SampleLevels
    std::vector<double> DataSetStarts;
    std::vector<std::int32_t> DataSetIntervals;  // seconds
    std::vector<std::int32_t> DataSetCounts;
    std::vector<std::uint8_t> DataSetModes;
    std::vector<std::int32_t> DataSetStartOffsets;  // image offset of the set's 0xA5 0x5A
    std::vector<std::int32_t> DataSetEndOffsets;    // image offset of its closing 0xA5, or where it was due
    std::vector<std::int32_t> DataSetMaxIndexes;    // within the set; the first of equal samples
    std::vector<std::int32_t> DataSetMinIndexes;
    std::vector<double> DataSetMeans;

    int setCount() const { return static_cast<int>(DataSetStarts.size()); }
    // Index in SampleLevels and SampleTimes of the set's first sample.
    std::size_t firstSample(int set) const;

    bool operator==(const DataSetStore&) const = default;
};

// Mode byte of a set: bit 0 FAST (else SLOW), bit 1 dBA (else dBC), bits 2 and 3 the range code.
inline constexpr std::uint8_t kModeFast = 0x01;
inline constexpr std::uint8_t kModeAWeighting = 0x02;
inline constexpr int rangeCodeOf(std::uint8_t mode) {
    return (mode >> 2) & 0x03;
}

// Columns of a row in the data-set list: Set, DATE, TIME, Rate, Nums, A/C, Fa/Sl, LEVEL.
using DataSetRow = std::array<QString, 8>;

// Row of a set (0-based; the list shows it one row below its header row). Dates follow the
// locale's short date format with its century (win::shortDateFormat).
DataSetRow dataSetRow(const DataSetStore& store, int set, const QLocale& locale);
std::vector<DataSetRow> dataSetRows(const DataSetStore& store, const QLocale& locale);

// The DATE and TIME cells of a start; a start-time correction writes them as well.
QString setDateText(const QDate& date, const QLocale& locale);
QString setTimeText(const QTime& time);

}  // namespace qm764::meter

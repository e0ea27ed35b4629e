/*
 * Checks how chart values are written out as text: levels with one decimal, chart times as the
 * locale's short date and long time, and the milliseconds left over from a time. A chart time
 * counts days from 30 December 1899 and keeps the time of day as the fraction, which `at` builds
 * for 13 December 2026. The cases cover rounding, locale separators, the switch to an exponent, a
 * carry into the next day, times before the base date, and values that are no date at all.
 */
#include "QtPrinters.h"
#include "app/graph/GraphTextForms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm764::graph {
namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

// 13 December 2026 in chart time, plus a time of day.
double at(int h, int m, int s, int ms = 0) {
    // Worked example: at(14, 3, 27, 500) adds (50580 + 27 + 0.5) / 86400 of a day, that is 50607.5
    // seconds, to the whole days between the base date and 13 December 2026.
    return QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13)) + ((h * 60 + m) * 60 + s + ms / 1000.0) / 86400.0;
}

struct NumberCase {
    double value;
    const QLocale* locale;
    const char* text;
};

// Lets gtest name a failing case by its value and expected text instead of dumping the struct's
// raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.value << " -> " << c.text;
}

class OneDecimal : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OneDecimal, WritesFixedPointWithSevenDigitsAtMost) {
    EXPECT_EQ(oneDecimalText(GetParam().value, *GetParam().locale), QString::fromUtf8(GetParam().text));
}

// 65.25 is exact in binary, so its "65.3" shows that a tie rounds up; -0.04 rounds to "0.0"
// without a minus sign; seven integer digits stay fixed-point, while eight switch to a mantissa
// with seven significant digits and an "E" exponent.
INSTANTIATE_TEST_SUITE_P(
    Texts, OneDecimal,
    ::testing::Values(NumberCase{65.34, &British, "65.3"}, NumberCase{65.25, &British, "65.3"},
                      NumberCase{0.0, &British, "0.0"}, NumberCase{-0.04, &British, "0.0"},
                      NumberCase{-12.36, &British, "-12.4"}, NumberCase{65.34, &German, "65,3"},
                      NumberCase{123456.78, &German, "123456,8"},  // no thousands separator
                      NumberCase{1234567.89, &British, "1234568.0"},
                      NumberCase{12345678.9, &British, "1.234568E7"},
                      NumberCase{-9999.0, &British, "-9999.0"}, NumberCase{std::nan(""), &British, "NAN"}));

TEST(DateTimeTexts, UseTheShortDateAndTheLongTimeWithoutZone) {
    const double t = at(14, 3, 27, 500);
    EXPECT_EQ(dateTimeText(t, British), "13/12/2026 14:03:27");
    EXPECT_EQ(timeText(t, British), "14:03:27");
    // The century stays where the locale's short format has two digits for the year.
    EXPECT_EQ(dateTimeText(t, German), "13.12.2026 14:03:27");
    // The US short and long formats give a month-first date and a 12-hour clock with its AM/PM
    // text, unlike the British 24-hour clock above.
    EXPECT_EQ(dateTimeText(t, QLocale(QLocale::English, QLocale::UnitedStates)), "12/13/2026 2:03:27 PM");
    EXPECT_EQ(timeText(t, QLocale(QLocale::English, QLocale::UnitedStates)), "2:03:27 PM");
    EXPECT_EQ(millisecondCount(t), 500);
}

TEST(DateTimeTexts, RoundToTheMillisecondAndCarryIntoTheNextDay) {
    EXPECT_EQ(millisecondCount(at(14, 3, 27, 50)), 50);
    // 0.0004 / 86400 of a day is 0.4 ms, which rounds down to 0; 0.6 ms rounds up to 1.
    EXPECT_EQ(millisecondCount(at(14, 3, 27) + 0.0004 / 86400.0), 0);
    EXPECT_EQ(millisecondCount(at(14, 3, 27) + 0.0006 / 86400.0), 1);
    // 23:59:59.999 plus 0.6 ms rounds to a full day, so the date moves on to the 14th and the
    // millisecond count falls back to 0.
    const double nearMidnight = at(23, 59, 59, 999) + 0.0006 / 86400.0;
    EXPECT_EQ(dateTimeText(nearMidnight, British), "14/12/2026 00:00:00");
    EXPECT_EQ(millisecondCount(nearMidnight), 0);
    EXPECT_EQ(dateTimeText(0.0, British), "30/12/1899 00:00:00");
    // -1.25 gives 29 December at 06:00: the whole part, -1, picks the day, and the fraction's
    // size, a quarter of a day, gives the time, rather than stepping back to 28 December at 18:00.
    EXPECT_EQ(dateTimeText(-1.25, British), "29/12/1899 06:00:00");
    // The last instant of 29 December 1899 rounds into the 30th, as after the base date.
    EXPECT_EQ(dateTimeText(-2.0 + 0.0004 / 86400.0, British), "30/12/1899 00:00:00");
}

// NaN and values far outside any date give empty text, and a millisecond count of 0 rather than a
// garbage number.
TEST(DateTimeTexts, AreEmptyForValuesThatAreNoDate) {
    EXPECT_EQ(dateTimeText(std::nan(""), British), "");
    EXPECT_EQ(timeText(1e300, British), "");
    EXPECT_EQ(millisecondCount(-1e300), 0);
}

}  // namespace
}  // namespace qm764::graph

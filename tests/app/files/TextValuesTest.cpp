#include "app/files/TextValues.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <memory>

#include "platform/win/DateFormats.h"

namespace qm764::files {
namespace {

constexpr int kReferenceYear = 2026;

double chartTime(const QDateTime& t) {
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// The format the exports write dates and times in: short date with its century, a blank, long time
// without the zone.
QString writtenFormat(const QLocale& locale) {
    return win::shortDateFormat(locale) + u' ' + win::longTimeFormat(locale);
}

QString written(const QLocale& locale, const QDateTime& t) {
    return locale.toString(t, writtenFormat(locale));
}

const QDateTime kTimes[] = {
    {QDate(2026, 12, 3), QTime(9, 5, 7)},    {QDate(2026, 1, 31), QTime(0, 0, 0)},
    {QDate(2024, 2, 29), QTime(12, 0, 0)},   {QDate(2009, 3, 5), QTime(23, 59, 59)},
    {QDate(2030, 10, 10), QTime(12, 30, 1)}, {QDate(1999, 7, 4), QTime(0, 59, 30)},
};

class Locales : public testing::TestWithParam<const char*> {
protected:
    QLocale locale() const { return std::string(GetParam()) == "C" ? QLocale::c() : QLocale(GetParam()); }
};

// What the exports write reads back to the same date and time, as QLocale reads it by the format it
// was written in.
TEST_P(Locales, ReadsWhatTheExportsWriteAsQLocaleReadsIt) {
    const QLocale l = locale();
    const DateTimeReader reader(l, kReferenceYear);
    EXPECT_TRUE(reader.fast()) << reader.format().toStdString();
    for (const QDateTime& t : kTimes) {
        const QString text = written(l, t);
        const auto read = reader.read(text);
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        EXPECT_DOUBLE_EQ(*read, chartTime(t)) << text.toStdString();

        EXPECT_EQ(l.toDateTime(text, writtenFormat(l)), t) << text.toStdString();
    }
}

// Texts that are no date and time in the locale's formats: QLocale refuses them too.
TEST_P(Locales, RefusesWhatQLocaleRefuses) {
    const QLocale l = locale();
    const DateTimeReader reader(l, kReferenceYear);
    const QDateTime t(QDate(2026, 12, 3), QTime(9, 5, 7));
    const QString good = written(l, t);
    const QString date = l.toString(t.date(), win::shortDateFormat(l));
    const QString time = l.toString(t.time(), win::longTimeFormat(l));
    const QString bad[] = {QString(), "abc", date, time, good + " x", "x" + good};
    for (const QString& text : bad) {
        EXPECT_FALSE(reader.read(text).has_value()) << text.toStdString();
        EXPECT_FALSE(l.toDateTime(text, writtenFormat(l)).isValid()) << text.toStdString();
    }
}

// A reader copied (into a list of readers, say) reads with its own names of the day halves once the
// one it was copied from is gone, and another reader stands where that one stood.
TEST(DateTimeReaderCopy, ReadsWithItsOwnNamesOnceTheOriginalIsGone) {
    const QLocale korean("ko_KR");
    const QDateTime t(QDate(2026, 3, 14), QTime(21, 41, 27));
    auto original = std::make_unique<DateTimeReader>(korean, kReferenceYear);
    const DateTimeReader copy = *original;
    original.reset();
    const auto other = std::make_unique<DateTimeReader>(QLocale::c(), kReferenceYear);
    const auto read = copy.read(written(korean, t));
    ASSERT_TRUE(read.has_value()) << written(korean, t).toStdString();
    EXPECT_DOUBLE_EQ(*read, chartTime(t));
}

INSTANTIATE_TEST_SUITE_P(Formats, Locales,
                         testing::Values("C", "de_DE", "en_US", "en_GB", "ja_JP", "ko_KR", "fi_FI", "bg_BG",
                                         "ar_EG", "es_ES", "hu_HU"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

struct TextCase {
    const char* name;
    const char* locale;
    const char* date;
    const char* time;
    std::optional<QDateTime> expected;
};

class DateTimeTexts : public testing::TestWithParam<TextCase> {};

TEST_P(DateTimeTexts, Read) {
    const TextCase& c = GetParam();
    const QLocale l = std::string(c.locale) == "C" ? QLocale::c() : QLocale(c.locale);
    const auto read =
        DateTimeReader(l, kReferenceYear).read(QString::fromUtf8(c.date), QString::fromUtf8(c.time));
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
        EXPECT_DOUBLE_EQ(*read, chartTime(*c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeTexts,
    testing::Values(
        // Two-digit years fall within fifty years before the reference year and forty-nine after.
        TextCase{"YearOfTheReference", "de_DE", "03.12.26", "10:00:00", QDateTime({2026, 12, 3}, {10, 0})},
        TextCase{"FortyNineAfter", "de_DE", "03.12.75", "10:00:00", QDateTime({2075, 12, 3}, {10, 0})},
        TextCase{"FiftyBefore", "de_DE", "03.12.76", "10:00:00", QDateTime({1976, 12, 3}, {10, 0})},
        TextCase{"CenturyStart", "de_DE", "01.01.00", "00:00:00", QDateTime({2000, 1, 1}, {0, 0})},
        // A four-digit year as written; a two-digit one where four are expected is windowed too.
        TextCase{"FourDigits", "en_GB", "03/12/1926", "10:00:00", QDateTime({1926, 12, 3}, {10, 0})},
        TextCase{"TwoDigitsForFour", "en_GB", "03/12/26", "10:00:00", QDateTime({2026, 12, 3}, {10, 0})},
        // Digits without their leading zeros, and blanks around and between.
        TextCase{"NoLeadingZeros", "de_DE", "3.1.26", "9:5:7", QDateTime({2026, 1, 3}, {9, 5, 7})},
        TextCase{"Blanks", "de_DE", " 03.12.26", "  10:00:00 ", QDateTime({2026, 12, 3}, {10, 0})},
        // Month names in any case; 12 AM is midnight, 12 PM noon.
        TextCase{"MonthNameAnyCase", "C", "3 DEC 2026", "10:00:00", QDateTime({2026, 12, 3}, {10, 0})},
        TextCase{"Midnight", "en_US", "12/3/26", "12:00:00 AM", QDateTime({2026, 12, 3}, {0, 0})},
        TextCase{"Noon", "en_US", "12/3/26", "12:00:01 pm", QDateTime({2026, 12, 3}, {12, 0, 1})},
        TextCase{"Hour13WithPm", "en_US", "12/3/26", "13:00:00 PM", std::nullopt},
        TextCase{"NoSuchDay", "de_DE", "31.02.26", "10:00:00", std::nullopt},
        TextCase{"Hour24", "de_DE", "03.12.26", "24:00:00", std::nullopt},
        TextCase{"DateCellEmpty", "de_DE", "", "10:00:00", std::nullopt},
        TextCase{"DotsInAnotherLocale", "en_GB", "03.12.2026", "10:00:00", std::nullopt},
        // Either year where the format writes two digits, either clock whatever the format's.
        TextCase{"FourDigitsForTwo", "de_DE", "05.03.2009", "14:03:22", QDateTime({2009, 3, 5}, {14, 3, 22})},
        TextCase{"FourDigitsForTwoWithPm", "en_US", "3/5/2009", "2:03:22 PM",
                 QDateTime({2009, 3, 5}, {14, 3, 22})},
        TextCase{"TwentyFourHourClock", "en_US", "3/5/09", "14:03:22", QDateTime({2009, 3, 5}, {14, 3, 22})},
        TextCase{"MorningWithoutItsText", "en_US", "3/5/09", "2:03:22", QDateTime({2009, 3, 5}, {2, 3, 22})},
        TextCase{"PmInATwentyFourHourLocale", "de_DE", "05.03.09", "2:03:22 PM",
                 QDateTime({2009, 3, 5}, {14, 3, 22})},
        TextCase{"AmInATwentyFourHourLocale", "de_DE", "05.03.09", "12:03:22 AM",
                 QDateTime({2009, 3, 5}, {0, 3, 22})},
        TextCase{"FiveDigitYear", "de_DE", "05.03.20090", "14:03:22", std::nullopt},
        TextCase{"PmAfterHour13", "de_DE", "05.03.09", "14:03:22 PM", std::nullopt}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The numbers the exports write, and a few they do not: the reader gives what QLocale gives when it
// refuses digit groups, and refuses infinities and not-a-number as well.
TEST(NumberReader, ReadsAsQLocaleWithoutDigitGroupsDoes) {
    const char* texts[] = {"61.5", "61,5",  "-0.5", " 65.3 ", "1.234568E7", "1,234.5", "1.234,5",
                           "INF",  "-INF",  "NAN",  "abc",    "",           "1e",      ".5",
                           "5.",   "+3",    "-",    "1e-3",   "007.5",      "1 000",   "12a",
                           "0.05", "140.0", "1..2", "--1",    "65.3\t",     "1e400",   "٦٥٫٣"};
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const NumberReader reader(l);
        QLocale strict(l);
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        for (const char* utf8 : texts) {
            const QString text = QString::fromUtf8(utf8);
            bool ok = false;
            const double byQt = strict.toDouble(text, &ok);
            const bool number = ok && std::isfinite(byQt);
            const auto read = reader.read(text);
            ASSERT_EQ(read.has_value(), number) << utf8 << " in " << l.name().toStdString();
            if (number) {
                EXPECT_EQ(*read, byQt) << utf8 << " in " << l.name().toStdString();
            }
        }
    }
}

// What a user types or a table holds that no level and no interval can be.
TEST(NumberReader, RefusesDigitGroupsInfinitiesAndNotANumber) {
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "1,000"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "0,500"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "1,234.5"},
        {QLocale(QLocale::German, QLocale::Germany), "1.000"},
        {QLocale(QLocale::German, QLocale::Germany), "1.000,5"},
        {QLocale(QLocale::French, QLocale::France), "1\u202f000"},
        {QLocale::c(), "nan"},
        {QLocale::c(), "-NaN"},
        {QLocale::c(), "inf"},
        {QLocale::c(), "+inf"},
        {QLocale::c(), "-Inf"},
        {QLocale::c(), "INFINITY"},
        {QLocale(QLocale::German, QLocale::Germany), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberReader(c.locale).read(QString::fromUtf8(c.text)), std::nullopt)
            << c.text << " in " << c.locale.name().toStdString();
    }
}

}  // namespace
}  // namespace qm764::files

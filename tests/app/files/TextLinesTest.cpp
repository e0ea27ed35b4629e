#include "app/files/TextLines.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <cmath>
#include <vector>

namespace qm764::files {
namespace {

double chartTime(int year, int month, int day, int h, int m, int s) {
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))) + (h * 3600 + m * 60 + s) / 86400.0;
}

TEST(ChartTextLine, DateTimeAndOneDecimalLevelInTheUsersFormats) {
    const double x = chartTime(2009, 3, 5, 14, 3, 22);
    // Day, month and year with slashes, a point as decimal separator: the example of the manual.
    EXPECT_EQ(ChartTextLine(x, 65.34f, kTab, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "05/03/2009\t14:03:22\t65.3");
    // A comma as decimal separator stays inside the level, whatever the separator between cells.
    const QString german = ChartTextLine(x, 65.36f, kTab, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.endsWith(u"\t14:03:22\t65,4")) << german.toStdString();
    EXPECT_TRUE(german.startsWith(u"05.03.")) << german.toStdString();
    EXPECT_EQ(ChartTextLine(x, 40.0f, kComma, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "05/03/2009,14:03:22,40.0");
}

// The formatter of long exports keeps texts and writes common time formats itself: whatever the
// locale, in whatever order the points come, its lines are ChartTextLine's.
TEST(ChartLineFormatter, WritesWhatChartTextLineWrites) {
    const std::vector<double> xs{chartTime(2009, 3, 5, 0, 0, 0),
                                 chartTime(2009, 3, 5, 0, 59, 59),
                                 chartTime(2009, 3, 5, 11, 59, 59),
                                 chartTime(2009, 3, 5, 12, 0, 0),
                                 chartTime(2009, 3, 5, 13, 5, 9),
                                 chartTime(2009, 3, 6, 23, 59, 59),
                                 chartTime(2009, 3, 5, 9, 8, 7),
                                 chartTime(2026, 12, 13, 14, 3, 0),
                                 chartTime(2026, 12, 13, 14, 3, 0) + 0.4 / 86400,
                                 chartTime(2026, 12, 14, 0, 0, 0) - 0.0001 / 86400,
                                 -1.25,
                                 0.0,
                                 std::nan(""),
                                 1e20};
    const std::vector<float> ys{65.34f,       40.5f,     -0.04f,        0.05f,  99.95f,
                                1.2345678e7f, 123456.7f, std::nanf(""), -3.25f, 65.34f};
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ko_KR", "zh_CN", "ar_EG",
                             "fa_IR", "hi_IN", "pt_BR", "ru_RU", "sq_AL"}) {
        const QLocale locale(QString::fromLatin1(name));
        for (const QChar separator : {kTab, kComma}) {
            ChartLineFormatter formatter(locale, separator);
            QString line;
            for (std::size_t i = 0; i < xs.size() * ys.size(); ++i) {
                const double x = xs[i % xs.size()];
                const float y = ys[i % ys.size()];
                formatter.format(x, y, line);
                ASSERT_EQ(line.toStdString(), ChartTextLine(x, y, separator, locale).toStdString())
                    << name << " point " << i;
            }
        }
    }
}

// A point holding the chart's null value has no level: its date and time are written, its level
// cell stays empty; any other level, 9999 of a chart without that null value too, is written.
TEST(ChartLineFormatter, APointWithoutALevelLeavesItsCellEmpty) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const double x = chartTime(2009, 3, 5, 14, 3, 22);
    const struct {
        float y;
        double nullLevel;
        const char* line;
    } cases[] = {
        {9999.0f, 9999.0, "05/03/2009,14:03:22,"},
        {-1.0f, -1.0, "05/03/2009,14:03:22,"},
        {65.3f, 9999.0, "05/03/2009,14:03:22,65.3"},
        {9999.0f, -1.0, "05/03/2009,14:03:22,9999.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ChartLineFormatter formatter(british, kComma, c.nullLevel);
        QString line;
        formatter.format(x, c.y, line);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(ChartTextLine(x, c.y, kComma, british, c.nullLevel), c.line);
    }
}

TEST(GridTextLine, EveryCellFollowedByTheSeparator) {
    // A table row of which only date, time and value are filled: four separators after the value.
    EXPECT_EQ(GridTextLine({"05/03/2009", "14:03:22", "65.3", "", "", ""}, kComma),
              "05/03/2009,14:03:22,65.3,,,,");
    // The LEQ window's row: date, time, SPL and Leq, SPL and Leq empty for a second without readings.
    EXPECT_EQ(GridTextLine({"05/03/2009", "14:03:22", "", ""}, kTab), "05/03/2009\t14:03:22\t\t\t");
    EXPECT_EQ(GridTextLine({}, kTab), "");
}

struct SpanCase {
    const char* name;
    bool all;
    const char* from;
    const char* to;
    int count;
    int first;
    int last;
};

class SpanRuleTest : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanRuleTest, GivesTheSpan) {
    const SpanCase& c = GetParam();
    const SpanResult result = spanRule(c.all, c.from, c.to, c.count);
    ASSERT_TRUE(result.span.has_value()) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(result.span->first, c.first);
    EXPECT_EQ(result.span->last, c.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpanRuleTest,
                         testing::Values(
                             // The sign is dropped: -5 becomes 5, then the exchange gives 3 to 5.
                             SpanCase{"NegativeFromExchanged", false, "-5", "3", 10, 3, 5},
                             SpanCase{"ToCappedAtTheCount", false, "8", "25", 10, 8, 10},
                             SpanCase{"FromZeroBecomesOne", false, "0", "4", 10, 1, 4},
                             // Exchange before the cap: 25 and 8 are exchanged first, then 25 capped.
                             SpanCase{"ReversedAndBeyondTheCount", false, "25", "8", 10, 8, 10},
                             // The zero rule last: nothing to write.
                             SpanCase{"BothZero", false, "0", "0", 10, 1, 0},
                             SpanCase{"FromBeyondTheCount", false, "12", "15", 10, 12, 10},
                             SpanCase{"MostNegativeInt", false, "-2147483648", "2", 10, 2, 10},
                             SpanCase{"AllPoints", true, "x", "", 500, 1, 500},
                             SpanCase{"AllOfAnEmptyTable", true, "1", "0", 0, 1, 0}),
                         [](const testing::TestParamInfo<SpanCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SpanRule, WordsAreAnInvalidInteger) {
    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {"abc", "3"}, {"", "3"}, {"1", ""}, {"1.5", "3"}, {"1", "99999999999"}}) {
        const SpanResult result = spanRule(false, from, to, 10);
        EXPECT_FALSE(result.span.has_value()) << from.toStdString() << " " << to.toStdString();
        EXPECT_EQ(result.message, "invalid integer");
    }
}

TEST(SpanRule, LineCountOfASpan) {
    EXPECT_EQ((Span{3, 5}.lineCount()), 3);
    EXPECT_EQ((Span{1, 0}.lineCount()), 0);
    EXPECT_EQ((Span{12, 10}.lineCount()), 0);
}

}  // namespace
}  // namespace qm764::files

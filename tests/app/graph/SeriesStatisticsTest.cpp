#include "QtPrinters.h"
#include "app/graph/SeriesStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qm764::graph {
namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

constexpr double Second = 1.0 / 86400.0;
const double Start = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13)) + 14.0 / 24;  // 14:00:00

// A series owning its arrays, one point every `step` seconds from 14:00:00.
struct Series {
    std::vector<double> x;
    std::vector<float> y;

    explicit Series(std::vector<float> levels, double step = 1.0) : y(std::move(levels)) {
        for (std::size_t i = 0; i < y.size(); ++i) x.push_back(Start + i * step * Second);
    }
    static Series flat(int n, double step = 1.0) { return Series(std::vector<float>(n, 60.0f), step); }
    GraphSeries view() const { return GraphSeries::fromSpans(x, y); }
    QString timeOf(int i) const { return dateTimeText(x[i], British); }
};

const Series Example({50, 70, 70, 40, 40});

TEST(SeriesStatistics, FiveLevelExample) {
    const SeriesStatistics s = seriesStatistics(Example.view(), British);
    EXPECT_EQ(s.startTime, "13/12/2026 14:00:00");
    EXPECT_EQ(s.samplingRate, "0.8");  // 4 s over 5 points
    EXPECT_EQ(s.dataNo, "5");
    EXPECT_EQ(s.avgAll, "54.0");
    EXPECT_EQ(s.max, "70.0");
    EXPECT_EQ(s.maxTime, Example.timeOf(1));  // of equal extremes the first wins
    EXPECT_EQ(s.min, "40.0");
    EXPECT_EQ(s.minTime, Example.timeOf(3));
    EXPECT_EQ(seriesStatistics(Example.view(), German).avgAll, "54,0");
}

struct IntervalCase {
    int points;
    const char* text;
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << c.points << " points";
}

class MeanInterval : public ::testing::TestWithParam<IntervalCase> {};

// The span is divided by the number of points, not by the gaps between them.
TEST_P(MeanInterval, DividesTheSpanByThePointCount) {
    EXPECT_EQ(seriesStatistics(Series::flat(GetParam().points).view(), British).samplingRate,
              GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(OneSecondApart, MeanInterval,
                         ::testing::Values(IntervalCase{10, "0.9"}, IntervalCase{500, "1.0"},
                                           IntervalCase{2, "0.5"}, IntervalCase{1, "0.0"}));

TEST(SeriesStatistics, OnePointIsItsOwnMeanMaximumAndMinimum) {
    const Series one({65.34f});
    const SeriesStatistics s = seriesStatistics(one.view(), British);
    EXPECT_EQ(s.dataNo, "1");
    EXPECT_EQ(s.avgAll, "65.3");
    EXPECT_EQ(s.max, "65.3");
    EXPECT_EQ(s.min, "65.3");
    EXPECT_EQ(s.maxTime, one.timeOf(0));
    EXPECT_EQ(s.minTime, one.timeOf(0));
}

// The whole series starts its search at +-9999, the cursor range at +-99999: levels between the two
// are found only between the cursors.
TEST(Statistics, StartValuesDifferBetweenSeriesAndCursorRange) {
    const Series deep({-20000.0f, -30000.0f});
    const SeriesStatistics s = seriesStatistics(deep.view(), British);
    EXPECT_EQ(s.maximumIndex, -1);
    EXPECT_EQ(s.max, "-9999.0");
    EXPECT_EQ(s.maxTime, "");
    EXPECT_EQ(s.minimumIndex, 1);

    const RangeStatistics r = rangeStatistics(deep.view(), 0, 1, British);
    EXPECT_EQ(r.max, "-20000.0");
    EXPECT_EQ(r.maxTime, deep.timeOf(0));
    EXPECT_EQ(r.min, "-30000.0");
}

// A mean that is no finite number reads as the maximum and the sampling rate do for theirs.
struct NoNumberCase {
    const char* name;
    std::vector<float> levels;
    const char* avg;
    const char* max;
    const char* min;
};

void PrintTo(const NoNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class MeanNoNumber : public ::testing::TestWithParam<NoNumberCase> {};

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST_P(MeanNoNumber, ShowsTheOneDecimalTextAsTheOtherFields) {
    const NoNumberCase& c = GetParam();
    const Series series(c.levels);
    const SeriesStatistics s = seriesStatistics(series.view(), British);
    EXPECT_EQ(s.avgAll, c.avg);
    EXPECT_EQ(s.max, c.max);
    EXPECT_EQ(s.min, c.min);
    const RangeStatistics r = rangeStatistics(series.view(), 0, int(c.levels.size()) - 1, British);
    EXPECT_EQ(r.avg, c.avg);
}

INSTANTIATE_TEST_SUITE_P(Levels, MeanNoNumber,
                         ::testing::Values(NoNumberCase{"NotANumber", {50, NaN, 60}, "NAN", "60.0", "50.0"},
                                           NoNumberCase{"Infinite", {50, Inf, 60}, "INF", "INF", "50.0"},
                                           NoNumberCase{
                                               "MinusInfinite", {50, -Inf, 60}, "-INF", "60.0", "-INF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No points: no mean to show (nought by nought), the field stays empty.
TEST(Statistics, AnEmptySeriesHasNoMean) {
    const SeriesStatistics empty = seriesStatistics(Series({}).view(), British);
    EXPECT_EQ(empty.dataNo, "0");
    EXPECT_EQ(empty.avgAll, "");
    EXPECT_EQ(empty.startTime, "");
}

// ---- Points without a level ----

constexpr float Null = 9999.0f;  // the chart's null value

// A series with the chart's null value; from point `timeless` on the points have no time either (the
// room of a recording not yet taken, a row whose date did not convert).
struct NullSeries : Series {
    NullSeries(std::vector<float> levels, int timeless) : Series(std::move(levels)) {
        for (std::size_t i = std::size_t(std::max(timeless, 0)); timeless >= 0 && i < x.size(); ++i)
            x[i] = 0.0;
    }
    GraphSeries view() const { return GraphSeries::fromSpans(x, y, Null); }
};

struct NullCase {
    const char* name;
    std::vector<float> levels;
    int timeless;  // -1: every point has its time
    // Whole series: Data No., Start Time (a point index, -1 for empty), Sampling Rate, Avg, and the
    // extremes with the index of their point (-1: the field is empty).
    const char* dataNo;
    int start;
    const char* rate;
    const char* avg;
    const char* max;
    int maxAt;
    const char* min;
    int minAt;
};

void PrintTo(const NullCase& c, std::ostream* os) {
    *os << c.name;
}

class NullPoints : public ::testing::TestWithParam<NullCase> {};

// A point holding the null value counts nowhere: not in the mean, not as an extreme, not in the
// number of data or the span the sampling rate is worked out over. The range between cursors over
// the whole series reads the same.
TEST_P(NullPoints, CountInNoStatistic) {
    const NullCase& c = GetParam();
    const NullSeries series(c.levels, c.timeless);
    const auto timeAt = [&](int i) { return i < 0 ? QString() : series.timeOf(i); };
    const SeriesStatistics s = seriesStatistics(series.view(), British);
    EXPECT_EQ(s.dataNo, c.dataNo);
    EXPECT_EQ(s.startTime, timeAt(c.start));
    EXPECT_EQ(s.samplingRate, c.rate);
    EXPECT_EQ(s.avgAll, c.avg);
    EXPECT_EQ(s.max, c.max);
    EXPECT_EQ(s.maxTime, timeAt(c.maxAt));
    EXPECT_EQ(s.min, c.min);
    EXPECT_EQ(s.minTime, timeAt(c.minAt));
    if (c.levels.empty()) return;

    const RangeStatistics r = rangeStatistics(series.view(), int(c.levels.size()) - 1, 0, British);
    EXPECT_EQ(r.avg, c.avg);
    EXPECT_EQ(r.max, c.max);
    EXPECT_EQ(r.maxTime, timeAt(c.maxAt));
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.minTime, timeAt(c.minAt));
}

INSTANTIATE_TEST_SUITE_P(
    Series, NullPoints,
    ::testing::Values(
        NullCase{"EmptySecond", {60, Null, 70}, -1, "2", 0, "1.0", "65.0", "70.0", 2, "60.0", 0},
        NullCase{"RecordingNotYetTaken",
                 {50, 60, 70, Null, Null, Null},
                 3,
                 "3",
                 0,
                 "0.7",
                 "60.0",
                 "70.0",
                 2,
                 "50.0",
                 0},
        NullCase{"FirstLevelDidNotConvert", {Null, 60, 70}, -1, "2", 1, "0.5", "65.0", "70.0", 2, "60.0", 1},
        NullCase{"OnlyNull", {Null, Null, Null}, 1, "0", -1, "", "", "", -1, "", -1},
        NullCase{"NoPoints", {}, -1, "0", -1, "", "", "", -1, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A cursor on a point without a level shows empty fields and an unlabelled line at the point's time;
// the range of that point alone has nothing to show.
TEST(NullPoints, ACursorOnOneShowsEmptyFields) {
    const NullSeries series({60, Null, 70}, -1);
    const auto u = cursorUpdate(series.view(), 1, 2, 2, British);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->a.level, "");
    EXPECT_EQ(u->a.time, "");
    EXPECT_EQ(u->a.lineText, "");
    EXPECT_EQ(u->a.x, series.x[1]);
    EXPECT_EQ(u->b.level, "70.0");
    const RangeStatistics alone = rangeStatistics(series.view(), 1, 1, British);
    for (const QString& field : {alone.avg, alone.max, alone.maxTime, alone.min, alone.minTime})
        EXPECT_EQ(field, "");
}

struct ScaleCase {
    int points, maximum, value1, value2;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.points << " points";
}

class SliderScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SliderScaling, RunsOverThePointsWithThumbsAtThirds) {
    const ScaleCase& c = GetParam();
    const SliderScale s = sliderScale(c.points);
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, c.maximum);
    EXPECT_EQ(s.value1, c.value1);
    EXPECT_EQ(s.value2, c.value2);
}

INSTANTIATE_TEST_SUITE_P(Points, SliderScaling,
                         ::testing::Values(ScaleCase{500, 499, 166, 333}, ScaleCase{10, 9, 3, 6},
                                           ScaleCase{2, 1, 0, 1}, ScaleCase{1, 0, 0, 0},
                                           ScaleCase{0, 0, 0, 0}));

TEST(RangeStatistics, CursorsInEitherOrderGiveTheSameFields) {
    for (const auto& [a, b] : {std::pair{4, 1}, std::pair{1, 4}}) {
        const RangeStatistics r = rangeStatistics(Example.view(), a, b, British);
        EXPECT_EQ(r.lo, 1);
        EXPECT_EQ(r.hi, 4);
        EXPECT_EQ(r.avg, "55.0");
        EXPECT_EQ(r.max, "70.0");
        EXPECT_EQ(r.maxTime, Example.timeOf(1));
        EXPECT_EQ(r.min, "40.0");
        EXPECT_EQ(r.minTime, Example.timeOf(3));
    }
}

TEST(RangeStatistics, BothCursorsOnOnePoint) {
    const RangeStatistics r = rangeStatistics(Example.view(), 2, 2, British);
    EXPECT_EQ(r.avg, "70.0");
    EXPECT_EQ(r.max, "70.0");
    EXPECT_EQ(r.min, "70.0");
    EXPECT_EQ(r.maxTime, Example.timeOf(2));
    EXPECT_EQ(r.minTime, Example.timeOf(2));
}

TEST(CursorLine, CarriesTimeMillisecondsAndLevel) {
    const double t = Start + (3 * 60 + 27.5) * Second;  // 14:03:27.500
    EXPECT_EQ(cursorLineText(t, 65.3f, British), "|t14:03:27:500  65.3dB");
    EXPECT_EQ(cursorLineText(t - 0.45 * Second, 65.3f, German), "|t14:03:27:50  65,3dB");
}

TEST(CursorUpdate, FillsBothCursorsAndTheRange) {
    const auto u = cursorUpdate(Example.view(), 3, 1, 4, British);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->a.level, "40.0");
    EXPECT_EQ(u->a.time, Example.timeOf(3));
    EXPECT_EQ(u->a.x, Example.x[3]);
    EXPECT_EQ(u->a.lineText, "|t14:00:03:0  40.0dB");
    EXPECT_EQ(u->b.level, "70.0");
    EXPECT_EQ(u->b.x, Example.x[1]);
    EXPECT_EQ(rangeStatistics(Example.view(), 3, 1, British).avg, "60.0");
}

TEST(CursorUpdate, WritesNothingOnAZeroRangeOrOutsideTheSeries) {
    const Series one({65.0f});
    EXPECT_FALSE(cursorUpdate(one.view(), 0, 0, 0, British));
    EXPECT_FALSE(cursorUpdate(Example.view(), 0, 5, 5, British));
    EXPECT_FALSE(cursorUpdate(Example.view(), -1, 2, 4, British));
}

TEST(MouseReadout, FollowsOnlyInsideThePlotAreaBorderIncluded) {
    const PlotRect plot{40, 10, 440, 210};
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case c : {Case{40, 10, true}, Case{440, 210, true}, Case{240, 100, true}, Case{39, 100, false},
                         Case{441, 100, false}, Case{240, 9, false}, Case{240, 211, false}}) {
        EXPECT_EQ(insidePlotRect(plot, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(mouseReadoutText(65.34, Start + (3 * 60 + 27) * Second, British), "65.3dB@14:03:27");
}

// A thumb 10 pixels long has its tip 5 pixels in from its left edge; the track is 10 pixels shorter
// than the control. So the tips travel from left + 5 to left + width - 5.
TEST(SliderPlacement, ThumbTipsTravelFromTheFirstPointToTheLastWithinThePlotArea) {
    const PlotRect plot{40, 10, 440, 210};
    struct Case {
        const char* what;
        std::optional<PointColumns> points;
        int firstTip, lastTip;
    };
    for (const Case& c : {
             Case{"the axis fits the points", PointColumns{40, 441}, 40, 441},
             Case{"the axis reaches beyond the points", PointColumns{90, 400}, 90, 400},
             Case{"nothing to place", std::nullopt, 40, 440},
             Case{"zoomed in: the points lie beyond", PointColumns{-300, 900}, 40, 440},
             Case{"the last point beyond", PointColumns{90, 460}, 40, 440},
             Case{"points out of time order", PointColumns{400, 90}, 40, 440},
         }) {
        const SliderPlacement p = sliderPlacement(plot, c.points, 10);
        EXPECT_EQ(p.left + 5, c.firstTip) << c.what;
        EXPECT_EQ(p.left + p.width - 5, c.lastTip) << c.what;
    }
}

}  // namespace
}  // namespace qm764::graph

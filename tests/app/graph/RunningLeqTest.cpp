#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "app/graph/RunningLeq.h"

using namespace qm764::graph;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The energy average of the first n levels, worked out directly in double.
double energyAverage(const std::vector<float>& levels, std::size_t n) {
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) sum += std::pow(10.0, levels[k] / 10.0);
    return 10.0 * std::log10(sum / double(n));
}

struct Example {
    std::vector<float> levels;
    std::vector<double> leq;  // to one decimal
};

TEST(RunningLeq, WorkedExamplesToOneDecimal) {
    const Example cases[] = {
        {{60, 70}, {60.0, 67.4}},
        {{60, 70, 80}, {60.0, 67.4, 75.7}},
        {{80, 60, 60, 60}, {80.0, 77.0, 75.3, 74.1}},
        {{60, 60, 60}, {60.0, 60.0, 60.0}},
        {{72.5f}, {72.5}},
        {{}, {}},
    };
    for (const auto& [levels, expected] : cases) {
        const auto leq = runningLeq(levels, false);
        ASSERT_EQ(leq.size(), expected.size());
        for (std::size_t k = 0; k < leq.size(); ++k)
            EXPECT_NEAR(std::round(leq[k] * 10.0) / 10.0, expected[k], 1e-9) << "point " << k + 1;
    }
}

// A point holding the chart's null value has no level: it adds nothing, does not count in the
// weights, and its own Leq is the null value, so both curves break there.
TEST(RunningLeq, PointsWithoutALevelAreLeftOut) {
    constexpr float N = 9999.0f;
    const Example cases[] = {
        {{60, N, 70}, {60.0, N, 67.4}},
        {{N, 60, 70, 80}, {N, 60.0, 67.4, 75.7}},
        {{80, 60, N, N, 60, 60}, {80.0, 77.0, N, N, 75.3, 74.1}},
        {{N, N}, {N, N}},
    };
    for (const auto& [levels, expected] : cases) {
        const auto leq = runningLeq(levels, false, 9999.0);
        ASSERT_EQ(leq.size(), expected.size());
        for (std::size_t k = 0; k < leq.size(); ++k)
            EXPECT_NEAR(std::round(leq[k] * 10.0) / 10.0, expected[k], 1e-9) << "point " << k + 1;
    }
}

TEST(RunningLeq, LongSeriesStaysOnTheEnergyAverage) {
    // Each point builds on the previous rounded result, so an error in the weights or the
    // precision would grow along the series.
    std::vector<float> levels(20000);
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = float(65.0 + 25.0 * std::sin(k * 0.003));
    const auto leq = runningLeq(levels, false);
    for (std::size_t n : {2u, 10u, 100u, 1000u, 5000u, 20000u})
        EXPECT_NEAR(leq[n - 1], energyAverage(levels, n), 0.01) << n << " points";

    const std::vector<float> flat(20000, 60.0f);
    const auto flatLeq = runningLeq(flat, false);
    for (float v : flatLeq) ASSERT_NEAR(v, 60.0f, 1e-3f);
}

// The meter's own program forms the exponents and the sum in x87 extended precision; the curve is
// worked out in double. Every stored 32-bit value must come out the same.
std::vector<float> extendedPrecisionLeq(const std::vector<float>& levels) {
    std::vector<float> leq(levels.size());
    leq[0] = levels[0];
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const long double i = static_cast<long double>(k + 1);
        const float w1 = static_cast<float>(1.0L / i);
        const float w2 = static_cast<float>((i - 1.0L) / i);
        const auto power = [](float v) { return std::pow(10.0, static_cast<double>(0.1L * v)); };
        const long double a = static_cast<long double>(power(leq[k - 1])) * w2;
        const long double b = static_cast<long double>(power(levels[k])) * w1;
        const float next = static_cast<float>(10.0 * std::log10(static_cast<double>(a + b)));
        leq[k] = std::isfinite(next) ? next : leq[k - 1];
    }
    return leq;
}

TEST(RunningLeq, EveryStoredValueAsExtendedPrecisionGivesIt) {
    std::mt19937 random(764);
    std::uniform_int_distribution<int> tenths(300, 1300);
    std::uniform_real_distribution<float> anyLevel(30.0f, 130.0f);
    std::uniform_real_distribution<float> deep(-3300.0f, -2900.0f);
    const std::pair<const char*, std::function<float(std::size_t)>> series[] = {
        {"meter tenths", [&](std::size_t) { return float(tenths(random)) / 10.0f; }},
        {"any level", [&](std::size_t) { return anyLevel(random); }},
        {"swell", [](std::size_t k) { return float(65.0 + 25.0 * std::sin(double(k) * 0.003)); }},
        {"subnormal powers", [&](std::size_t) { return deep(random); }},
    };
    for (const auto& [what, level] : series) {
        std::vector<float> levels(200000);
        for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = level(k);
        const std::vector<float> want = extendedPrecisionLeq(levels);
        const std::vector<float> got = runningLeq(levels, false);
        std::size_t differing = 0;
        for (std::size_t k = 0; k < want.size(); ++k)
            if (std::memcmp(&want[k], &got[k], sizeof(float)) != 0) ++differing;
        EXPECT_EQ(differing, 0u) << what;
    }
}

// Levels -> expected Leq, with float errors reported (off) and discarded (on).
struct FloatCase {
    const char* what;
    std::vector<float> levels;
    std::vector<float> off;
    std::vector<float> on;
};

void expectSame(const std::vector<float>& got, const std::vector<float>& want, const char* what,
                const char* mode) {
    ASSERT_EQ(got.size(), want.size()) << what << ", " << mode;
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (std::isnan(want[k]))
            EXPECT_TRUE(std::isnan(got[k])) << what << ", " << mode << ", point " << k + 1;
        else if (std::isinf(want[k]))
            EXPECT_EQ(got[k], want[k]) << what << ", " << mode << ", point " << k + 1;
        else
            EXPECT_NEAR(got[k], want[k], 0.01) << what << ", " << mode << ", point " << k + 1;
    }
}

TEST(RunningLeq, FloatErrorKeepsThePreviousLeqUnlessDiscarded) {
    // After a failed point the next one weighs the kept Leq as i - 1 points: (2e6 + 1e7) / 3 = 4e6.
    const float after = 10.0f * std::log10(4e6f);
    const FloatCase cases[] = {
        {"overflowing level", {60, 4000, 70}, {60, 60, after}, {60, kInf, kInf}},
        {"infinite level", {60, kInf, 70}, {60, 60, after}, {60, kInf, kInf}},
        {"NaN level", {60, kNaN, 70}, {60, 60, after}, {60, kNaN, kNaN}},
        {"log of zero", {-4000, -4000, -4000}, {-4000, -4000, -4000}, {-4000, -kInf, -kInf}},
        // No energy at all is a valid level: both modes average it in.
        {"silent level", {60, -kInf, 70}, {60, 56.99f, 65.64f}, {60, 56.99f, 65.64f}},
    };
    for (const auto& c : cases) {
        expectSame(runningLeq(c.levels, false), c.off, c.what, "reported");
        expectSame(runningLeq(c.levels, true), c.on, c.what, "discarded");
    }
}

TEST(StatisticsExport, ElevenLinesWithLineFeedsOnly) {
    // A window whose statistics were never filled shows the form's own texts.
    StatisticFields fresh;
    fresh.txtSamplingRate = "1";
    fresh.txtDataNo = "0";
    fresh.txtAvgAll = "***.* dB ";
    EXPECT_EQ(statisticsExportText(fresh),
              "Start Time:\n"
              "Sampling Rate:1\n"
              "DataNo:0\n"
              "Avg.:***.* dB \n"
              "Maximum:@\n"
              "Minimum:@\n"
              "Cursor A:@\n"
              "Cursor B:@\n"
              "Max.Between A and B:@\n"
              "Min.Between A and B:@\n"
              "Avg. Between A and B:\n");

    const StatisticFields filled{"13.12.2026 14:03:27",
                                 "0.5",
                                 "120",
                                 "65.3 dB",
                                 "88.1",
                                 "14:03:30",
                                 "41.2",
                                 "14:03:58",
                                 "60.1",
                                 "14:03:40",
                                 "70.4",
                                 "14:04:10",
                                 "79.9",
                                 "14:04:01",
                                 "50.5",
                                 "14:03:44",
                                 "66.6 dB"};
    EXPECT_EQ(statisticsExportText(filled),
              "Start Time:13.12.2026 14:03:27\n"
              "Sampling Rate:0.5\n"
              "DataNo:120\n"
              "Avg.:65.3 dB\n"
              "Maximum:88.1@14:03:30\n"
              "Minimum:41.2@14:03:58\n"
              "Cursor A:60.1@14:03:40\n"
              "Cursor B:70.4@14:04:10\n"
              "Max.Between A and B:79.9@14:04:01\n"
              "Min.Between A and B:50.5@14:03:44\n"
              "Avg. Between A and B:66.6 dB\n");
}

}  // namespace

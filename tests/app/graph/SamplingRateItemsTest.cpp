#include <gtest/gtest.h>

#include <cmath>

#include "app/graph/GraphTextForms.h"
#include "app/graph/SamplingRateItems.h"

using namespace qm764::graph;
namespace win = qm764::win;

namespace {

TEST(SamplingRateItems, RateSelectsTheItemItRoundsTo) {
    const std::pair<double, int> cases[] = {
        {0.2, 0},   {0.5, 0},   {0.549, 0}, {0.55, 1}, {1.49, 1},          {1.5, 2},
        {2.5, 3},   {5.49, 3},  {5.5, 4},   {10.5, 5}, {20.49, 5},         {20.5, 6},
        {30.49, 6}, {30.5, -1}, {31, -1},   {-3, 0},   {std::nan(""), -1},
    };
    for (const auto& [rate, item] : cases) EXPECT_EQ(samplingRateItem(rate), item) << rate;
}

TEST(SamplingRateItems, ItemsUseTheUsersDecimalSeparator) {
    EXPECT_EQ(samplingRateItems(QLocale::c()),
              QStringList({"0.5", "1.0", "2.0", "5.0", "10.0", "20.0", "30.0"}));
    EXPECT_EQ(samplingRateItems(QLocale(QLocale::French)).front(), "0,5");
}

TEST(ChartTime, EncodesWhatDecodeReadsBack) {
    EXPECT_EQ(win::encodeDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0);
    EXPECT_EQ(win::encodeDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5);
    const QDate date(2026, 12, 13);
    const QTime time(14, 3, 27, 500);
    const auto back = win::decodeDateTime(win::encodeDateTime(date, time));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, date);
    EXPECT_EQ(back->time, time);
}

}  // namespace

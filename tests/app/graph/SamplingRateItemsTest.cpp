/*
 * Checks that the sampling-rate choices follow the locale's decimal separator, and that chart
 * times encode to a count of days from the zero point in the first assertion and decode back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/graph/GraphTextForms.h"
#include "app/graph/SamplingRateItems.h"

using namespace qm764::graph;
namespace win = qm764::win;

namespace {

TEST(SamplingRateItems, ItemsUseTheUsersDecimalSeparator) {
    EXPECT_EQ(samplingRateItems(QLocale::c()),
              QStringList({"0.5", "1.0", "2.0", "5.0", "10.0", "20.0", "30.0"}));
    EXPECT_EQ(samplingRateItems(QLocale(QLocale::French)).front(), "0,5");
}

TEST(ChartTime, EncodesWhatDecodeReadsBack) {
    EXPECT_EQ(win::encodeDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0);
    // One day after the zero, plus half a day at noon, gives 1.5.
    EXPECT_EQ(win::encodeDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5);
    const QDate date(2026, 12, 13);
    const QTime time(14, 3, 27, 500);
    // The round trip must keep the 500 milliseconds, not only whole seconds.
    const auto back = win::decodeDateTime(win::encodeDateTime(date, time));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, date);
    EXPECT_EQ(back->time, time);
}

}  // namespace

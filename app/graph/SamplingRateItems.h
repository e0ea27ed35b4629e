// The sampling intervals a real-time recording offers, as the interval boxes list them.
#pragma once

#include <QLocale>
#include <QStringList>
#include <array>

namespace qm764::graph {

inline constexpr std::array<double, 7> SamplingRates{0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0};

// "0.5", "1.0", ... "30.0" with the user's decimal separator.
QStringList samplingRateItems(const QLocale& locale);

// The item that shows a rate: the first whose interval the rate rounds to; -1 for 30.5 s and more,
// which no item shows (the box then keeps its selection).
int samplingRateItem(double rate);

}  // namespace qm764::graph

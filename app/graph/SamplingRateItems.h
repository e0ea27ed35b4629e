// The sampling intervals a real-time recording offers, as the interval boxes list them.
#pragma once

#include <QLocale>
#include <QStringList>
#include <array>

namespace qm764::graph {

inline constexpr std::array<double, 7> SamplingRates{0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0};

// "0.5", "1.0", ... "30.0" with the user's decimal separator.
QStringList samplingRateItems(const QLocale& locale);
// The item that shows a rate is meter::samplingRateItemIndex (meter/RealTimeRules.h).

}  // namespace qm764::graph

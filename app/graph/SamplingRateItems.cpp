#include "app/graph/SamplingRateItems.h"

#include "app/graph/GraphTextForms.h"

namespace qm764::graph {

QStringList samplingRateItems(const QLocale& locale) {
    QStringList items;
    for (double rate : SamplingRates) items << oneDecimalText(rate, locale);
    return items;
}

int samplingRateItem(double rate) {
    constexpr std::array<double, 7> below{0.55, 1.5, 2.5, 5.5, 10.5, 20.5, 30.5};
    for (std::size_t i = 0; i < below.size(); ++i)
        if (rate < below[i]) return int(i);
    return -1;
}

}  // namespace qm764::graph

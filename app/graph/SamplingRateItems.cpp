/*
 * Turns each entry of SamplingRates into its one-decimal text in the given locale, keeping their
 * order.
 */
#include "app/graph/SamplingRateItems.h"

#include "app/graph/GraphTextForms.h"

namespace qm764::graph {

QStringList samplingRateItems(const QLocale& locale) {
    QStringList items;
    for (double rate : SamplingRates) items << oneDecimalText(rate, locale);
    return items;
}

}  // namespace qm764::graph

#include "platform/win/StrToFloat.h"

#include <cmath>

namespace qm764::win {

namespace {

// The locale as the reader uses it: the same separators, digit groups refused.
QLocale strictNumberLocale(const QLocale& locale) {
    QLocale strict(locale);
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return strict;
}

}  // namespace

std::optional<double> strToFloat(QStringView text, const QLocale& locale) {
    bool ok = false;
    const double value = strictNumberLocale(locale).toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace qm764::win

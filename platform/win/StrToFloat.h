// A number typed by the user or read back from a table, in the user's format: the locale's decimal
// separator, an optional sign and exponent, blanks around it ignored. Digit groups are refused, so
// "1,000" typed as one second with a comma for a point is no thousand seconds; nor is "nan" or "inf"
// a number: no interval or level can be one.
#pragma once

#include <optional>

#include <QLocale>
#include <QStringView>

namespace qm764::win {

// The finite value of the text; nothing when it is not a number in that form.
std::optional<double> strToFloat(QStringView text, const QLocale& locale = QLocale());

}  // namespace qm764::win

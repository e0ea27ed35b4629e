/*
 * Turns chart times and levels into the user's text forms. Each time goes through
 * win::decodeDateTime, and a value that does not decode gives empty text or zero milliseconds.
 * Levels are rounded to seven significant digits and written in fixed or scientific form with the
 * locale's decimal point.
 */
#include "app/graph/GraphTextForms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDateTime>

#include "platform/win/DateFormats.h"

namespace qm764::graph {

double currentDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    // Local wall-clock time, encoded with the same day numbering that decodeDateTime reads back.
    return win::encodeDateTime(now.date(), now.time());
}

QString oneDecimalText(double value, const QLocale& locale) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QLocale plain = locale;
    // Grouping is dropped so 1234.5 is written "1234.5", not with a thousands separator.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // A small negative value that rounds to zero is written without its sign.
    if (std::fabs(value) < 0.05) value = 0.0;

    // Rounded to 7 significant digits first: that tells how many digits lie left of the point.
    char digits[32];
    // The "%.6e" form keeps 7 significant digits, e.g. 12345678 gives "1.234568e+07" and exponent
    // 7.
    std::snprintf(digits, sizeof digits, "%.6e", value);
    const char* e = std::strchr(digits, 'e');
    const int exponent = std::atoi(e + 1);
    // For seven or more integer digits, trailing zeros are dropped from the mantissa: 10000000
    // gives "1.000000" and then "1E7".
    if (exponent >= 7) {
        QString mantissa = QString::fromLatin1(digits, e - digits);
        while (mantissa.endsWith(u'0')) mantissa.chop(1);
        if (mantissa.endsWith(u'.')) mantissa.chop(1);
        mantissa.replace(u'.', plain.decimalPoint());
        return mantissa + u'E' + QString::number(exponent);
    }
    // With exactly seven integer digits, a decimal would exceed 7 significant digits. The value is
    // rounded to a whole number and ".0" is added, e.g. 1234567.89 gives "1234568.0".
    if (exponent == 6)
        return plain.toString(std::round(value), 'f', 0) + plain.decimalPoint() + plain.zeroDigit();
    // Below that, a plain single decimal: -0.04, already set to zero above, gives "0.0".
    return plain.toString(value, 'f', 1);
}

QString dateTimeText(double dateTime, const QLocale& locale) {
    const auto decoded = win::decodeDateTime(dateTime);
    if (!decoded) return {};
    return win::shortDateText(decoded->date, locale) + u' ' +
           locale.toString(decoded->time, win::longTimeFormat(locale));
}

QString timeText(double dateTime, const QLocale& locale) {
    const auto decoded = win::decodeDateTime(dateTime);
    if (!decoded) return {};
    return locale.toString(decoded->time, win::longTimeFormat(locale));
}

int millisecondCount(double dateTime) {
    const auto decoded = win::decodeDateTime(dateTime);
    // A value that does not decode counts as 0 milliseconds.
    return decoded ? decoded->time.msec() : 0;
}

}  // namespace qm764::graph

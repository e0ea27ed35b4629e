#include "app/files/TextLines.h"

#include "app/graph/GraphTextForms.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qm764::files {

QString ChartTextLine(double x, float y, QChar separator, const QLocale& locale) {
    QString date;
    QString time;
    if (const auto decoded = win::decodeDateTime(x)) {
        date = locale.toString(decoded->date, locale.dateFormat(QLocale::ShortFormat));
        time = locale.toString(decoded->time, graph::longTimeFormat(locale));
    }
    return date + separator + time + separator + graph::oneDecimalText(double(y), locale);
}

QString GridTextLine(const QStringList& cells, QChar separator) {
    QString line;
    for (const QString& cell : cells) line += cell + separator;
    return line;
}

namespace {

// A whole number in decimal with an optional sign, within the range of an int; its absolute value.
std::optional<int> absoluteWholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    // The most negative int has no positive counterpart; the largest one lies beyond any count.
    if (value == INT_MIN) return INT_MAX;
    return std::abs(value);
}

}  // namespace

SpanResult spanRule(bool all, const QString& fromText, const QString& toText, int count) {
    Span span;
    if (all) {
        span.first = 1;
        span.last = count;
    } else {
        const auto from = absoluteWholeNumber(fromText);
        const auto to = absoluteWholeNumber(toText);
        if (!from || !to) return {std::nullopt, QString::fromUtf16(kInvalidInteger)};
        span.first = *from;
        span.last = *to;
    }
    if (span.last < span.first) std::swap(span.first, span.last);
    if (span.last > count) span.last = count;
    if (span.first == 0) span.first = 1;
    return {span, {}};
}

}  // namespace qm764::files

/*
 * Turns chart points and grid rows into the text lines of an export, and works out which points or
 * rows the export writes. ChartTextLine formats one point through the locale on every call.
 * ChartLineFormatter writes the same kind of line for a run of points: it parses the long time
 * format once into tokens, keeps the last day's date text and caches level texts in a table keyed
 * by the float's bits. spanRule turns the user's From and To into a Span limited to the count.
 */
#include "app/files/TextLines.h"

#include "app/graph/GraphTextForms.h"
#include "platform/win/DateFormats.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace qm764::files {

QString ChartTextLine(double x, float y, QChar separator, const QLocale& locale, double nullLevel) {
    QString date;
    QString time;
    // An x that decodes to no date leaves both texts empty, so the line still has both separators
    // and the level stays third.
    if (const auto decoded = win::decodeDateTime(x)) {
        date = win::shortDateText(decoded->date, locale);
        time = locale.toString(decoded->time, win::longTimeFormat(locale));
    }
    const QString level =
        graph::isNullLevel(y, nullLevel) ? QString() : graph::oneDecimalText(double(y), locale);
    return date + separator + time + separator + level;
}

namespace {

// Levels kept by value: a direct-mapped table, enough for every tenth of a dB a meter gives.
constexpr std::size_t kLevelSlots = 4096;

// Writes values below 100 without the locale. Width 2 pads values below ten, so 7 gives "07" while
// width 1 gives "7"; 23 gives "23" either way.
void appendNumber(QString& out, int value, int width) {
    if (width == 2 && value < 10) out += u'0';
    if (value >= 10) out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

}  // namespace

// The formats are read once here. If the time format does not parse, or the locale writes other
// digits, directTime_ stays false and format() leaves the time to the locale, whatever tokens were
// pushed before parsing stopped.
ChartLineFormatter::ChartLineFormatter(const QLocale& locale, QChar separator, double nullLevel)
    : locale_(locale),
      separator_(separator),
      nullLevel_(nullLevel),
      dateFormat_(win::shortDateFormat(locale)),
      timeFormat_(win::longTimeFormat(locale)),
      levels_(kLevelSlots) {
    // Digits other than 0 to 9 are the locale's formatter's to write.
    directTime_ = locale.zeroDigit() == u"0" && parseTimeFormat(timeFormat_);
}

bool ChartLineFormatter::parseTimeFormat(const QString& format) {
    // The letters of a time format as the locale's formatter reads them; any other letter, or a
    // case it treats in ways of its own, leaves the formatting to it.
    bool twelveHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // run counts repeats of the same character: "hh" gives 2, and "hhh" gives 3, which is
        // refused below.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        if (c == u'\'') {
            // Quoted text; two quotes in a row stand for one.
            QString text;
            qsizetype j = i + 1;
            // A pair of quotes right at the opening quote is one literal quote, not an empty
            // quoted text.
            if (j < format.size() && format[j] == u'\'') {
                timeTokens_.push_back({TimeToken::Literal, 0, QStringLiteral("'")});
                i = j + 1;
                continue;
            }
            for (; j < format.size(); ++j) {
                if (format[j] != u'\'') {
                    text += format[j];
                } else if (j + 1 < format.size() && format[j + 1] == u'\'') {
                    text += u'\'';
                    ++j;
                } else {
                    break;
                }
            }
            if (j >= format.size()) return false;  // unclosed: not ours to guess
            timeTokens_.push_back({TimeToken::Literal, 0, text});
            i = j + 1;
            continue;
        }
        if (c == u'a' || c == u'A') {
            // AP or ap is one token over two characters, while Ap or aP is refused. A lone A or a
            // is one character. width records the case: 1 for upper, -1 for lower.
            const bool pair = i + 1 < format.size() && (format[i + 1] == u'p' || format[i + 1] == u'P');
            if (pair && format[i + 1].isUpper() != c.isUpper()) return false;
            timeTokens_.push_back({TimeToken::AmPm, c.isUpper() ? 1 : -1, {}});
            twelveHour = true;
            i += pair ? 2 : 1;
            continue;
        }
        // Only ASCII letters are the formatter's; others (the hour and minute signs of some
        // languages) are text.
        if (c.unicode() < 128 && c.isLetter()) {
            // Three or more of one letter, such as "hhh", leave the format to the locale.
            if (run > 2) return false;
            const int width = int(run);
            // Only H, h, m and s have tokens here; any other ASCII letter makes the parse fail.
            if (c == u'H')
                timeTokens_.push_back({TimeToken::Hour24, width, {}});
            else if (c == u'h')
                timeTokens_.push_back({TimeToken::Hour12, width, {}});
            else if (c == u'm')
                timeTokens_.push_back({TimeToken::Minute, width, {}});
            else if (c == u's')
                timeTokens_.push_back({TimeToken::Second, width, {}});
            else
                return false;
            i += run;
            continue;
        }
        // Every other character is a literal of its own.
        timeTokens_.push_back({TimeToken::Literal, 0, QString(c)});
        ++i;
    }
    // Without AM/PM, h is the hour of 24 as H is.
    if (!twelveHour)
        for (TimeToken& t : timeTokens_)
            if (t.kind == TimeToken::Hour12) t.kind = TimeToken::Hour24;
    return true;
}

void ChartLineFormatter::appendTime(QString& out, const QTime& time) const {
    for (const TimeToken& t : timeTokens_) {
        switch (t.kind) {
            case TimeToken::Literal:
                out += t.text;
                break;
            case TimeToken::Hour24:
                appendNumber(out, time.hour(), t.width);
                break;
            case TimeToken::Hour12: {
                // The hour on a 12-hour clock: 0 gives 12, 13 gives 1, and 12 stays 12.
                const int h = time.hour() % 12;
                appendNumber(out, h == 0 ? 12 : h, t.width);
                break;
            }
            case TimeToken::Minute:
                appendNumber(out, time.minute(), t.width);
                break;
            case TimeToken::Second:
                appendNumber(out, time.second(), t.width);
                break;
            case TimeToken::AmPm: {
                const QString text = time.hour() < 12 ? locale_.amText() : locale_.pmText();
                // The case follows the format letter and is applied to the locale's own texts.
                out += t.width > 0 ? text.toUpper() : text.toLower();
                break;
            }
        }
    }
}

const QString& ChartLineFormatter::levelText(float y) {
    quint32 bits = 0;
    static_assert(sizeof bits == sizeof y);
    // The float's bits are the key, so 0.0 and -0.0 are separate entries and a cached text always
    // belongs to exactly that bit pattern.
    std::memcpy(&bits, &y, sizeof bits);
    // A colliding value takes over the slot. The returned reference holds only until the next
    // levelText call, and format() appends it before making any such call.
    LevelSlot& slot = levels_[(bits ^ (bits >> 13)) % kLevelSlots];
    if (!slot.used || slot.bits != bits) {
        slot.bits = bits;
        slot.used = true;
        slot.text = graph::oneDecimalText(double(y), locale_);
    }
    return slot.text;
}

void ChartLineFormatter::format(double x, float y, QString& out) {
    // resize(0) keeps the storage, so a loop over many points reuses one buffer.
    out.resize(0);
    if (const auto decoded = win::decodeDateTime(x)) {
        const qint64 day = decoded->date.toJulianDay();
        // dayKnown_ marks the first date seen, since day_ starts at 0.
        if (!dayKnown_ || day != day_) {
            dateText_ = locale_.toString(decoded->date, dateFormat_);
            day_ = day;
            dayKnown_ = true;
        }
        out += dateText_;
        out += separator_;
        if (directTime_)
            appendTime(out, decoded->time);
        else
            out += locale_.toString(decoded->time, timeFormat_);
    } else {
        // With no date, the date and time stay empty but both separators still come, as in
        // ChartTextLine.
        out += separator_;
    }
    out += separator_;
    if (!graph::isNullLevel(y, nullLevel_)) out += levelText(y);
}

QString GridTextLine(const QStringList& cells, QChar separator) {
    QString line;
    // Every cell of the list is followed by the separator, the last one too; an empty list gives
    // an empty line.
    for (const QString& cell : cells) line += cell + separator;
    return line;
}

namespace {

// A whole number in decimal with an optional sign, within the range of an int; its absolute value.
std::optional<int> absoluteWholeNumber(const QString& text) {
    bool ok = false;
    // toInt in base 10 fails on text that is not a whole number and on a value beyond int's range:
    // "-5" gives 5, while "5x" gives nothing.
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
        // If either text is not a whole number, there is no span, only the message, even when the
        // other text is valid.
        if (!from || !to) return {std::nullopt, QString::fromUtf16(kInvalidInteger)};
        span.first = *from;
        span.last = *to;
    }
    // Worked examples: From 7, To 3 with count 5 swaps to 3..7, then caps to 3..5. From 0, To 4
    // gives 1..4. From 0, To 0 stays 0..0 through the cap and becomes 1..0, which writes nothing.
    // From 10, To 12 with count 5 caps to 10..5, which writes nothing. Everything with count 0
    // gives 1..0.
    if (span.last < span.first) std::swap(span.first, span.last);
    if (span.last > count) span.last = count;
    if (span.first == 0) span.first = 1;
    return {span, {}};
}

}  // namespace qm764::files

/*
 * Reads dates with times, and numbers, written in a locale's own formats. DateTimeReader joins the
 * locale's short date format and long time format into one format and compiles it once into
 * tokens. When compiling succeeds it matches text against those tokens itself; otherwise it falls
 * back to QLocale::toDateTime. Either way it applies the same two-digit year window around the
 * reference year before encoding the result. NumberReader reads the common sign, digits, point and
 * exponent form with std::from_chars and leaves every other text to win::strToFloat.
 */
#include "app/files/TextValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <charconv>
#include <functional>

#include "platform/win/DateFormats.h"
#include "platform/win/DateTimeValue.h"
#include "platform/win/StrToFloat.h"

using namespace Qt::StringLiterals;

namespace qm764::files {

namespace {

bool isBlank(QChar c) {
    return c.isSpace();
}

// The locale's zero digit when it is one UTF-16 unit; ASCII '0' otherwise.
char16_t zeroDigitOf(const QLocale& locale) {
    // A zero digit outside the basic plane takes two units and cannot be compared one unit at a
    // time, so then only ASCII digits are read.
    const QString zero = locale.zeroDigit();
    return zero.size() == 1 ? zero.at(0).unicode() : u'0';
}

// The value of a digit, in ASCII or in the locale's own digits; -1 for anything else.
int digitValue(char16_t c, char16_t zero) {
    // ASCII digits are always taken, so text in either digit set reads alike. The locale's digits
    // must follow its zero in order.
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= zero && c <= zero + 9) return c - zero;
    return -1;
}

QStringList names(int count, const std::function<QString(int)>& name) {
    QStringList list;
    // Counting starts at 1, as QLocale numbers months and days.
    for (int i = 1; i <= count; ++i) list << name(i);
    return list;
}

}  // namespace

DateTimeReader::DateTimeReader(const QLocale& locale, int referenceYear)
    : locale_(locale), referenceYear_(referenceYear), zero_(zeroDigitOf(locale)) {
    // The single space here is what read(date, time) puts between its two texts.
    format_ = locale.dateFormat(QLocale::ShortFormat) + u' ' + win::longTimeFormat(locale);
    // Month names as a date writes them and as they stand alone: some languages inflect them.
    shortMonths_ = names(12, [&](int m) { return locale.monthName(m, QLocale::ShortFormat); });
    // Each month list holds 24 names, the inflected twelve and then the standalone twelve, so a
    // match at index i is month i % 12 + 1.
    shortMonths_ += names(12, [&](int m) { return locale.standaloneMonthName(m, QLocale::ShortFormat); });
    longMonths_ = names(12, [&](int m) { return locale.monthName(m, QLocale::LongFormat); });
    longMonths_ += names(12, [&](int m) { return locale.standaloneMonthName(m, QLocale::LongFormat); });
    shortDays_ = names(7, [&](int d) { return locale.dayName(d, QLocale::ShortFormat); });
    longDays_ = names(7, [&](int d) { return locale.dayName(d, QLocale::LongFormat); });
    // The locale's texts, then the English ones, which the platform takes in any language.
    if (!locale.amText().isEmpty() && !locale.pmText().isEmpty()) amPm_ = {locale.amText(), locale.pmText()};
    // amPm_ holds 2 or 4 texts, each pair morning then afternoon, so index % 2 is the half of the
    // day. A size of 4 means the locale has texts of its own.
    amPm_ += {QStringLiteral("AM"), QStringLiteral("PM")};
    // When fast_ is false, every read goes to readSlow.
    fast_ = compile(format_);
}

bool DateTimeReader::compile(const QString& format) {
    tokens_.clear();
    // Consecutive blanks in the format become one Blank token and consecutive other characters one
    // Literal token.
    auto literal = [this](QChar c) {
        if (isBlank(c)) {
            if (tokens_.empty() || tokens_.back().kind != Kind::Blank) tokens_.emplace_back(Kind::Blank);
            return;
        }
        if (tokens_.empty() || tokens_.back().kind != Kind::Literal) tokens_.emplace_back(Kind::Literal);
        tokens_.back().text += c;
    };
    bool quoted = false;
    bool amPm = false;
    bool hour12 = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Two quotes in a row are one literal quote, inside quotes or out; a single quote only
            // toggles quoting.
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                literal(c);
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted) {
            literal(c);
            ++i;
            continue;
        }
        // Letters are counted in runs: "dd" is one Day token of width 2, and "MMM" is a short
        // month name.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        const char16_t letter = c.unicode();
        switch (letter) {
            case u'd':
                if (run > 4) return false;
                if (run <= 2)
                    tokens_.push_back({Kind::Day, int(run)});
                else
                    tokens_.push_back({Kind::DayName, 0,
                                       run == 3 ? &DateTimeReader::shortDays_ : &DateTimeReader::longDays_});
                break;
            case u'M':
                if (run > 4) return false;
                if (run <= 2)
                    tokens_.push_back({Kind::Month, int(run)});
                else
                    tokens_.push_back(
                        {Kind::MonthName, 0,
                         run == 3 ? &DateTimeReader::shortMonths_ : &DateTimeReader::longMonths_});
                break;
            case u'y':
                // Only two or four y's are allowed; "yyy" leaves the format to the slow path.
                if (run != 2 && run != 4) return false;
                tokens_.push_back({run == 2 ? Kind::Year2 : Kind::Year4, int(run)});
                break;
            case u'h':
            case u'H':
                if (run > 2) return false;
                // hour12 notes any h, which later decides whether an AM/PM text shifts the hour.
                hour12 = hour12 || letter == u'h';
                tokens_.push_back({Kind::Hour, int(run)});
                break;
            case u'm':
                if (run > 2) return false;
                tokens_.push_back({Kind::Minute, int(run)});
                break;
            case u's':
                if (run > 2) return false;
                tokens_.push_back({Kind::Second, int(run)});
                break;
            case u'z':
                // Only z or zzz is allowed.
                if (run != 1 && run != 3) return false;
                tokens_.push_back({Kind::Millisecond, int(run)});
                break;
            case u'a':
            case u'A':
                // "AP", "ap", "A" or "a": the morning or afternoon text.
                if (run != 1) return false;
                // A following P of the same case belongs to the token, so AP and ap advance by
                // two. "aa" is refused above because its run is 2.
                if (i + 1 < format.size() && format[i + 1] == (letter == u'A' ? u'P' : u'p')) run = 2;
                amPm = true;
                tokens_.push_back({Kind::AmPm, 0, &DateTimeReader::amPm_});
                break;
            case u't':
                return false;  // a time zone: the writer leaves it out, so it is never there to read
            default:
                // Any other character, letters included, must appear in the text as written.
                for (qsizetype k = 0; k < run; ++k) literal(c);
                break;
        }
        i += run;
    }
    // An unclosed quote leaves the format to the slow path.
    if (quoted) return false;
    // A format that writes the locale's texts where the locale has none.
    if (amPm && amPm_.size() < 4) return false;
    // A 24-hour format still takes a time written with a morning or afternoon text after it.
    if (!amPm) {
        // The appended pair is made optional below, so "13:05:00" and "1:05:00 PM" both read.
        tokens_.emplace_back(Kind::Blank);
        tokens_.emplace_back(Kind::AmPm, 0, &DateTimeReader::amPm_);
    }
    // This is true for a format with no AM/PM of its own, so an appended AM/PM in the text shifts
    // the hour. A format with AP but only H hours keeps the hour as written and ignores the half.
    twelveHour_ = !amPm || hour12;
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        Token& t = tokens_[k];
        if (t.kind == Kind::AmPm) {
            t.optional = true;
            // The blanks around an AM/PM token become optional with it, so the text may leave out
            // both.
            if (k > 0 && tokens_[k - 1].kind == Kind::Blank) tokens_[k - 1].optional = true;
            if (k + 1 < tokens_.size() && tokens_[k + 1].kind == Kind::Blank) tokens_[k + 1].optional = true;
        }
        // A year followed by something that is no digit may have four digits where the format has two.
        const Kind next = k + 1 < tokens_.size() ? tokens_[k + 1].kind : Kind::Literal;
        const bool digitNext = next != Kind::Literal && next != Kind::Blank && next != Kind::AmPm &&
                               next != Kind::DayName && next != Kind::MonthName;
        // In "dd/MM/yy HH:mm" the year is followed by a Blank, so it takes up to four digits. In
        // "yyMMdd" the month's digits follow, so it stays at two.
        if (t.kind == Kind::Year2 && !digitNext) t.width = 4;
    }
    // A name the locale does not have cannot be told from the next one.
    for (const Token& t : tokens_)
        if (t.names)
            for (const QString& n : this->*t.names)
                if (n.isEmpty()) return false;
    return true;
}

std::optional<int> DateTimeReader::digits(QStringView text, qsizetype& pos, int maxDigits, int* count) const {
    int value = 0;
    int n = 0;
    while (n < maxDigits && pos < text.size()) {
        // Reads at most maxDigits digits from pos and moves pos past them. count receives the
        // number of digits read, 0 included.
        const int d = digitValue(text[pos].unicode(), zero_);
        if (d < 0) break;
        value = value * 10 + d;
        ++pos;
        ++n;
    }
    if (count) *count = n;
    if (n == 0) return std::nullopt;
    return value;
}

std::optional<int> DateTimeReader::name(QStringView text, qsizetype& pos, const QStringList& list) const {
    const QStringView rest = text.mid(pos);
    int best = -1;
    qsizetype bestLength = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QString& n = list[i];
        // The longest name that starts the rest wins, ignoring case, so a long name is not cut
        // short at a shorter name it begins with. On a tie, the first in the list stays.
        if (n.size() > bestLength && rest.startsWith(n, Qt::CaseInsensitive)) {
            best = i;
            bestLength = n.size();
        }
    }
    // pos does not move when nothing matches.
    if (best < 0) return std::nullopt;
    pos += bestLength;
    return best;
}

int DateTimeReader::windowedYear(int twoDigits) const {
    // The century that puts the year within the fifty years before the reference year and the
    // forty-nine after it.
    const int base = referenceYear_ - 50;
    // With reference year 2024 the base is 1974: 74 gives 1974, while 30 gives 1930, below the
    // base, so it becomes 2030. The window runs from 1974 to 2073.
    int year = base / 100 * 100 + twoDigits;
    if (year < base) year += 100;
    return year;
}

std::optional<double> DateTimeReader::read(QStringView date, QStringView time) const {
    // joined_ is reused from call to call, so reading a column of dates does not allocate on each
    // call.
    joined_.clear();
    joined_.append(date);
    joined_.append(u' ');
    joined_.append(time);
    return read(QStringView(joined_));
}

std::optional<double> DateTimeReader::read(QStringView text) const {
    // Surrounding blanks never count; blanks inside the text are matched by the tokens.
    text = text.trimmed();
    return fast_ ? readFast(text) : readSlow(text);
}

std::optional<double> DateTimeReader::readFast(QStringView text) const {
    // Fields the format lacks keep these values, so a format with no seconds gives second 0.
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    int half = -1;  // 0 morning, 1 afternoon
    qsizetype pos = 0;
    for (const Token& t : tokens_) {
        switch (t.kind) {
            case Kind::Literal:
                // Literals match exactly, case included.
                if (!text.mid(pos).startsWith(t.text)) return std::nullopt;
                pos += t.text.size();
                break;
            case Kind::Blank: {
                const qsizetype start = pos;
                while (pos < text.size() && isBlank(text[pos])) ++pos;
                if (pos == start && !t.optional) return std::nullopt;
                break;
            }
            case Kind::Day:
            case Kind::Month:
            case Kind::Hour:
            case Kind::Minute:
            case Kind::Second: {
                // One or two digits are taken, so 5/3 reads as well as 05/03.
                const auto v = digits(text, pos, 2);
                if (!v) return std::nullopt;
                (t.kind == Kind::Day      ? day
                 : t.kind == Kind::Month  ? month
                 : t.kind == Kind::Hour   ? hour
                 : t.kind == Kind::Minute ? minute
                                          : second) = *v;
                break;
            }
            case Kind::Year2:
            case Kind::Year4: {
                // A Year4 token or a widened Year2 token reads up to four digits. The number of
                // digits actually read decides the windowing, not the format.
                int count = 0;
                const auto v = digits(text, pos, t.width, &count);
                if (!v) return std::nullopt;
                // One or two digits name a year of the century around the reference year.
                year = count <= 2 ? windowedYear(*v) : *v;
                break;
            }
            case Kind::Millisecond: {
                int count = 0;
                const auto v = digits(text, pos, 3, &count);
                if (!v) return std::nullopt;
                // The digits are a fraction of a second: 5 gives 500 ms, 05 gives 50, and 005
                // gives 5.
                ms = *v * (count == 1 ? 100 : count == 2 ? 10 : 1);
                break;
            }
            case Kind::DayName:
                // The day's name is read past but not checked against the date.
                if (!name(text, pos, this->*t.names)) return std::nullopt;
                break;
            case Kind::MonthName: {
                const auto i = name(text, pos, this->*t.names);
                if (!i) return std::nullopt;
                month = *i % 12 + 1;
                break;
            }
            case Kind::AmPm: {
                const auto i = name(text, pos, this->*t.names);
                if (!i && !t.optional) return std::nullopt;
                // The list runs locale AM, locale PM, then AM, PM, so an even index is the
                // morning.
                if (i) half = *i % 2;
                break;
            }
        }
    }
    // Any text left over after the last token refuses the whole reading.
    if (pos != text.size()) return std::nullopt;
    if (twelveHour_ && half >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // Only hours 1 to 12 take a half: 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13.
        // Without a half text, the hour stands as written.
        hour = hour % 12 + 12 * half;
    }
    // Values are checked only here, after all tokens, so 31 February or hour 24 give nothing.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return win::encodeDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

std::optional<double> DateTimeReader::readSlow(QStringView text) const {
    const QString whole = text.toString();
    QDateTime t = locale_.toDateTime(whole, format_);
    // contains("yy") is also true of "yyyy", hence the second test.
    const bool twoDigitYear = format_.contains(u"yy") && !format_.contains(u"yyyy");
    bool windowed = twoDigitYear;
    // A year written with four digits where the format has two.
    if (!t.isValid() && twoDigitYear) {
        // The retry reads every yy run as yyyy, and a year read this way is taken as written,
        // without the window.
        t = locale_.toDateTime(whole, QString(format_).replace(u"yy"_s, u"yyyy"_s));
        windowed = false;
    }
    if (!t.isValid()) return std::nullopt;
    QDate date = t.date();
    // QLocale puts two-digit years in the 1900s; the reference year's century window holds here too.
    if (windowed && date.year() >= 1900 && date.year() <= 1999)
        date = QDate(windowedYear(date.year() - 1900), date.month(), date.day());
    // Moving the year to another century is followed by checking the date again.
    if (!date.isValid()) return std::nullopt;
    return win::encodeDateTime(date, t.time());
}

NumberReader::NumberReader(const QLocale& locale) : locale_(locale), zero_(zeroDigitOf(locale)) {
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    // The fast path compares one unit per sign, so a locale with longer signs reads every text
    // through strToFloat.
    fast_ = decimal.size() == 1 && minus.size() == 1 && plus.size() == 1;
    if (fast_) {
        decimal_ = decimal.at(0).unicode();
        minus_ = minus.at(0).unicode();
        plus_ = plus.at(0).unicode();
    }
}

std::optional<double> NumberReader::read(QStringView text) const {
    text = text.trimmed();
    // The common form, [sign] digits [point digits] [e [sign] digits], read here; anything else the
    // way the locale reads it, which refuses digit groups, infinities and "nan".
    std::array<char, 64> buffer;
    std::size_t n = 0;
    // The buffer takes at most one char per unit, so text of 64 units or more cannot fit and goes
    // to the slow path.
    bool simple = fast_ && text.size() < qsizetype(buffer.size());
    enum { Sign, Whole, Fraction, ExponentSign, Exponent } part = Sign;
    int digitsInPart = 0;
    for (qsizetype i = 0; simple && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int d = digitValue(c, zero_);
        if (d >= 0) {
            // A digit ends the sign part. Locale digits are written as ASCII for from_chars.
            if (part == Sign) part = Whole;
            if (part == ExponentSign) part = Exponent;
            buffer[n++] = char('0' + d);
            ++digitsInPart;
        } else if ((part == Sign || part == ExponentSign) && (c == minus_ || c == u'-')) {
            // Both the locale's minus and ASCII minus are taken, but only before the number's
            // digits or the exponent's.
            buffer[n++] = '-';
            part = part == Sign ? Whole : Exponent;
        } else if ((part == Sign || part == ExponentSign) && (c == plus_ || c == u'+')) {
            part = part == Sign ? Whole : Exponent;  // from_chars takes no plus sign
        } else if (part == Whole && c == decimal_ && digitsInPart > 0) {
            // A decimal point needs a digit before it: ".5" goes to the locale, while "-12,5" with
            // a comma point becomes "-12.5".
            buffer[n++] = '.';
            part = Fraction;
            digitsInPart = 0;
        } else if ((part == Whole || part == Fraction) && (c == u'e' || c == u'E') && digitsInPart > 0) {
            buffer[n++] = 'e';
            part = ExponentSign;
            digitsInPart = 0;
        } else {
            simple = false;
        }
    }
    // An empty text, a lone sign, or a form ending at a point or an e with no digits after it,
    // such as "5." or "1e", is not simple.
    if (simple && digitsInPart > 0 && part != Sign && part != ExponentSign) {
        double value = 0;
        const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + n, value);
        // A value beyond double's range makes from_chars report an error, and it falls through to
        // strToFloat as well.
        if (error == std::errc() && end == buffer.data() + n) return value;
    }
    return win::strToFloat(text, locale_);
}

}  // namespace qm764::files

// Reading back the dates, times and levels of a text table in the user's short date, long time and
// number formats: the forms the exports write them in, so a table written and read under the same
// regional settings converts back.
//
// QLocale reads them too, but at about 66 us for a date and time and 1 us for a number, a table of a
// million rows would take more than a minute. These readers work the formats out once and then read
// a row in well under a microsecond; what they do not know how to read fast they hand to QLocale.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace qm764::files {

class DateTimeReader {
public:
    // The user's short date format, a blank and the long time format without its time zone.
    // referenceYear places years written with one or two digits: within the fifty years before it
    // and the forty-nine after (a table of 2026 written as "26" is read as 2026, not 1926). As the
    // platform's StrToDateTime reads them, a year may have two digits or four whatever the format
    // writes, and a time may come with or without its morning or afternoon text: a time without it
    // is read on the 24-hour clock.
    DateTimeReader(const QLocale& locale, int referenceYear);

    // The chart time (days since 30 December 1899) of date, one blank, time; nothing when that text
    // is not a date and time in these formats. Blanks around the whole are ignored.
    std::optional<double> read(QStringView date, QStringView time) const;
    std::optional<double> read(QStringView text) const;

    // What the text is read by: the short date format, a blank and the long time format.
    const QString& format() const { return format_; }
    // False when the formats hold something only QLocale reads: then every row goes to it.
    bool fast() const { return fast_; }

private:
    enum class Kind {
        Literal,
        Blank,
        Day,
        DayName,
        Month,
        MonthName,
        Year2,
        Year4,
        Hour,
        Minute,
        Second,
        Millisecond,
        AmPm
    };
    // One of the reader's own lists of names, named so that a copy of the reader reads its own.
    using Names = QStringList DateTimeReader::*;
    struct Token {
        Token(Kind k, int w = 0, Names n = nullptr) : kind(k), width(w), names(n) {}
        Kind kind;
        int width;              // digits read at most
        Names names;            // the names a name field takes
        QString text;           // a literal
        bool optional = false;  // the morning or afternoon text and the blank beside it
    };

    bool compile(const QString& format);
    std::optional<double> readFast(QStringView text) const;
    std::optional<double> readSlow(QStringView text) const;
    // The value of up to maxDigits digits at pos, advancing it; nothing when there is no digit.
    std::optional<int> digits(QStringView text, qsizetype& pos, int maxDigits, int* count = nullptr) const;
    // The index of the longest name at pos that the text starts with, advancing pos.
    std::optional<int> name(QStringView text, qsizetype& pos, const QStringList& names) const;
    int windowedYear(int twoDigits) const;

    QLocale locale_;
    int referenceYear_;
    QString format_;
    bool fast_ = false;
    bool twelveHour_ = false;  // a morning or afternoon text turns hours 1 to 12 into the day's
    char16_t zero_ = u'0';     // the locale's own zero digit; ASCII digits are read as well
    std::vector<Token> tokens_;
    QStringList shortMonths_, longMonths_, shortDays_, longDays_, amPm_;
    mutable QString joined_;  // date, blank, time, kept between calls so a row allocates nothing
};

// A number in the user's format (decimal separator, digits, sign), as StrToFloat reads it: blanks
// around it are ignored, an exponent is allowed; digit groups, infinities and "nan" are no numbers.
class NumberReader {
public:
    explicit NumberReader(const QLocale& locale);
    std::optional<double> read(QStringView text) const;

private:
    QLocale locale_;
    char16_t decimal_ = u'.';
    char16_t zero_ = u'0';
    char16_t minus_ = u'-';
    char16_t plus_ = u'+';
    bool fast_ = false;
};

}  // namespace qm764::files

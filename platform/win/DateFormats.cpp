/*
 * Builds the short date and long time format strings the program writes with, from a locale's own
 * formats: the date's two-digit year is widened to four, and the time's zone field is cut out
 * together with its brackets, commas or blanks. Each public function hands its form builder to
 * lastLocaleForm, which rebuilds the string only when the locale differs from the last one asked
 * for on the same thread.
 */
#include "platform/win/DateFormats.h"

#include <QDate>

namespace qm764::win {

namespace {

// The format is taken in runs of one letter, so only an unquoted run of exactly two 'y' changes:
// "dd.MM.yy" becomes "dd.MM.yyyy", while "y" and "yyyy" stay. A quote flips the quoted state by
// itself.
QString widenedYear(const QString& format) {
    if (!format.contains(u"yy")) return format;
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        if (!quoted && c == u'y' && run == 2)
            out += QStringLiteral("yyyy");
        else
            out += QStringView(format).mid(i, run);
        i += run;
    }
    return out;
}

QString withoutZone(const QString& format) {
    QString out;
    bool quoted = false;
    bool dropBlanks = false;  // after a zone at the very start
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') {
            while (i + 1 < format.size() && format[i + 1] == u't') ++i;
            // Brackets that hold nothing but the zone go too: in "H:mm:ss (t)" the '(' is chopped
            // and the ')' skipped, and the blank before them is then trimmed, leaving "H:mm:ss".
            const bool bracketed = !out.isEmpty() && (out.back() == u'(' || out.back() == u'[') &&
                                   i + 1 < format.size() && (format[i + 1] == u')' || format[i + 1] == u']');
            if (bracketed) {
                out.chop(1);
                ++i;
            }
            while (!out.isEmpty() && (out.back().isSpace() || out.back() == u',')) out.chop(1);
            // Output empty after trimming means the zone led the format, so the blanks after it
            // are dropped up to the next other character.
            dropBlanks = out.isEmpty();
            continue;
        }
        if (dropBlanks && c.isSpace()) continue;
        dropBlanks = false;
        out += c;
    }
    while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
    return out;
}

// The form made of a locale's formats, kept for the last locale asked: the text exports ask for it
// line by line.
template <QString (*Form)(const QLocale&)>
QString lastLocaleForm(const QLocale& locale) {
    // Seeded with the C locale so the cache always holds a built form; the cached string is
    // returned by value.
    thread_local QLocale last = QLocale::c();
    thread_local QString lastForm = Form(last);
    if (locale != last) {
        last = locale;
        lastForm = Form(locale);
    }
    return lastForm;
}

QString shortDateForm(const QLocale& locale) {
    return widenedYear(locale.dateFormat(QLocale::ShortFormat));
}

QString longTimeForm(const QLocale& locale) {
    return withoutZone(locale.timeFormat(QLocale::LongFormat));
}

}  // namespace

QString shortDateFormat(const QLocale& locale) {
    return lastLocaleForm<shortDateForm>(locale);
}

QString shortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, shortDateFormat(locale));
}

QString longTimeFormat(const QLocale& locale) {
    return lastLocaleForm<longTimeForm>(locale);
}

}  // namespace qm764::win

#include "platform/win/DateFormats.h"

#include <QDate>

namespace qm764::win {

namespace {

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
            const bool bracketed = !out.isEmpty() && (out.back() == u'(' || out.back() == u'[') &&
                                   i + 1 < format.size() && (format[i + 1] == u')' || format[i + 1] == u']');
            if (bracketed) {
                out.chop(1);
                ++i;
            }
            while (!out.isEmpty() && (out.back().isSpace() || out.back() == u',')) out.chop(1);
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

}  // namespace

QString shortDateFormat(const QLocale& locale) {
    // Asked for line by line by the text exports: the last locale's form is kept.
    thread_local QLocale last = QLocale::c();
    thread_local QString lastFormat = widenedYear(last.dateFormat(QLocale::ShortFormat));
    if (locale != last) {
        last = locale;
        lastFormat = widenedYear(locale.dateFormat(QLocale::ShortFormat));
    }
    return lastFormat;
}

QString shortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, shortDateFormat(locale));
}

QString longTimeFormat(const QLocale& locale) {
    // Asked for line by line by the text exports, as the date form is.
    thread_local QLocale last = QLocale::c();
    thread_local QString lastFormat = withoutZone(last.timeFormat(QLocale::LongFormat));
    if (locale != last) {
        last = locale;
        lastFormat = withoutZone(locale.timeFormat(QLocale::LongFormat));
    }
    return lastFormat;
}

}  // namespace qm764::win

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

}  // namespace qm764::win

#include "platform/win/DateFormats.h"

#include <QDate>

namespace qm764::win {

QString shortDateFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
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
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

QString shortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, shortDateFormat(locale));
}

}  // namespace qm764::win

// The form in which the program writes dates for the user: the user's short date format, but always
// with the century. Qt's short formats often write the year with two digits ("dd.MM.yy", "M/d/yy"),
// where the regional short formats the program was made for write four; a table of 2026 read back in
// 2080 would otherwise be a table of 2126. Readers take both forms.
#pragma once

#include <QLocale>
#include <QString>

namespace qm764::win {

// The locale's short date format with a two-digit year ("yy") widened to four ("yyyy"); quoted text
// and every other field stay as they are.
QString shortDateFormat(const QLocale& locale);

// A date in that format.
QString shortDateText(const QDate& date, const QLocale& locale);

// The locale's long time format without its time zone, which the meter's and the files' times do not
// have: the zone letters go with what only they need, the blanks or the comma before them ("HH:mm:ss,
// t"), the blanks after them at the very start ("t HH:mm:ss"), the brackets round them ("H:mm:ss (t)").
// Quoted text stays as it is.
QString longTimeFormat(const QLocale& locale);

}  // namespace qm764::win

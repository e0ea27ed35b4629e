// How the graph window writes levels and times: in the user's own number, date and time formats,
// as the rest of the program's tables and text files do.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

#include "platform/win/DateTimeValue.h"

namespace qm764::graph {

// Now, as a chart time.
double currentDateTime();

// Fixed point with one decimal, at most 7 significant digits, no digit grouping: 65.34 -> "65.3".
// Beyond 7 integer digits the scientific form "1.234568E7"; "NAN", "INF" and "-INF" for the rest.
QString oneDecimalText(double value, const QLocale& locale);

// Short date (with its century, win::shortDateFormat), a blank, long time; empty when the value is
// no date.
QString dateTimeText(double dateTime, const QLocale& locale);

// Long time of day; empty when the value is no date.
QString timeText(double dateTime, const QLocale& locale);

// The millisecond part, 0 to 999.
int millisecondCount(double dateTime);

}  // namespace qm764::graph

#include "platform/chart/OleDateTicker.h"

#include <cmath>

#include "platform/win/DateFormats.h"

namespace qm764::chart {

OleDateTicker::OleDateTicker() {
    setDateTimeSpec(Qt::UTC);
    setTickCount(6);
}

double OleDateTicker::getTickStep(const QCPRange& range) {
    const QCPRange secs(oleDaysToUnixSeconds(range.lower), oleDaysToUnixSeconds(range.upper));
    stepSeconds_ = QCPAxisTickerDateTime::getTickStep(secs);
    // The base class offers 2.5 s and 2.5 min steps whatever the labels show. Where the labels have
    // no milliseconds (or, above a minute, no seconds) such a step is widened to the next one they
    // can read, or 2.5 s ticks would read 12:00:02, 12:00:05.
    if (!millis_ && stepSeconds_ < 1.0)
        stepSeconds_ = 1.0;
    else if (!millis_ && std::fmod(stepSeconds_, 1.0) != 0.0)
        stepSeconds_ = 5.0;
    if (!seconds_ && stepSeconds_ > 60.0 && std::fmod(stepSeconds_, 60.0) != 0.0) stepSeconds_ = 300.0;
    return stepSeconds_ / 86400.0;
}

int OleDateTicker::getSubTickCount(double tickStep) {
    return QCPAxisTickerDateTime::getSubTickCount(tickStep * 86400.0);
}

QString OleDateTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) {
    QString date = win::shortDateFormat(locale);
    // A step that is no whole number of minutes (or seconds) needs the seconds (or milliseconds)
    // on every label.
    const bool wholeMinutes = std::fmod(stepSeconds_, 60.0) == 0.0;
    const bool wholeSeconds = std::fmod(stepSeconds_, 1.0) == 0.0;
    QString time = seconds_ || !wholeMinutes ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    if (millis_ && !wholeSeconds) time += QStringLiteral(".zzz");
    if (stepSeconds_ >= 86400.0)
        setDateTimeFormat(date);
    else
        setDateTimeFormat(time + QLatin1Char('\n') + date);
    // A day count holds whole seconds only approximately, and the base class truncates to the
    // millisecond: without rounding, 14:07:00 would read 14:06:59.
    const double ms = std::round(oleDaysToUnixSeconds(tick) * 1000.0);
    return QCPAxisTickerDateTime::getTickLabel((ms + 0.5) / 1000.0, locale, formatChar, precision);
}

QVector<double> OleDateTicker::createTickVector(double tickStep, const QCPRange& range) {
    const QCPRange secs(oleDaysToUnixSeconds(range.lower), oleDaysToUnixSeconds(range.upper));
    QVector<double> ticks = QCPAxisTickerDateTime::createTickVector(tickStep * 86400.0, secs);
    for (double& t : ticks) t = t / 86400.0 + kUnixEpochDays;
    return ticks;
}

}  // namespace qm764::chart

// Date-time ticks for an axis whose coordinates are day counts since 30 December 1899. The values are
// wall-clock times, so they are shown as they are, without any time-zone shift.
#pragma once

#include <qcustomplot.h>

namespace qm764::chart {

inline constexpr double kUnixEpochDays = 25569.0;  // 1 January 1970 as a day count
inline double oleDaysToUnixSeconds(double days) {
    return (days - kUnixEpochDays) * 86400.0;
}

class OleDateTicker : public QCPAxisTickerDateTime {
public:
    OleDateTicker();
    void setShowSeconds(bool on) { seconds_ = on; }
    void setShowMilliseconds(bool on) { millis_ = on; }

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;

private:
    bool seconds_ = false;
    bool millis_ = false;
    double stepSeconds_ = 1.0;
};

}  // namespace qm764::chart

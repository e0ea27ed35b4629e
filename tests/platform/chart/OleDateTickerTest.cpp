#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/chart/OleDateTicker.h"

using namespace qm764::chart;

namespace {

double oleDays(const QDateTime& t) {
    return kUnixEpochDays + double(t.toMSecsSinceEpoch()) / 86400000.0;
}

// Tick values come back from day counts, where whole seconds are not exact: a label must still
// read the second the tick stands on, not the one before it.
TEST(OleDateTicker, LabelsReadWholeSecondsOfTheirTicks) {
    const QDateTime start(QDate(2026, 12, 13), QTime(14, 3, 0), Qt::UTC);
    struct Case {
        int spanSeconds;
        bool seconds;
    };
    for (const Case c : {Case{600, true}, Case{60, true}, Case{7200, false}, Case{86400 * 3, false}}) {
        OleDateTicker ticker;
        ticker.setShowSeconds(c.seconds);
        QVector<double> ticks;
        QVector<QString> labels;
        ticker.generate(QCPRange(oleDays(start), oleDays(start.addSecs(c.spanSeconds))), QLocale::c(), 'g', 6,
                        ticks, nullptr, &labels);
        ASSERT_FALSE(labels.isEmpty());
        for (int i = 0; i < ticks.size(); ++i) {
            const qint64 ms = qRound64((ticks[i] - kUnixEpochDays) * 86400000.0);
            const QDateTime tick = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            const QString want = tick.toString(c.seconds ? "HH:mm:ss" : "HH:mm");
            EXPECT_TRUE(labels[i].startsWith(want))
                << labels[i].toStdString() << " for " << want.toStdString();
        }
    }
}

}  // namespace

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

// The label under a tick reads that tick's time, to the millisecond it stands on: a tick every 2.5 s
// or 2.5 min must not read 12:00:02, 12:00:05 or 12:02, 12:05. Each pair runs on one ticker, as an
// axis does when its range changes, the first range leaving the ticker with a finer format.
TEST(OleDateTicker, EveryLabelReadsItsTickExactly) {
    const QDateTime start(QDate(2026, 12, 13), QTime(12, 0, 0), Qt::UTC);
    struct Case {
        const char* what;
        bool seconds, millis;
        int firstSpanMs, spanMs;
    };
    const Case cases[] = {
        {"half-second ticks, then 15 s", false, true, 3000, 15000},
        {"seconds shown, then 15 min", true, false, 60000, 900000},
        {"minutes only, then 15 min", false, false, 60000, 900000},
        {"minutes only, then 15 s", false, false, 900000, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OleDateTicker ticker;
        ticker.setShowSeconds(c.seconds);
        ticker.setShowMilliseconds(c.millis);
        QVector<double> ticks;
        QVector<QString> labels;
        for (int span : {c.firstSpanMs, c.spanMs})
            ticker.generate(QCPRange(oleDays(start), oleDays(start.addMSecs(span))), QLocale::c(), 'g', 6,
                            ticks, nullptr, &labels);
        ASSERT_GE(labels.size(), 3);
        for (int i = 0; i < ticks.size(); ++i) {
            const QTime want =
                QDateTime::fromMSecsSinceEpoch(qRound64((ticks[i] - kUnixEpochDays) * 86400000.0), Qt::UTC)
                    .time();
            const QString text = labels[i].section('\n', 0, 0);
            QTime read;
            for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"})
                if (!read.isValid()) read = QTime::fromString(text, format);
            EXPECT_EQ(read, want) << text.toStdString() << " for "
                                  << want.toString("HH:mm:ss.zzz").toStdString();
        }
    }
}

}  // namespace

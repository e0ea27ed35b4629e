#include "platform/chart/ChartPlot.h"

#include <algorithm>
#include <cmath>

namespace qm764::chart {

namespace {

// A tick label's box as the axis draws it: lines centred under each other (a time above its date).
QSize labelSize(const QFontMetrics& metrics, const QString& text) {
    return metrics.boundingRect(QRect(), Qt::TextDontClip | Qt::AlignHCenter, text).size();
}

bool labelsClear(const QCPAxis& axis, const QVector<double>& ticks, const QVector<QString>& labels) {
    const QFontMetrics metrics(axis.tickLabelFont());
    const bool across = axis.orientation() == Qt::Horizontal;
    // Two labels side by side read as two with two blanks between them; stacked ones need no more than
    // the font's own line spacing.
    const int gap = across ? metrics.horizontalAdvance(QStringLiteral("  ")) : 0;
    const qsizetype n = std::min(ticks.size(), labels.size());
    for (qsizetype i = 1; i < n; ++i) {
        const QSize a = labelSize(metrics, labels[i - 1]), b = labelSize(metrics, labels[i]);
        const double need = across ? (a.width() + b.width()) / 2.0 : (a.height() + b.height()) / 2.0;
        const double apart = std::abs(axis.coordToPixel(ticks[i]) - axis.coordToPixel(ticks[i - 1]));
        if (apart < need + gap) return false;
    }
    return true;
}

}  // namespace

bool tickLabelsClear(const QCPAxis& axis) {
    return labelsClear(axis, axis.tickVector(), axis.tickVectorLabels());
}

int fitTickCount(QCPAxis& axis, int most) {
    most = std::max(1, most);
    const QSharedPointer<QCPAxisTicker> ticker = axis.ticker();
    if (!ticker || !axis.parentPlot()) return most;
    const QLocale locale = axis.parentPlot()->locale();
    const QString format = axis.numberFormat();
    const QChar formatChar = format.isEmpty() ? QLatin1Char('g') : format.front();
    QVector<double> ticks;
    QVector<QString> labels;
    // The steps grow as the count falls, so the first count whose labels keep clear is the largest.
    for (int n = most; n > 1; --n) {
        ticker->setTickCount(n);
        ticker->generate(axis.range(), locale, formatChar, axis.numberPrecision(), ticks, nullptr, &labels);
        if (labelsClear(axis, ticks, labels)) return n;
    }
    ticker->setTickCount(1);
    return 1;
}

void ChartPlot::updateLayout() {
    QCustomPlot::updateLayout();
    const int before[] = {xAxis->ticker()->tickCount(), yAxis->ticker()->tickCount()};
    const int timeTicks = fitTickCount(*xAxis, xAxis->axisRect()->width() / kPixelsPerTimeTick);
    const int levelTicks = fitTickCount(*yAxis, kMostLevelTicks);
    // The labels' heights and widths set the margins, so the axes may come out a few pixels longer or
    // shorter; the counts fitted to the first layout serve the second.
    if (timeTicks != before[0] || levelTicks != before[1]) QCustomPlot::updateLayout();
    if (viewport() == rect()) emit laidOutOnScreen();
}

}  // namespace qm764::chart

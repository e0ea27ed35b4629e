// The time axis's labels at every length the axis gets, on screen and on paper: as many as the axis
// has room for, and never two run into each other ("13 Dec 202613 Dec 2026").
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "PdfText.h"
#include "platform/chart/ChartPlot.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

namespace {

constexpr double kNoon = 46369.5;  // 13 December 2026, 12:00
constexpr double kSecond = 1.0 / 86400.0;
const int kAxisLengths[] = {300, 450, 600, 850, 1100, 1400, 1900};

struct Span {
    const char* what;
    double seconds;
};
// Spans whose labels read a time over a date, or a date alone.
const Span kSpans[] = {{"TenMinutes", 600}, {"FiveHours", 5 * 3600}, {"ThreeWeeks", 21 * 86400}};

// A time axis as the graph windows set it up, in the locale whose dates are the widest words ("13 Dec
// 2026"); its series a line across the span.
void setUp(PESGraph& chart, double seconds) {
    chart.plot()->setLocale(QLocale::c());
    chart.setDateTimeMode(sgVBDateTime);
    chart.setManualScaleControlX(sgManualMinAndMax);
    chart.setManualScaleControlY(sgManualMinAndMax);
    chart.setManualMinX(kNoon);
    chart.setManualMaxX(kNoon + seconds * kSecond);
    chart.setManualMinY(30.0);
    chart.setManualMaxY(130.0);
    chart.setSubsets(1);
    chart.setPoints(2);
    chart.setXDataII(0, 0, kNoon);
    chart.setXDataII(0, 1, kNoon + seconds * kSecond);
    chart.setYData(0, -1, 60.0f);
}

// The labels' boxes along the axis as drawn, each time over its date centred on its tick.
std::vector<std::pair<double, double>> labelExtents(const QCPAxis& axis) {
    const QFontMetrics metrics(axis.tickLabelFont());
    std::vector<std::pair<double, double>> extents;
    for (qsizetype i = 0; i < axis.tickVector().size(); ++i) {
        const double width =
            metrics.boundingRect(QRect(), Qt::AlignHCenter, axis.tickVectorLabels().at(i)).width();
        const double at = axis.coordToPixel(axis.tickVector().at(i));
        extents.push_back({at - width / 2, at + width / 2});
    }
    return extents;
}

class TickLabels : public ::testing::TestWithParam<Span> {};

TEST_P(TickLabels, OnScreenKeepClearAndGrowInNumberWithTheAxis) {
    PESGraph chart;
    setUp(chart, GetParam().seconds);
    chart.show();
    std::map<int, int> ticks;
    for (const int length : kAxisLengths) {
        SCOPED_TRACE(length);
        // Sized so that the plot area is as long as the table says.
        chart.resize(length + 100, 320);
        chart.setPEactions(sgResetImage);
        chart.resize(chart.width() + length - chart.PropPlotRect().width(), 320);
        const QCPAxis& axis = *chart.plot()->xAxis;
        ASSERT_NEAR(chart.PropPlotRect().width(), length, 3);
        const auto extents = labelExtents(axis);
        ASSERT_GE(extents.size(), 2u);
        for (std::size_t i = 1; i < extents.size(); ++i)
            EXPECT_LT(extents[i - 1].second + 4, extents[i].first)
                << axis.tickVectorLabels().at(qsizetype(i - 1)).toStdString() << " runs into "
                << axis.tickVectorLabels().at(qsizetype(i)).toStdString();
        ticks[length] = int(extents.size());
    }
    // A long axis is read as finely as a short one: more labels, not wider gaps.
    EXPECT_GE(ticks[1900], 2 * ticks[450]);
}

// Laid out for pages from a postcard's width to a poster's, the labels keep clear on paper too: each
// time and each part of a date is a word of its own, apart from its neighbours.
TEST_P(TickLabels, OnPaperKeepClear) {
    SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    PESGraph chart;
    setUp(chart, GetParam().seconds);
    chart.resize(500, 300);
    const QRegularExpression labelPart("^(\\d\\d:\\d\\d(:\\d\\d)?|\\d{1,2}|[A-Z][a-z][a-z]|\\d{4})$");
    for (const int length : kAxisLengths) {
        SCOPED_TRACE(length);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("chart.pdf"));
        // The chart is laid out in screen pixels across the page's printable width.
        printer.setPageSize(QPageSize(QSizeF(length * 25.4 / 96 + 50, 150), QPageSize::Millimeter));
        chart.printTo(printer);
        const std::vector<qm764::testing::PdfPage> pages = qm764::testing::pdfWords(printer.outputFileName());
        ASSERT_EQ(pages.size(), 1u);
        // The axis's labels: the words below the plot area, lines of them side by side.
        std::map<int, std::vector<qm764::testing::PdfWord>> lines;
        for (const auto& word : pages.front().words)
            if (word.box.top() > pages.front().size.height() * 0.6 && word.text != "Y" &&
                !word.text.contains("Axis"))
                lines[qRound(word.box.top())].push_back(word);
        ASSERT_FALSE(lines.empty());
        for (auto& [top, words] : lines) {
            std::sort(words.begin(), words.end(),
                      [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_TRUE(labelPart.match(words[i].text).hasMatch()) << words[i].text.toStdString();
                if (i == 0) continue;
                EXPECT_LT(words[i - 1].box.right(), words[i].box.left())
                    << words[i - 1].text.toStdString() << " runs into " << words[i].text.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, TickLabels, ::testing::ValuesIn(kSpans),
                         [](const ::testing::TestParamInfo<Span>& info) { return info.param.what; });

}  // namespace

/*
 * Reads and writes chart files, which hold a four-byte little-endian length followed by a block of
 * that many bytes, and sets up charts either from a template or with a built-in look.
 * readGraphFile checks the length against the file size before it reads; readChartFile and
 * LoadChartFile both build on it. writeGraphFile puts the length in front of the block and passes
 * both pieces to a single whole-file write. InitChart loads the template if its file exists,
 * blanks the template's annotations, then arms the data layout and scales, and applies builtInLook
 * only when no template was taken. ResetChart re-arms without touching the look, and both
 * functions end in RedrawChart.
 */
#include "app/chartsetup/ChartSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/ReadableFile.h"
#include "platform/win/UserFolder.h"
#include "platform/win/WholeFile.h"

using namespace qm764::chart;

namespace qm764::app {

namespace {

// Builds the length from the first four bytes, lowest byte first: bytes 0x2C, 0x01, 0, 0 give
// 0x12C, or 300. The cast to uint8_t stops a byte above 0x7F from sign-extending into the upper
// bits. The caller has already made sure that head holds four bytes.
std::uint32_t readLength(const QByteArray& head) {
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t(std::uint8_t(head[i])) << (8 * i);
    return n;
}

// Steps shared by setting up and re-arming a chart: layout, clearing and both scales.
void armChart(PESGraph& chart, int subsets, int points, double xMin, double xMax, float yMin, float yMax) {
    chart.setPrepareImages(true);
    chart.setNullDataValueY(kNullLevel);
    chart.setSubsetByPoint(false);
    chart.setSubsets(subsets);
    chart.setPoints(points);
    chart.setAllowPopup(false);
    chart.setNoHelp(true);
    // This runs after setSubsets, so Subsets() gives the new count. Each subset gets 0.0 as its x
    // and the null level set above as its y.
    for (int i = 0; i < chart.Subsets(); ++i) {
        chart.setXDataII(-1, i, 0.0);
        chart.setYDataII(-1, i, kNullLevel);
    }
    // The y scale is always manual, from yMin to yMax, with both widened from float to double.
    chart.setManualScaleControlY(sgManualMinAndMax);
    chart.setManualMinY(double(yMin));
    chart.setManualMaxY(double(yMax));
    // A zero start keeps the x scale the chart already has.
    if (xMin != 0.0) {
        chart.setManualScaleControlX(sgManualMinAndMax);
        chart.setManualMinX(xMin);
        chart.setManualMaxX(xMax);
    }
}

// This runs only when no template was loaded. Its label, colour and line type go to subset 0
// alone.
void builtInLook(PESGraph& chart) {
    chart.setShowVertLineAnnotations(true);
    chart.setAllowVertLineAnnotHotSpots(true);
    chart.setLineAnnotationTextSize(100);
    chart.setShowGraphAnnotations(true);
    chart.setGraphAnnotationTextSize(100);
    chart.setGridStyle(sgDot);
    chart.setMainTitle(QString());
    chart.setSubTitle(QStringLiteral(" "));
    chart.setSubsetLabels(0, QStringLiteral("dB"));
    chart.setDateTimeMode(sgVBDateTime);
    chart.setUsingXDataII(true);
    chart.setXAxisLabel(QStringLiteral("Time"));
    chart.setAllowZooming(sgHorzPlusVertZooming);
    chart.setScrollingHorzZoom(true);
    chart.setScrollingVertZoom(true);
    chart.setSubsetColors(0, PEargb(255, 0, 0, 0));
    chart.setSubsetLineTypes(0, 0);
    chart.setArrowCursor(1);
    chart.setYAxisColor(PEargb(255, 255, 0, 0));
}

// The template brings the look of the chart it was saved from, not its marks: annotations placed on
// that chart would otherwise turn up on every new one. StoreChartTemplate leaves them out, but a
// template may also be a whole chart file (one placed there by hand or written by an older version).
// The cursor lines keep their style.
void dropTemplateMarks(PESGraph& chart) {
    // Annotations are blanked in place, not removed: each one keeps its slot but has no symbol, no
    // text and a position of 0,0.
    for (int i = 0; i < int(chart.state().graphAnnotations.size()); ++i) {
        chart.setGraphAnnotationType(i, kAnnotNoSymbol);
        chart.setGraphAnnotationText(i, QString());
        chart.setGraphAnnotationX(i, 0.0);
        chart.setGraphAnnotationY(i, 0.0);
    }
    // Vertical lines move to 0 and lose their text; their type and colour are left as they are.
    for (int i = 0; i < int(chart.state().vertLines.size()); ++i) {
        chart.setVertLineAnnotation(i, 0.0);
        chart.setVertLineAnnotationText(i, QString());
    }
}

}  // namespace

// An empty dataDir falls back to the program's data folder, and QDir::filePath joins the relative
// template path onto it.
QString templatePath(const QString& dataDir) {
    const QString dir = dataDir.isEmpty() ? win::programDataFolder() : dataDir;
    return QDir(dir).filePath(QStringLiteral("template/graph.ghf"));
}

QString notAChartFile(const QString& fileName) {
    return win::fileErrorText("read", fileName, QString::fromUtf16(kNotAChartFile));
}

// A failed open throws with the reason from the open. A short header, a length larger than the
// rest of the file, or a short read each throw the "not a chart file" error. For example, a
// 10-byte file that declares 20 fails because 10 - 4 = 6 < 20, before anything is allocated.
QByteArray readGraphFile(const QString& fileName) {
    QFile file(fileName);
    QString reason;
    if (win::openForReading(file, &reason) != win::ReadOpen::Opened)
        throw ChartFileError(win::fileErrorText("open", fileName, reason).toStdString());
    const QByteArray head = file.read(4);
    if (head.size() != 4) throw ChartFileError(notAChartFile(fileName).toStdString());
    const std::uint32_t n = readLength(head);
    // Check the size first so a bad length cannot make us allocate gigabytes.
    if (file.size() - 4 < qint64(n)) throw ChartFileError(notAChartFile(fileName).toStdString());
    QByteArray block = file.read(qint64(n));
    // The size check above does not rule out a short read, so the number of bytes actually read is
    // compared as well.
    if (block.size() != qsizetype(n)) throw ChartFileError(notAChartFile(fileName).toStdString());
    return block;
}

ChartState readChartFile(const QString& fileName) {
    // A block that decodeChartState cannot decode gives an empty optional, which becomes the same
    // "not a chart file" error.
    std::optional<ChartState> state = decodeChartState(readGraphFile(fileName));
    if (!state) throw ChartFileError(notAChartFile(fileName).toStdString());
    return std::move(*state);
}

void writeGraphFile(const QString& fileName, const QByteArray& block) {
    // The size is cut to 32 bits and written lowest byte first, the mirror of readLength: a
    // 300-byte block gets the head 0x2C, 0x01, 0, 0.
    const auto n = std::uint32_t(block.size());
    const char head[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                          char((n >> 24) & 0xFF)};
    const QString failure = win::writeWholeFile(fileName, {QByteArrayView(head, 4), block});
    // writeWholeFile returns an empty string on success; any other text is thrown as the error.
    if (!failure.isEmpty()) throw ChartFileError(failure.toStdString());
}

void StoreChartFile(const PESGraph& chart, const QString& fileName) {
    writeGraphFile(fileName, PegrpStore(chart));
}

void StoreChartTemplate(const PESGraph& chart, const QString& fileName) {
    const ChartState& full = chart.state();
    // Only the settings, the subset styles and the subset count are copied. Graph annotations are
    // not carried over at all, and each vertical line keeps only its type and colour, at position
    // 0 with empty text.
    ChartState look;
    look.settings = full.settings;
    look.subsetStyles = full.subsetStyles;
    look.data.subsets = full.data.subsets;  // and no points
    look.vertLines.reserve(full.vertLines.size());
    for (const VertLineAnnotation& v : full.vertLines)
        look.vertLines.push_back({0.0, QString(), v.type, v.color});
    writeGraphFile(fileName, encodeChartState(look));
}

bool LoadChartFile(PESGraph& chart, const QString& fileName) {
    // A read error throws before PegrpLoad touches the chart; otherwise the result is PegrpLoad's
    // verdict.
    return PegrpLoad(chart, readGraphFile(fileName));
}

void RedrawChart(PESGraph& chart) {
    // Both action arguments are zeroed first, then the image is reset and then invalidated, in
    // that order.
    chart.setPEnarg1(0);
    chart.setPEnarg2(0);
    chart.setPEactions(sgResetImage);
    chart.setPEactions(sgInvalidateImage);
}

void InitChart(PESGraph& chart, int subsets, int points, double xMin, double xMax, float yMin, float yMax,
               const QString& dataDir) {
    const QString path = templatePath(dataDir);
    bool fromTemplate = false;
    if (QFileInfo(path).isFile()) {
        // A template that cannot be read stops the set-up here; one the chart refuses counts as none.
        fromTemplate = LoadChartFile(chart, path);
        if (fromTemplate) dropTemplateMarks(chart);
    }
    // Arming comes after the template, so the layout and scales the template stored are replaced
    // by the ones passed in.
    armChart(chart, subsets, points, xMin, xMax, yMin, yMax);
    chart.setAllowDataLabels(sgNoDataLabels);
    chart.setDateTimeShowSeconds(true);
    chart.setDateTimeMilliSeconds(true);
    if (!fromTemplate) builtInLook(chart);
    chart.setWorkingAxis(0);
    chart.setAllowGraphAnnotHotSpots(true);
    RedrawChart(chart);
}

// This is the arming part of InitChart without the template, the look or the date-time second
// settings.
void ResetChart(PESGraph& chart, int subsets, int points, double xMin, double xMax, float yMin, float yMax) {
    armChart(chart, subsets, points, xMin, xMax, yMin, yMax);
    chart.setAllowDataLabels(sgNoDataLabels);
    chart.setWorkingAxis(0);
    chart.setAllowGraphAnnotHotSpots(true);
    RedrawChart(chart);
}

}  // namespace qm764::app

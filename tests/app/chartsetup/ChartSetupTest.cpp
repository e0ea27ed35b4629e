/*
 * Tests how charts are stored in files and how new charts are set up. StoreChartFile writes a
 * length field and then the PegrpStore block. LoadChartFile and readGraphFile read that back, and
 * each failure throws ChartFileError while leaving the chart as it was. InitChart takes the look
 * from the template at templatePath under the given folder, or a built-in look when there is none,
 * and then imposes the layout, scales and empty data. ResetChart imposes the same without touching
 * the template. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "app/chartsetup/ChartSetup.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/UserFolder.h"

using namespace qm764::app;
using namespace qm764::chart;

namespace {

constexpr double kStart = 45000.5;  // a date-time
// Date-times count in days, so 500 seconds is 500/86400 of a day, about 0.00579.
constexpr double kEnd = kStart + 500.0 / 86400;

// An unopenable file gives an empty array, so a missing file compares equal to an empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only; the calling test carries on with whatever was
// written.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The four-byte little-endian length that precedes a block: 0x12345678 becomes bytes 78 56 34 12.
QByteArray lengthField(quint32 n) {
    const char b[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    return QByteArray(b, 4);
}

// Each test gets a fresh QTemporaryDir. makeTemplate creates the template subfolder first because
// storing into a missing folder throws.
class ChartSetup : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void makeTemplate(PESGraph& from) {
        ASSERT_TRUE(QDir(dir.path()).mkpath("template"));
        StoreChartFile(from, templatePath(dir.path()));
    }
    QTemporaryDir dir;
};

// ---- chart files --------------------------------------------------------------------------------------

TEST_F(ChartSetup, FileIsLengthThenBlock) {
    PESGraph chart;
    chart.setMainTitle("x");
    StoreChartFile(chart, path("a.ghf"));
    const QByteArray bytes = fileBytes(path("a.ghf"));
    const QByteArray block = PegrpStore(chart);
    // The whole file is the block's length followed by the block itself, with nothing else.
    EXPECT_EQ(bytes, lengthField(quint32(block.size())) + block);
}

TEST_F(ChartSetup, EmptyBlockIsAFourByteFileAndLoadsAsNothing) {
    writeGraphFile(path("empty.ghf"), QByteArray());
    EXPECT_EQ(fileBytes(path("empty.ghf")), lengthField(0));
    // An empty block is a file of four zero bytes. LoadChartFile answers false and leaves the
    // chart's title as it was.
    EXPECT_TRUE(readGraphFile(path("empty.ghf")).isEmpty());
    PESGraph chart;
    chart.setMainTitle("kept");
    EXPECT_FALSE(LoadChartFile(chart, path("empty.ghf")));
    EXPECT_EQ(chart.MainTitle(), "kept");
}

TEST_F(ChartSetup, BytesAfterTheBlockAreIgnored) {
    PESGraph a;
    a.setPoints(3);
    a.setYData(0, 2, 77.0f);
    StoreChartFile(a, path("a.ghf"));
    QFile f(path("a.ghf"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appended after the block, so the length field has to bound the read for the stored value to
    // come back.
    f.write("trailing junk");
    f.close();
    PESGraph b;
    EXPECT_TRUE(LoadChartFile(b, path("a.ghf")));
    EXPECT_EQ(b.YData(0, 2), 77.0f);
}

struct ShortCase {
    const char* name;
    int keep;  // bytes of the good file kept; negative: that many cut from the end
};

class ShortFile : public ChartSetup, public ::testing::WithParamInterface<ShortCase> {};

// Comparing PegrpStore output before and after shows that no part of the short file reached the
// chart.
TEST_P(ShortFile, FailsWithAStreamErrorAndChangesNothing) {
    PESGraph a;
    a.setMainTitle("stored");
    StoreChartFile(a, path("a.ghf"));
    QByteArray bytes = fileBytes(path("a.ghf"));
    // A negative keep counts from the end: -1 on a 30-byte file keeps 29.
    bytes.truncate(GetParam().keep >= 0 ? GetParam().keep : bytes.size() + GetParam().keep);
    writeBytes(path("short.ghf"), bytes);
    PESGraph b;
    b.setMainTitle("mine");
    const QByteArray before = PegrpStore(b);
    EXPECT_THROW(LoadChartFile(b, path("short.ghf")), ChartFileError);
    EXPECT_EQ(PegrpStore(b), before);
}

// Cut inside the length field, right after it, and one byte short of the block.
INSTANTIATE_TEST_SUITE_P(Cases, ShortFile,
                         ::testing::Values(ShortCase{"empty_file", 0}, ShortCase{"part_of_length", 3},
                                           ShortCase{"length_only", 4}, ShortCase{"one_byte_short", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartSetup, HugeLengthFieldFailsWithoutAllocating) {
    // The field claims 0xFFFFFFF0 bytes while only 16 follow, and readGraphFile must report that
    // instead of reading on.
    writeBytes(path("huge.ghf"), lengthField(0xFFFFFFF0u) + QByteArray(16, 'x'));
    EXPECT_THROW(readGraphFile(path("huge.ghf")), ChartFileError);
}

TEST_F(ChartSetup, MissingFileAndUnwritableFileThrow) {
    PESGraph chart;
    try {
        LoadChartFile(chart, path("none.ghf"));
        FAIL() << "no error";
    } catch (const ChartFileError& e) {
        EXPECT_TRUE(QString(e.what()).startsWith("Cannot open file")) << e.what();
    }
    // The folder does not exist, so the write cannot open its file.
    EXPECT_THROW(StoreChartFile(chart, path("no/such/folder/a.ghf")), ChartFileError);
}

// A full disk keeps the chart file or template the user had, and the error says which file and why.
TEST_F(ChartSetup, AFullDiskKeepsTheOldFileAndSaysSo) {
    PESGraph chart;
    // Runs the same checks for StoreChartFile and StoreChartTemplate through a function pointer.
    const struct {
        const char* name;
        void (*store)(const PESGraph&, const QString&);
        QString fileName;
    } cases[] = {
        {"chart file", &StoreChartFile, path("chart.ghf")},
        {"template", &StoreChartTemplate, templatePath(dir.path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.fileName).path()));
        c.store(chart, c.fileName);
        const QByteArray old = fileBytes(c.fileName);
        // The first store must exceed 100 bytes so the second, under the 100-byte limit below,
        // fails partway.
        ASSERT_GT(old.size(), 100);
        QString error;
        {
            // Kept in its own scope so it is gone before the file is read back for comparison.
            FileSizeLimit limit(100);
            try {
                c.store(chart, c.fileName);
            } catch (const ChartFileError& e) {
                error = e.what();
            }
        }
        // The message quotes the file name and ends that sentence with a period, before the reason
        // follows.
        EXPECT_TRUE(error.startsWith("Cannot write file \"" + c.fileName + "\".")) << error.toStdString();
        EXPECT_EQ(fileBytes(c.fileName), old);
    }
}

// ---- set-up and template ------------------------------------------------------------------------------

void expectImposed(const PESGraph& c, int subsets, int points) {
    // The settings every set-up imposes whatever the template says: counts, null value 9999, a Y
    // scale of 30 to 130 from kLevelMin and kLevelMax, an X scale of kStart to kEnd, and each
    // point at X 0 and Y 9999.
    EXPECT_EQ(c.Subsets(), subsets);
    EXPECT_EQ(c.Points(), points);
    EXPECT_EQ(c.NullDataValueY(), 9999.0);
    EXPECT_EQ(c.ManualScaleControlY(), sgManualMinAndMax);
    EXPECT_EQ(c.ManualMinY(), 30.0);
    EXPECT_EQ(c.ManualMaxY(), 130.0);
    EXPECT_EQ(c.ManualScaleControlX(), sgManualMinAndMax);
    EXPECT_EQ(c.ManualMinX(), kStart);
    EXPECT_EQ(c.ManualMaxX(), kEnd);
    EXPECT_TRUE(c.DateTimeShowSeconds());
    EXPECT_TRUE(c.DateTimeMilliSeconds());
    EXPECT_EQ(c.AllowDataLabels(), sgNoDataLabels);
    EXPECT_TRUE(c.AllowGraphAnnotHotSpots());
    EXPECT_FALSE(c.AllowPopup());
    EXPECT_TRUE(c.NoHelp());
    for (int s = 0; s < subsets; ++s)
        for (int p = 0; p < points; ++p) {
            EXPECT_EQ(c.XDataII(s, p), 0.0);
            EXPECT_EQ(c.YData(s, p), 9999.0f);
        }
}

TEST_F(ChartSetup, WithoutTemplateTheBuiltInLook) {
    // With no template in the folder the chart gets the built-in look, including the "dB" label
    // and a one-space subtitle.
    PESGraph chart;
    InitChart(chart, 1, 500, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    expectImposed(chart, 1, 500);
    EXPECT_EQ(chart.MainTitle(), "");
    EXPECT_EQ(chart.SubTitle(), " ");
    EXPECT_EQ(chart.SubsetLabels(0), "dB");
    EXPECT_EQ(chart.GridStyle(), sgDot);
    EXPECT_EQ(chart.SubsetColors(0), PEargb(255, 0, 0, 0));
    EXPECT_EQ(chart.YAxisColor(), PEargb(255, 255, 0, 0));
    EXPECT_EQ(chart.XAxisLabel(), "Time");
    EXPECT_EQ(chart.DateTimeMode(), sgVBDateTime);
    EXPECT_EQ(chart.AllowZooming(), sgHorzPlusVertZooming);
    EXPECT_TRUE(chart.ScrollingHorzZoom());
    EXPECT_TRUE(chart.ShowVertLineAnnotations());
    EXPECT_TRUE(chart.ShowGraphAnnotations());
    EXPECT_TRUE(chart.AllowVertLineAnnotHotSpots());
}

TEST_F(ChartSetup, WithTemplateItsLookButTheRequestedLayoutScalesAndTimeAxis) {
    // The template also sets points, data, a Y scale, seconds display and hot spots, and
    // expectImposed shows InitChart overrides each of those.
    PESGraph look;
    look.setSubsets(3);
    look.setPoints(7);
    look.setYData(0, 1, 42.0f);
    look.setMainTitle("Site survey");
    look.setSubTitle("north");
    look.setGridStyle(sgDash);
    look.setSubsetColors(0, PEargb(255, 0, 0, 255));
    look.setYAxisColor(PEargb(255, 0, 128, 0));
    look.setDateTimeMode(sgNoDateTimeMode);
    look.setAllowZooming(sgHorzZooming);
    look.setDateTimeShowSeconds(false);
    look.setManualMinY(0);
    look.setManualMaxY(10);
    look.setAllowGraphAnnotHotSpots(false);
    look.setGraphAnnotationType(6, kAnnotCross);
    look.setGraphAnnotationX(6, kStart);
    look.setVertLineAnnotationColor(0, PEargb(255, 0, 255, 0));
    makeTemplate(look);

    PESGraph chart;
    InitChart(chart, 2, 40, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    expectImposed(chart, 2, 40);
    EXPECT_EQ(chart.MainTitle(), "Site survey");
    EXPECT_EQ(chart.SubTitle(), "north");
    EXPECT_EQ(chart.GridStyle(), sgDash);
    EXPECT_EQ(chart.SubsetColors(0), PEargb(255, 0, 0, 255));
    EXPECT_EQ(chart.YAxisColor(), PEargb(255, 0, 128, 0));
    EXPECT_EQ(chart.DateTimeMode(), sgNoDateTimeMode);
    EXPECT_EQ(chart.AllowZooming(), sgHorzZooming);
    EXPECT_EQ(chart.SubsetLabels(0), "");  // the template had none; the built-in "dB" is not forced
    // The template's own marks do not come along; its cursor-line style does.
    EXPECT_EQ(chart.GraphAnnotationType(6), kAnnotNoSymbol);
    EXPECT_EQ(chart.GraphAnnotationX(6), 0.0);
    EXPECT_EQ(chart.VertLineAnnotationColor(0), PEargb(255, 0, 255, 0));
}

// A template saved from a long recording would make every new chart read its points only to drop them.
TEST_F(ChartSetup, StoredTemplateHoldsTheLookWithoutPointsOrMarks) {
    PESGraph look;
    // The 100,000 points are not written, so the template stays under 1000 bytes.
    InitChart(look, 2, 100'000, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    look.setMainTitle("Site survey");
    look.setSubsetLabels(1, "Leq");
    look.setGraphAnnotationType(5, kAnnotCross);
    look.setGraphAnnotationText(6, "door slam");
    look.setVertLineAnnotation(0, kStart);
    look.setVertLineAnnotationText(0, "|t12:00:00:000  65.3dB");
    look.setVertLineAnnotationType(0, kLineDash);
    look.setVertLineAnnotationColor(0, PEargb(255, 0, 255, 0));
    ASSERT_TRUE(QDir(dir.path()).mkpath("template"));
    StoreChartTemplate(look, templatePath(dir.path()));
    EXPECT_LT(fileBytes(templatePath(dir.path())).size(), 1000);

    PESGraph stored;
    ASSERT_TRUE(LoadChartFile(stored, templatePath(dir.path())));
    EXPECT_EQ(stored.state().settings, look.state().settings);
    EXPECT_EQ(stored.state().subsetStyles, look.state().subsetStyles);
    EXPECT_EQ(stored.Subsets(), 2);
    EXPECT_EQ(stored.Points(), 0);
    EXPECT_TRUE(stored.state().graphAnnotations.empty());
    // Vertical line positions and texts are cleared, but their type and colour stay as part of the
    // look.
    EXPECT_EQ(stored.VertLineAnnotation(0), 0.0);
    EXPECT_EQ(stored.VertLineAnnotationText(0), "");
    EXPECT_EQ(stored.VertLineAnnotationType(0), kLineDash);
    EXPECT_EQ(stored.VertLineAnnotationColor(0), PEargb(255, 0, 255, 0));

    PESGraph chart;
    InitChart(chart, 1, 40, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    expectImposed(chart, 1, 40);
    EXPECT_EQ(chart.MainTitle(), "Site survey");
}

// No copy is kept between calls, so removing the file takes effect at the next InitChart.
TEST_F(ChartSetup, TemplateIsReadAnewEachTimeAndDeletingItRestoresTheBuiltInLook) {
    PESGraph look;
    look.setMainTitle("T");
    makeTemplate(look);
    PESGraph a;
    InitChart(a, 1, 10, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    EXPECT_EQ(a.MainTitle(), "T");
    ASSERT_TRUE(QFile::remove(templatePath(dir.path())));
    PESGraph b;
    InitChart(b, 1, 10, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    EXPECT_EQ(b.MainTitle(), "");
    EXPECT_EQ(b.SubsetLabels(0), "dB");
}

TEST_F(ChartSetup, ShortTemplateStopsTheSetUpBeforeAnythingIsApplied) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("template"));
    // The length says 100 but only 10 bytes follow. InitChart throws before changing anything, as
    // the unchanged PegrpStore output shows.
    writeBytes(templatePath(dir.path()), lengthField(100) + QByteArray(10, 'x'));
    PESGraph chart;
    const QByteArray before = PegrpStore(chart);
    EXPECT_THROW(InitChart(chart, 1, 500, kStart, kEnd, kLevelMin, kLevelMax, dir.path()), ChartFileError);
    EXPECT_EQ(PegrpStore(chart), before);
}

// The file's framing is valid but the block is not a chart, so InitChart quietly falls back to the
// built-in look.
TEST_F(ChartSetup, TemplateTheChartRefusesCountsAsNone) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("template"));
    writeGraphFile(templatePath(dir.path()), QByteArray("not a chart"));
    PESGraph chart;
    InitChart(chart, 1, 5, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    EXPECT_EQ(chart.SubsetLabels(0), "dB");
    EXPECT_EQ(chart.DateTimeMode(), sgVBDateTime);
}

// An X minimum of 0 leaves the chart's existing X scale in place, both in InitChart and in
// ResetChart.
TEST_F(ChartSetup, ZeroXMinKeepsTheXScale) {
    PESGraph chart;
    chart.setManualScaleControlX(sgManualMinAndMax);
    chart.setManualMinX(1.0);
    chart.setManualMaxX(2.0);
    InitChart(chart, 1, 5, 0.0, 99.0, kLevelMin, kLevelMax, dir.path());
    EXPECT_EQ(chart.ManualMinX(), 1.0);
    EXPECT_EQ(chart.ManualMaxX(), 2.0);
    ResetChart(chart, 1, 5, 0.0, 99.0, kLevelMin, kLevelMax);
    EXPECT_EQ(chart.ManualMaxX(), 2.0);
}

// ResetChart keeps the title and the seconds setting the user changed, yet turns annotation hot
// spots back on. So it imposes less than InitChart does.
TEST_F(ChartSetup, ResetRearmsDataAndScalesButKeepsTheLook) {
    PESGraph chart;
    InitChart(chart, 1, 5, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    chart.setMainTitle("mine");
    chart.setDateTimeShowSeconds(false);
    chart.setYData(0, 3, 60.0f);
    chart.setAllowGraphAnnotHotSpots(false);
    ResetChart(chart, 1, 8, kStart + 1, kEnd + 1, kLevelMin, kLevelMax);
    EXPECT_EQ(chart.Points(), 8);
    EXPECT_EQ(chart.YData(0, 3), 9999.0f);
    EXPECT_EQ(chart.ManualMinX(), kStart + 1);
    EXPECT_EQ(chart.MainTitle(), "mine");
    EXPECT_FALSE(chart.DateTimeShowSeconds());
    EXPECT_TRUE(chart.AllowGraphAnnotHotSpots());
}

TEST_F(ChartSetup, StoredChartLoadsBackWholeThroughTheFile) {
    PESGraph a;
    InitChart(a, 2, 3, kStart, kEnd, kLevelMin, kLevelMax, dir.path());
    // A set point and a graph annotation make sure data and marks survive the round trip, not only
    // the look.
    a.setXDataII(1, 2, kStart + 0.001);
    a.setYData(1, 2, 65.3f);
    a.setGraphAnnotationText(5, "door slam");
    StoreChartFile(a, path("a.ghf"));
    PESGraph b;
    ASSERT_TRUE(LoadChartFile(b, path("a.ghf")));
    EXPECT_EQ(PegrpStore(b), PegrpStore(a));
}

TEST(ChartSetupPaths, TemplateSitsInTheProgramsDataFolder) {
    // templatePath appends "template/graph.ghf" to the folder it is given. Without an argument it
    // uses win::programDataFolder(), which the second expectation takes to end with a separator.
    EXPECT_EQ(templatePath("/home/u/.local/share/QM764"), "/home/u/.local/share/QM764/template/graph.ghf");
    EXPECT_EQ(templatePath(), qm764::win::programDataFolder() + "template/graph.ghf");
}

}  // namespace

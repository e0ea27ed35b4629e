/*
 * Tests the data layer of PESGraph: a layout of subsets by points that holds double x and float y
 * values, indexed look arrays that grow as they are written, and length limits on texts. Values
 * are read and written directly and through the Pegrp entry points, which address a property by
 * id. fill gives every point a value that tells where it came from, so a test can see which points
 * survived a resize.
 */
#include <gtest/gtest.h>
#include <array>

#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

namespace {

// For example, subset 1 point 2 holds x 102 and y 12.
void fill(PESGraph& c, int subsets, int points) {
    c.setSubsets(subsets);
    c.setPoints(points);
    for (int s = 0; s < subsets; ++s)
        for (int p = 0; p < points; ++p) {
            c.setXDataII(s, p, 100.0 * s + p);
            c.setYData(s, p, float(10 * s + p));
        }
}

TEST(PESGraphData, ResizingKeepsEveryPointThatStillExists) {
    PESGraph c;
    fill(c, 2, 5);
    // Points shrink first and subsets grow second. Every point that is still inside the layout
    // keeps its value.
    c.setPoints(3);
    c.setSubsets(3);
    ASSERT_EQ(c.Points(), 3);
    EXPECT_EQ(c.XDataII(1, 2), 102.0);
    EXPECT_EQ(c.YData(1, 2), 12.0f);
    EXPECT_EQ(c.YData(2, 0), 0.0f);  // new subset starts at zero
    // Points added by growing read 0.
    c.setPoints(6);
    EXPECT_EQ(c.XDataII(0, 2), 2.0);
    EXPECT_EQ(c.XDataII(0, 5), 0.0);
}

struct ClearCase {
    const char* name;
    int s, p;
    std::array<float, 6> expected;  // subset 0 points 0..2, then subset 1 points 0..2
};

class PESGraphClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(PESGraphClear, MinusOneFillsInBulk) {
    PESGraph c;
    fill(c, 2, 3);
    // An index of -1 writes in bulk. Subset -1 fills the whole array even with point 1 given,
    // point -1 fills one subset, and a write outside the layout is dropped.
    c.setYDataII(GetParam().s, GetParam().p, 9999.0);
    // i / 3 is the subset and i % 3 the point, which matches the order of expected.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.YData(i / 3, i % 3), GetParam().expected[std::size_t(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PESGraphClear,
    ::testing::Values(ClearCase{"whole_array", -1, 1, {9999, 9999, 9999, 9999, 9999, 9999}},
                      ClearCase{"one_subset", 1, -1, {0, 1, 2, 9999, 9999, 9999}},
                      ClearCase{"one_point", 0, 1, {0, 9999, 2, 10, 11, 12}},
                      ClearCase{"outside_dropped", 2, 0, {0, 1, 2, 10, 11, 12}},
                      ClearCase{"point_outside_dropped", 0, 3, {0, 1, 2, 10, 11, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads outside the layout give zero, an empty string or kAnnotNoSymbol. No read fails.
TEST(PESGraphData, ReadsOutsideTheLayoutGiveZero) {
    PESGraph c;
    fill(c, 1, 2);
    EXPECT_EQ(c.XDataII(0, 2), 0.0);
    EXPECT_EQ(c.YData(-1, 0), 0.0f);
    EXPECT_EQ(c.SubsetLabels(5), QString());
    EXPECT_EQ(c.GraphAnnotationType(-3), kAnnotNoSymbol);
}

// Bulk data runs subset by subset: (0,0), (0,1), (1,0), (1,1). Five x values fill four slots and
// the fifth is dropped. Three y values leave (1,1) at 0. An unknown id returns false.
TEST(PESGraphData, BulkWritesFillInArrayOrderAndStopAtTheLayout) {
    PESGraph c;
    c.setSubsets(2);
    c.setPoints(2);
    const double xs[] = {1, 2, 3, 4, 5};
    const float ys[] = {10, 20, 30};
    EXPECT_TRUE(PegrpSetData(c, kPropXDataII, xs, 5));
    EXPECT_TRUE(PegrpSetData(c, kPropYData, ys, 3));
    EXPECT_FALSE(PegrpSetData(c, 1234, xs, 5));
    EXPECT_EQ(c.XDataII(1, 1), 4.0);
    EXPECT_EQ(c.YData(1, 0), 30.0f);
    EXPECT_EQ(c.YData(1, 1), 0.0f);
    // GetData reads back in the same order, so index 3 is (1,1), which holds 4.
    double backX[4] = {};
    float backY[4] = {};
    ASSERT_TRUE(PegrpGetData(c, kPropXDataII, backX));
    ASSERT_TRUE(PegrpGetData(c, kPropYData, backY));
    EXPECT_EQ(backX[3], 4.0);
    EXPECT_EQ(backY[2], 30.0f);
}

TEST(PESGraphData, IndexedLookGrowsOnWriteAndRefusesIndexesBeyondTheLimits) {
    PESGraph c;
    // Writing an index grows its array up to that index. Label 1 makes two subset styles and
    // annotation 7 makes eight. An index at a kMax limit is refused, so it leaves the sizes as
    // they were.
    c.setSubsetLabels(1, "Leq");
    c.setGraphAnnotationText(7, "x");
    c.setGraphAnnotationX(kMaxGraphAnnotations, 1.0);
    c.setVertLineAnnotation(kMaxVertLines, 1.0);
    c.setSubsetLabels(kMaxSubsets, "beyond");
    EXPECT_EQ(c.SubsetLabels(1), "Leq");
    EXPECT_EQ(c.state().graphAnnotations.size(), 8u);
    EXPECT_TRUE(c.state().vertLines.empty());
    EXPECT_EQ(c.state().subsetStyles.size(), 2u);
    c.setGraphAnnotationX(kMaxGraphAnnotations - 1, 1.0);
    EXPECT_EQ(c.GraphAnnotationX(kMaxGraphAnnotations - 1), 1.0);
}

// A chart holds no text longer than a state block carries, so whatever it stores loads back.
TEST(PESGraphData, TextsAreHeldToWhatABlockCarries) {
    PESGraph c;
    // 100000 characters exceeds both limits. Titles and axis labels are cut to kMaxTextLength,
    // subset labels and annotation texts to kMaxLabelLength.
    const QString longText(100000, QChar('x'));
    c.setMainTitle(longText);
    ChartSettings s = c.state().settings;
    s.xAxisLabel = longText;
    c.setSettings(s);
    c.setSubsetLabels(0, longText);
    c.setVertLineAnnotationText(0, longText);
    c.setGraphAnnotationText(2, longText);
    EXPECT_EQ(c.MainTitle().size(), kMaxTextLength);
    EXPECT_EQ(c.XAxisLabel().size(), kMaxTextLength);
    EXPECT_EQ(c.SubsetLabels(0).size(), kMaxLabelLength);
    EXPECT_EQ(c.VertLineAnnotationText(0).size(), kMaxLabelLength);
    EXPECT_EQ(c.GraphAnnotationText(2).size(), kMaxLabelLength);
    PESGraph b;
    // The cut texts must store and load into a fresh chart.
    EXPECT_TRUE(PegrpLoad(b, PegrpStore(c)));

    // A cut through a character written as a surrogate pair takes the whole character.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // The clef is two UTF-16 units, so the text is kMaxTextLength + 1 units long. A cut at the
    // limit would split the pair, so the whole clef goes and kMaxTextLength - 1 units remain.
    c.setMainTitle(QString(kMaxTextLength - 1, QChar('x')) + clef);
    EXPECT_EQ(c.MainTitle(), QString(kMaxTextLength - 1, QChar('x')));
}

TEST(PESGraphData, ArgbPacksAlphaBlueGreenRed) {
    EXPECT_EQ(PEargb(255, 0, 0, 0), 0xFF000000u);
    // The arguments run alpha, red, green, blue. Red lands in the low byte, so (255, 255, 0, 0)
    // packs as 0xFF0000FF.
    EXPECT_EQ(PEargb(255, 255, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PEargb(255, 255, 255, 0), 0xFF00FFFFu);
}

TEST(PESGraphData, DialogResultAndUnknownIdsThroughEntryPoints) {
    PESGraph c;
    EXPECT_EQ(PegrpGetInt(c, kPropDialogResult), 0);
    int buf[4] = {-1, -1, -1, -1};
    // An unknown id returns false and leaves the buffer untouched.
    EXPECT_FALSE(PegrpGetData(c, 42, buf));
    EXPECT_EQ(buf[0], -1);
}

}  // namespace

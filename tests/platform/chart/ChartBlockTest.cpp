/*
 * Checks PegrpStore and PegrpLoad, which turn a PESGraph into a byte block and back. The block has
 * a fixed header, then tagged sections, each with a little-endian length. A load must either take
 * the whole block or refuse it and leave the chart unchanged. Each refusal test checks this by
 * storing the target chart before and after and comparing the bytes. Caps tests build blocks from
 * an edited ChartState through encodeChartState to probe the size limits.
 */
#include <gtest/gtest.h>
#include <QtEndian>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

namespace {

// A chart with something in every section.
void dress(PESGraph& c) {
    // Fills two subsets of four points. Each x is a day number plus p seconds, and y is 40.5 + 10s
    // + p, so subset 1 point 3 is 53.5; point 2 of each subset is 9999.
    c.setSubsets(2);
    c.setPoints(4);
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) {
            c.setXDataII(s, p, 45000.0 + p / 86400.0);
            c.setYData(s, p, p == 2 ? 9999.0f : 40.5f + float(s * 10 + p));
        }
    // The title has a non-ASCII letter, so the round trip also covers text that is not plain
    // ASCII.
    c.setMainTitle(QStringLiteral("Büro"));
    c.setSubTitle(" ");
    c.setXAxisLabel("Time");
    c.setYAxisColor(PEargb(255, 255, 0, 0));
    c.setGridStyle(sgDot);
    c.setViewingStyle(sgMonochrome);
    c.setDateTimeMode(sgVBDateTime);
    c.setManualScaleControlY(sgManualMinAndMax);
    c.setManualMinY(30);
    c.setManualMaxY(130);
    c.setAllowZooming(sgHorzPlusVertZooming);
    c.setAllowPage2(false);
    c.setSubsetLabels(0, "SPL");
    c.setSubsetLabels(1, "Leq");
    c.setSubsetColors(1, PEargb(255, 255, 0, 0));
    c.setSubsetLineTypes(1, kLineDash);
    // Annotations sit at indexes 1, 5 and 2 rather than 0, so gaps in the index range must
    // round-trip too.
    c.setVertLineAnnotation(1, 45000.5);
    c.setVertLineAnnotationText(1, "|t14:03:27:500  65.3dB");
    c.setGraphAnnotationType(5, kAnnotCross);
    c.setGraphAnnotationX(5, 45000.25);
    c.setGraphAnnotationY(5, 72.5);
    c.setGraphAnnotationText(2, "10:15:30\r65.3 dB");
    c.setGraphAnnotationColor(2, PEargb(255, 255, 255, 0));
}

// Storing the loaded chart must reproduce the block byte for byte. The spot checks that follow
// compare doubles and floats exactly, so values must be kept without rounding.
TEST(ChartBlock, RoundTripKeepsSettingsDataAndAnnotations) {
    PESGraph a;
    dress(a);
    const QByteArray block = PegrpStore(a);
    PESGraph b;
    ASSERT_TRUE(PegrpLoad(b, block));
    EXPECT_EQ(PegrpStore(b), block);
    EXPECT_EQ(b.MainTitle(), QStringLiteral("Büro"));
    EXPECT_EQ(b.ViewingStyle(), sgMonochrome);
    EXPECT_FALSE(b.AllowPage2());
    EXPECT_EQ(b.Subsets(), 2);
    EXPECT_EQ(b.XDataII(1, 3), 45000.0 + 3 / 86400.0);
    EXPECT_EQ(b.YData(0, 2), 9999.0f);
    EXPECT_EQ(b.SubsetLineTypes(1), kLineDash);
    EXPECT_EQ(b.VertLineAnnotationText(1), "|t14:03:27:500  65.3dB");
    EXPECT_EQ(b.GraphAnnotationType(5), kAnnotCross);
    EXPECT_EQ(b.GraphAnnotationY(5), 72.5);
    EXPECT_EQ(b.GraphAnnotationColor(2), PEargb(255, 255, 255, 0));
}

TEST(ChartBlock, EveryTruncationIsRefusedAndLeavesTheChartAlone) {
    PESGraph a;
    dress(a);
    const QByteArray block = PegrpStore(a);
    PESGraph b;
    b.setMainTitle("kept");
    const QByteArray before = PegrpStore(b);
    // Tries every prefix, from empty up to one byte short; each must be refused, and b must still
    // store as it did before.
    for (qsizetype n = 0; n < block.size(); ++n)
        ASSERT_FALSE(PegrpLoad(b, QByteArrayView(block).first(n))) << n;
    EXPECT_EQ(PegrpStore(b), before);
}

struct Mutation {
    const char* name;
    std::function<void(QByteArray&)> apply;
};

// Offsets: magic 0, version 4, reserved 6, first section tag 8, its length 12, settings from 16.
qsizetype sectionAt(const QByteArray& b, const char* tag) {
    return b.indexOf(QByteArray(tag, 4));
}

// Overwrites four bytes in place, little-endian, and needs at + 4 within the block.
void putU32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

class ChartBlockReject : public ::testing::TestWithParam<Mutation> {};

TEST_P(ChartBlockReject, IsRefusedWithoutChange) {
    PESGraph a;
    dress(a);
    QByteArray block = PegrpStore(a);
    GetParam().apply(block);
    PESGraph b;
    // Giving b some points and data means a load that applied only part of a block would change
    // its stored bytes.
    b.setPoints(3);
    b.setYData(0, 1, 55.0f);
    const QByteArray before = PegrpStore(b);
    EXPECT_FALSE(PegrpLoad(b, block));
    EXPECT_EQ(PegrpStore(b), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartBlockReject,
    ::testing::Values(Mutation{"bad_magic", [](QByteArray& b) { b[0] = 'X'; }},
                      Mutation{"newer_version", [](QByteArray& b) { b[4] = 2; }},
                      Mutation{"reserved_set", [](QByteArray& b) { b[6] = 1; }},
                      Mutation{"trailing_byte", [](QByteArray& b) { b.append('\0'); }},
                      Mutation{"unknown_section", [](QByteArray& b) { b[sectionAt(b, "SUBS")] = 'Z'; }},
                      Mutation{"sections_swapped",
                               [](QByteArray& b) {
                                   const qsizetype at = sectionAt(b, "VLIN");
                                   b.replace(at, 4, "GANN");
                               }},
                      Mutation{"settings_too_long", [](QByteArray& b) { putU32(b, 12, quint32(b.size())); }},
                      Mutation{"bool_not_0_or_1", [](QByteArray& b) { b[16] = 7; }},
                      Mutation{"enum_out_of_range",
                               [](QByteArray& b) {
                                   // manualScaleControlX follows three bools and a double
                                   putU32(b, 16 + 3 + 8, 99);
                               }},
                      Mutation{"data_count_too_big",
                               [](QByteArray& b) { putU32(b, sectionAt(b, "DATA") + 12, 1000000); }},
                      Mutation{"data_count_overflow",
                               [](QByteArray& b) {
                                   // Subsets and points both become 65536. Their product is 2^32,
                                   // one more than a quint32 holds, and the block must still be
                                   // refused.
                                   const qsizetype at = sectionAt(b, "DATA") + 8;
                                   putU32(b, at, 0x10000);
                                   putU32(b, at + 4, 0x10000);
                               }},
                      Mutation{"points_without_subsets",
                               [](QByteArray& b) {
                                   // Swaps the DATA payload for eight bytes, zero subsets and
                                   // 50,000,000 points. The length is set to 8, so the framing
                                   // stays whole and only the counts are at odds.
                                   const qsizetype at = sectionAt(b, "DATA");
                                   QByteArray payload(8, '\0');
                                   qToLittleEndian(quint32(50000000), payload.data() + 4);
                                   // The old payload length is read first, since replace needs it
                                   // to cut out the whole old payload.
                                   const quint32 old = qFromLittleEndian<quint32>(b.constData() + at + 4);
                                   b.replace(at + 8, qsizetype(old), payload);
                                   putU32(b, at + 4, 8);
                               }},
                      Mutation{"annotation_count_too_big",
                               [](QByteArray& b) { putU32(b, sectionAt(b, "GANN") + 8, 0xFFFFFFFF); }},
                      Mutation{"string_longer_than_section",
                               [](QByteArray& b) {
                                   // label of subset 0 sits right after the subset count
                                   putU32(b, sectionAt(b, "SUBS") + 12, 0x7FFFFFFF);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Blocks that are well formed but ask for more than a chart can show: taken up to the limits, refused
// beyond them, and a refused block leaves the chart as it was.
struct CapCase {
    const char* name;
    std::function<void(ChartState&)> grow;
    bool taken;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives n subsets one point each, every one labelled, so the block grows with n.
void labelledSubsets(ChartState& st, int n) {
    st.data.subsets = n;
    st.data.points = 1;
    st.data.x.assign(std::size_t(n), 45000.0);
    st.data.y.assign(std::size_t(n), 50.0f);
    st.subsetStyles.assign(std::size_t(n), SubsetStyle{QStringLiteral("Leq"), 0, kLineThinSolid});
}

class ChartBlockCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(ChartBlockCaps, TakesUpToTheLimitsAndRefusesBeyond) {
    PESGraph a;
    dress(a);
    ChartState st = a.state();
    GetParam().grow(st);
    // Encodes the edited state directly; when the block is taken, storing b must reproduce it
    // exactly.
    const QByteArray block = encodeChartState(st);
    PESGraph b;
    b.setMainTitle("kept");
    const QByteArray before = PegrpStore(b);
    EXPECT_EQ(PegrpLoad(b, block), GetParam().taken);
    if (GetParam().taken)
        EXPECT_EQ(PegrpStore(b), block);
    else
        EXPECT_EQ(PegrpStore(b), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartBlockCaps,
    ::testing::Values(
        CapCase{"subsets_at_the_limit", [](ChartState& st) { labelledSubsets(st, kMaxSubsets); }, true},
        CapCase{"three_thousand_labelled_subsets", [](ChartState& st) { labelledSubsets(st, 3000); }, false},
        CapCase{"labels_beyond_the_subsets",
                [](ChartState& st) { st.subsetStyles.resize(std::size_t(kMaxSubsets) + 1); }, false},
        CapCase{"title_at_the_limit",
                [](ChartState& st) { st.settings.mainTitle = QString(kMaxTextLength, QChar(0x20AC)); }, true},
        CapCase{"four_megabyte_title",
                [](ChartState& st) { st.settings.mainTitle = QString(4'000'000, QChar('x')); }, false},
        CapCase{"axis_label_one_beyond",
                [](ChartState& st) { st.settings.yAxisLabel = QString(kMaxTextLength + 1, QChar('x')); },
                false},
        CapCase{"annotation_text_at_the_limit",
                [](ChartState& st) { st.graphAnnotations[2].text = QString(kMaxLabelLength, QChar('x')); },
                true},
        CapCase{"cursor_text_one_beyond",
                [](ChartState& st) { st.vertLines[1].text = QString(kMaxLabelLength + 1, QChar('x')); },
                false},
        CapCase{"annotations_at_the_limit",
                [](ChartState& st) { st.graphAnnotations.resize(kMaxGraphAnnotations); }, true},
        CapCase{"hundred_thousand_annotations", [](ChartState& st) { st.graphAnnotations.resize(100'000); },
                false},
        CapCase{"vertical_lines_at_the_limit", [](ChartState& st) { st.vertLines.resize(kMaxVertLines); },
                true},
        CapCase{"hundred_thousand_vertical_lines", [](ChartState& st) { st.vertLines.resize(100'000); },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartBlock, EmptyChartRoundTrips) {
    PESGraph a, b;
    // Zero points is a valid block and loads back as zero points.
    a.setPoints(0);
    ASSERT_TRUE(PegrpLoad(b, PegrpStore(a)));
    EXPECT_EQ(b.Points(), 0);
}

}  // namespace

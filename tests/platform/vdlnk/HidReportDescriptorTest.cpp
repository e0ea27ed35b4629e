/*
 * Table-driven tests that feed byte descriptors to parseHidReportDescriptor and compare the result
 * with the expected numbering flag and the input and output reports as {number, bytes} pairs. They
 * then feed declared reports to chooseHidLayout and check the layout it picks together with its
 * warning text. Each case carries a name that PrintTo and the instantiations' name generators use,
 * so a failing case is reported by name. A parse case that expects std::nullopt means the
 * descriptor must be refused outright, not parsed into an empty result.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "HidDescriptors.h"
#include "platform/vdlnk/HidReportDescriptor.h"

namespace qm764::vdlnk {
namespace {

using fake::Bytes;
using fake::descriptorOf;

struct ParseCase {
    const char* name;
    Bytes descriptor;
    std::optional<HidReportDescriptor> expected;  // nothing: refused
    // Printing only the name keeps gtest from dumping the whole descriptor when a case fails.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseHidReportDescriptor : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHidReportDescriptor, FindsNumbersAndLengths) {
    const ParseCase& c = GetParam();
    // Comparing the optionals checks refusal, the numbering flag and every report's number and
    // length in one assertion; a refused descriptor matches only std::nullopt.
    EXPECT_EQ(parseHidReportDescriptor(c.descriptor), c.expected);
}

// Accepted but declaring nothing, which differs from refusal: Empty, PushToTheLimit and
// ItemWithoutDataIsZero all expect this and not std::nullopt.
const HidReportDescriptor NoReports{};

// Expected results read as {numbered, inputs, outputs}, each report as {number, length in bytes}.
// ReportNamedAgain lists report 1 first with 12 bytes because it was declared first.
// FeatureLeftOut still counts as numbered while listing no report. PushToTheLimit and PushTooDeep
// differ by one more repeat of the same item, which pins the deepest nesting allowed. Cut-off
// items, zero or over-255 report numbers and a size times count that overflows are refused, not
// read as something shorter. The lambda turns each name into the test name, so names must stay
// unique.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ParseHidReportDescriptor,
    testing::Values(ParseCase{"Empty", {}, NoReports},
                    ParseCase{"Unnumbered32", descriptorOf({{0, true, 32}, {0, false, 32}}),
                              HidReportDescriptor{false, {{0, 32}}, {{0, 32}}}},
                    ParseCase{"Numbered64", descriptorOf({{2, true, 64}, {3, false, 64}}),
                              HidReportDescriptor{true, {{2, 64}}, {{3, 64}}}},
                    // 12 one-bit fields take two bytes.
                    ParseCase{"BitsRoundUp",
                              {0x75, 0x01, 0x95, 0x0C, 0x81, 0x02},
                              HidReportDescriptor{false, {{0, 2}}, {}}},
                    // Data and constant padding fields of one report add up.
                    ParseCase{"FieldsAddUp",
                              {0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x95, 0x1C, 0x81, 0x03},
                              HidReportDescriptor{false, {{0, 32}}, {}}},
                    // A report named again later grows where it was first declared.
                    ParseCase{"ReportNamedAgain",
                              {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x85, 0x02, 0x95, 0x04, 0x81,
                               0x02, 0x85, 0x01, 0x81, 0x02},
                              HidReportDescriptor{true, {{1, 12}, {2, 4}}, {}}},
                    // Pop brings back the report number, size and count pushed.
                    ParseCase{"PushPop",
                              {0x85, 0x01, 0x75, 0x08, 0x95, 0x20, 0xA4, 0x85, 0x02, 0x75, 0x01, 0x95, 0x01,
                               0x81, 0x02, 0xB4, 0x91, 0x02},
                              HidReportDescriptor{true, {{2, 1}}, {{1, 32}}}},
                    ParseCase{"PushToTheLimit", {0xA4, 0xA4, 0xA4, 0xA4, 0xB4, 0xB4, 0xB4, 0xB4}, NoReports},
                    // The Report ID inside the long item's data is no item of its own.
                    ParseCase{"LongItemSkipped",
                              {0xFE, 0x02, 0x10, 0x85, 0x09, 0x75, 0x08, 0x95, 0x20, 0x81, 0x02},
                              HidReportDescriptor{false, {{0, 32}}, {}}},
                    ParseCase{"EmptyLongItem",
                              {0xFE, 0x00, 0x10, 0x75, 0x08, 0x95, 0x20, 0x91, 0x02},
                              HidReportDescriptor{false, {}, {{0, 32}}}},
                    ParseCase{"FourByteValueLittleEndian",
                              {0x75, 0x08, 0x97, 0x00, 0x01, 0x00, 0x00, 0x81, 0x02},
                              HidReportDescriptor{false, {{0, 256}}, {}}},
                    // A Report Count item without data sets the count to 0: the Input then adds nothing.
                    ParseCase{"ItemWithoutDataIsZero", {0x75, 0x08, 0x95, 0x20, 0x94, 0x81, 0x02}, NoReports},
                    ParseCase{"FeatureLeftOut",
                              {0x85, 0x04, 0x75, 0x08, 0x95, 0x20, 0xB1, 0x02},
                              HidReportDescriptor{true, {}, {}}},
                    ParseCase{"LongestReport",
                              {0x75, 0x08, 0x96, 0xFF, 0x3F, 0x81, 0x02},
                              HidReportDescriptor{false, {{0, 16383}}, {}}},
                    ParseCase{"ReportTooLong", {0x75, 0x08, 0x96, 0x00, 0x40, 0x81, 0x02}, std::nullopt},
                    ParseCase{"ReportTooLongInParts",
                              {0x75, 0x08, 0x96, 0xFF, 0x3F, 0x81, 0x02, 0x95, 0x01, 0x81, 0x02},
                              std::nullopt},
                    ParseCase{"SizeTimesCountOverflows",
                              {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02},
                              std::nullopt},
                    ParseCase{"ShortItemCutOff", {0x75, 0x08, 0x95}, std::nullopt},
                    ParseCase{"FourByteItemCutOff", {0x75, 0x08, 0x97, 0x20, 0x00, 0x00}, std::nullopt},
                    ParseCase{"LongItemHeaderCutOff", {0xFE, 0x05}, std::nullopt},
                    ParseCase{"LongItemDataCutOff", {0xFE, 0x05, 0x10, 0x01, 0x02, 0x03, 0x04}, std::nullopt},
                    ParseCase{"ReportIdZero", {0x85, 0x00}, std::nullopt},
                    ParseCase{"ReportIdAbove255", {0x86, 0x00, 0x01}, std::nullopt},
                    ParseCase{"PopWithoutPush", {0xB4}, std::nullopt},
                    ParseCase{"PushTooDeep", {0xA4, 0xA4, 0xA4, 0xA4, 0xA4}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// One declared set of reports, the layout chooseHidLayout should settle on, and the warning it
// should give.
struct ChooseCase {
    const char* name;
    HidReportDescriptor declared;
    // std::nullopt when no usable layout exists; a layout may still come with a warning.
    std::optional<HidReportLayout> layout;
    const char* problem;  // "" when it fits as it is
    friend void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }
};

class ChooseHidLayout : public testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseHidLayout, TakesTheFirstInputAndOutputReport) {
    const ChooseCase& c = GetParam();
    const HidLayoutChoice choice = chooseHidLayout(c.declared);
    EXPECT_EQ(choice.layout, c.layout);
    EXPECT_EQ(choice.problem, c.problem);
}

// The layout reads {numbered, input number, output number, input length, output length}:
// Unnumbered gives {false, 0, 0, 8, 64}. The first listed input and output win even when a lower
// number follows, as SeveralInputs picks 3 over 1. Report 0 next to numbered reports is mixed
// numbering and gives no layout. Extra reports keep the layout but add a warning naming their
// count and the report used; with both directions the two warnings are joined by "; ".
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChooseHidLayout,
    testing::Values(
        ChooseCase{"Unnumbered", {false, {{0, 8}}, {{0, 64}}}, HidReportLayout{false, 0, 0, 8, 64}, ""},
        ChooseCase{"Numbered", {true, {{4, 32}}, {{9, 32}}}, HidReportLayout{true, 4, 9, 32, 32}, ""},
        ChooseCase{"NoInput", {false, {}, {{0, 32}}}, std::nullopt, "declares no input report"},
        ChooseCase{"NoOutput", {true, {{1, 32}}, {}}, std::nullopt, "declares no output report"},
        ChooseCase{"MixedNumbering",
                   {true, {{0, 32}, {1, 8}}, {{1, 32}}},
                   std::nullopt,
                   "numbers some of its reports and not others"},
        ChooseCase{"SeveralInputs",
                   {true, {{3, 32}, {1, 8}}, {{2, 32}}},
                   HidReportLayout{true, 3, 2, 32, 32},
                   "declares 2 input reports; replies are read from report 3"},
        ChooseCase{"SeveralOfBoth",
                   {true, {{3, 32}, {1, 8}}, {{2, 32}, {5, 1}, {6, 1}}},
                   HidReportLayout{true, 3, 2, 32, 32},
                   "declares 2 input reports; replies are read from report 3; it also declares 3 output "
                   "reports; writes go to report 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::vdlnk

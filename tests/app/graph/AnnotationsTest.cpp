#include "QtPrinters.h"
#include "app/graph/Annotations.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphTextForms.h"

#include <gtest/gtest.h>

#include <map>

namespace qm764::graph {
namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

// 13 December 2026 in chart time, plus a time of day.
double at(int h, int m, int s) {
    return QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13)) + ((h * 60 + m) * 60 + s) / 86400.0;
}

// A chart's slots; those not named are empty.
struct Slots {
    std::map<int, AnnotationSlot> held;
    SlotReader reader() const {
        return [this](int slot) {
            const auto it = held.find(slot);
            return it == held.end() ? AnnotationSlot{} : it->second;
        };
    }
};

// Every slot of a chart from `first` on holding the same mark.
std::map<int, AnnotationSlot> everySlotFrom(int first, const AnnotationSlot& mark) {
    std::map<int, AnnotationSlot> held;
    for (int slot = first; slot < 1024; ++slot) held[slot] = mark;
    return held;
}

TEST(Annotations, EachToolPlacesItsMarkOffTheMouseByItsOwnPixels) {
    EXPECT_FALSE(toolOffset(tmNormal));
    ASSERT_TRUE(toolOffset(tmText));
    EXPECT_EQ(toolOffset(tmText)->dx, 1);
    EXPECT_EQ(toolOffset(tmText)->dy, 7);
    ASSERT_TRUE(toolOffset(tmCross));
    EXPECT_EQ(toolOffset(tmCross)->dx, 15);
    EXPECT_EQ(toolOffset(tmCross)->dy, 15);
}

TEST(Annotations, NextSlotFollowsTheSharedCountAndOverwritesNoMark) {
    const double t = at(10, 0, 0);
    struct Case {
        const char* name;
        int count;
        std::map<int, AnnotationSlot> held;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {"fresh", 4, {}, 5},
        {"after Clear", 3, {}, 4},
        // Another window's marks do not live in this chart; its own slots below the count do not matter.
        {"count raised elsewhere", 9, {{6, {kCross, "", t, 60}}}, 10},
        // After a Clear lowered the count, this chart's own marks above it stay.
        {"cross kept", 4, {{5, {kCross, "", t, 60}}}, 6},
        {"text kept", 4, {{5, {kTextAlone, "Door", t, 60}}, {6, {kCross, "", t, 61}}}, 7},
        // What Clear moved away, an erased mark and an empty text are free again.
        {"moved away by Clear", 3, {{4, {kCross, "", 0, 0}}, {5, {kTextAlone, "Door", 0, 0}}}, 4},
        {"erased", 4, {{5, {kTextAlone, "", t, 60}}}, 5},
        {"last slot", 1022, {}, 1023},
        {"full of kept marks", 1020, {{1022, {kCross, "", t, 60}}, {1023, {kCross, "", t, 60}}}, 1021},
        // The count is every window's: at the chart's last slot, this chart takes its own lowest free
        // listed slot, an erased one too, and is full only when every one of them holds a mark.
        {"count at the last slot", 1023, {}, 5},
        {"nothing left above the marks", 1021, {{1022, {kCross, "", t, 60}}, {1023, {kCross, "", t, 60}}}, 5},
        {"lower slots taken", 1023, {{5, {kCross, "", t, 60}}, {6, {kTextAlone, "Door", t, 60}}}, 7},
        {"erased below", 1023, {{5, {kCross, "", t, 60}}, {6, {kTextAlone, "", t, 60}}}, 6},
        {"full", 1023, everySlotFrom(5, {kCross, "", t, 60}), std::nullopt},
    };
    for (const Case& c : cases) {
        const Slots chart{c.held};
        EXPECT_EQ(nextAnnotationSlot(c.count, 1024, chart.reader()), c.slot) << c.name;
    }
}

TEST(Annotations, MarkerReadsTimeThenLevelInTheUsersFormats) {
    EXPECT_EQ(markerText(at(10, 15, 30), 65.3f, British), "10:15:30\r65.3 dB");
    EXPECT_EQ(markerText(at(10, 15, 30), 65.3f, German), "10:15:30\r65,3 dB");
    EXPECT_EQ(markerText(at(23, 59, 59), 104.25f, British), "23:59:59\r104.3 dB");
}

TEST(Annotations, ListShowsCrossesAndTextsFromSlotFiveNumberedFromOne) {
    const double t = at(14, 3, 0);
    const Slots chart{{
        {2, {kCross, "marker", t, 60}},  // the data-point marker
        {4, {kCross, "", t, 60}},        // after a Clear: never listed
        {5, {kCross, "", t, 61}},
        {6, {kTextAlone, "", t, 62}},  // empty text: a slot that shows nothing
        {7, {kTextAlone, "Door", t + 1.0 / 86400, 63}},
        {8, {1, "", t, 64}},  // a symbol of another kind, from a chart file, without text
        {9, {3, "Lorry", t, 65}},
        {12, {kCross, "beyond the count", t, 66}},
    }};
    const std::vector<AnnotationRow> rows = annotationRows(11, chart.reader(), British);
    ASSERT_EQ(rows.size(), 3u);
    const std::tuple<int, const char*, QString, const char*> expected[] = {
        {5, "1", dateTimeText(t, British), "X"},
        {7, "2", dateTimeText(t + 1.0 / 86400, British), "Door"},
        {9, "3", dateTimeText(t, British), "Lorry"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [slot, no, time, contents] = expected[i];
        EXPECT_EQ(rows[i].slot, slot);
        EXPECT_EQ(rows[i].no, no);
        EXPECT_EQ(rows[i].time, time);
        EXPECT_EQ(rows[i].contents, contents);
    }
    EXPECT_TRUE(annotationRows(4, chart.reader(), British).empty());
}

TEST(Annotations, ListHasNoLimitOfTwoHundredAndFiftyFiveRows) {
    Slots chart;
    for (int slot = 5; slot <= 1023; ++slot) chart.held[slot] = {kCross, "", at(12, 0, 0), 60};
    const std::vector<AnnotationRow> rows = annotationRows(1023, chart.reader(), British);
    ASSERT_EQ(rows.size(), 1019u);
    EXPECT_EQ(rows[255].slot, 260);
    EXPECT_EQ(rows[255].no, "256");
    EXPECT_EQ(rows.back().slot, 1023);
    EXPECT_EQ(rows.back().no, "1019");
}

}  // namespace
}  // namespace qm764::graph

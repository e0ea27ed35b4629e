/*
 * Checks that tileRects splits an area into the asked number of tiles in rows. Fixed cases pin
 * exact rectangles, and a sweep of odd sizes checks that tiles never overlap and together cover
 * the area.
 */
#include <gtest/gtest.h>

#include <QRegion>

#include "app/Tiling.h"

using qm764::app::tileRects;

namespace {

TEST(TileRects, GridsAsSquareAsTheCountAllows) {
    const QRect area(184, 0, 300, 200);
    const std::pair<int, std::vector<QRect>> cases[] = {
        {0, {}},
        {1, {area}},
        {2, {{184, 0, 150, 200}, {334, 0, 150, 200}}},
        {3, {{184, 0, 150, 100}, {334, 0, 150, 100}, {184, 100, 300, 100}}},
        {5,
         {{184, 0, 100, 100},
          {284, 0, 100, 100},
          {384, 0, 100, 100},
          {184, 100, 150, 100},
          {334, 100, 150, 100}}},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(tileRects(area, count), expected) << count;
}

TEST(TileRects, CoverTheAreaWithoutGapsOrOverlapsAtOddSizes) {
    const QRect area(7, 3, 641, 457);
    // At 641 by 457 few counts divide evenly, so any rounding that drops or doubles a pixel shows
    // up as a hole or an overlap.
    for (int count = 1; count <= 17; ++count) {
        QRegion covered;
        for (const QRect& r : tileRects(area, count)) {
            EXPECT_FALSE(covered.intersects(r)) << count;
            covered += r;
        }
        EXPECT_EQ(covered, QRegion(area)) << count;
    }
    EXPECT_TRUE(tileRects(QRect(), 3).empty());
}

}  // namespace

/*
 * Checks that ticksExceeded compares a 32-bit tick count by unsigned difference, so a counter that
 * wraps past zero still measures the right elapsed time. It also checks that two back-to-back
 * readings of tickCount stay close.
 */
#include <gtest/gtest.h>

#include "platform/win/TickCount.h"

using qm764::win::ticksExceeded;

namespace {

struct TickCase {
    std::uint32_t start, now, ms;
    bool exceeded;
};

class TicksExceeded : public ::testing::TestWithParam<TickCase> {};

// Only a difference strictly greater than ms counts as exceeded.
TEST_P(TicksExceeded, UsesTheUnsignedDifference) {
    const auto& c = GetParam();
    EXPECT_EQ(ticksExceeded(c.start, c.now, c.ms), c.exceeded);
}

// Across the wrap, 0xF4 minus 0xFFFFFF00 modulo 2^32 is 0x1F4, which is 500 and not yet exceeded;
// with 0x100 the difference is 0x200, which is 512 and exceeded.
INSTANTIATE_TEST_SUITE_P(Cases, TicksExceeded,
                         ::testing::Values(TickCase{1000, 1500, 500, false},  // exactly ms: not yet
                                           TickCase{1000, 1501, 500, true},
                                           TickCase{0xFFFFFF00u, 0x000000F4u, 500, false},  // across the wrap
                                           TickCase{0xFFFFFF00u, 0x00000100u, 500, true}));

TEST(TickCount, NeverRunsBackwards) {
    const auto a = qm764::win::tickCount();
    const auto b = qm764::win::tickCount();
    // A backward step would wrap to a value near 2^32 and fail this bound.
    EXPECT_LE(static_cast<std::uint32_t>(b - a), 1000u);
}

}  // namespace

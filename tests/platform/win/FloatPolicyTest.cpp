/*
 * Checks how FloatErrorPolicy handles the process's floating-point state: turning discard on masks
 * the exceptions and clears pending flags, errorRaised reports a flag until clearFlags, and
 * turning discard off clears flags without unmasking. The flags and masks belong to the whole
 * thread, not to one policy object, so a later test can find state left by an earlier one.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "platform/win/FloatPolicy.h"

using qm764::win::FloatErrorPolicy;

namespace {

TEST(FloatErrorPolicy, DiscardMasksEverythingAndClearsPendingFlags) {
    // The flag is raised before the policy exists, so the check below shows that setDiscard itself
    // clears a flag that is already pending.
    std::feraiseexcept(FE_DIVBYZERO);
    FloatErrorPolicy policy;
    policy.setDiscard(true);
    EXPECT_TRUE(policy.masked());
    EXPECT_FALSE(FloatErrorPolicy::errorRaised());
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    // On glibc, fegetexcept returns the exceptions that would trap, so zero means every one is
    // masked.
    EXPECT_EQ(fegetexcept(), 0);
#endif
}

TEST(FloatErrorPolicy, ARaisedErrorIsSeenUntilCleared) {
    FloatErrorPolicy policy;
    policy.setDiscard(true);
    // Volatile keeps the division from being folded at compile time, so it runs and sets the
    // divide-by-zero flag.
    volatile double zero = 0.0;
    volatile double result = 1.0 / zero;  // masked: gives inf and raises the flag
    EXPECT_TRUE(std::isinf(result));
    EXPECT_TRUE(FloatErrorPolicy::errorRaised());
    FloatErrorPolicy::clearFlags();
    EXPECT_FALSE(FloatErrorPolicy::errorRaised());
}

TEST(FloatErrorPolicy, SwitchingOffOnlyClearsFlagsAndKeepsTheMasks) {
    FloatErrorPolicy policy;
    policy.setDiscard(true);
    std::feraiseexcept(FE_OVERFLOW);
    policy.setDiscard(false);
    EXPECT_FALSE(policy.discard());
    EXPECT_TRUE(policy.masked());
    EXPECT_FALSE(FloatErrorPolicy::errorRaised());
}

TEST(FloatErrorPolicy, ReapplyMasksOnlyWhileTheOptionIsOn) {
    FloatErrorPolicy off;
    off.reapply();
    EXPECT_FALSE(off.masked());
    FloatErrorPolicy on;
    on.setDiscard(true);
    on.reapply();
    EXPECT_TRUE(on.masked());
}

}  // namespace

/*
 * Holds the discard option and masks floating-point traps when it is on.
 */
#include "platform/win/FloatPolicy.h"

#include <cfenv>

namespace qm764::win {

void FloatErrorPolicy::setDiscard(bool on) {
    discard_ = on;
    if (on) maskAll();
    clearFlags();
}

void FloatErrorPolicy::reapply() {
    if (discard_) maskAll();
}

void FloatErrorPolicy::maskAll() {
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    // fedisableexcept is a glibc extension, so elsewhere only masked_ is set.
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    masked_ = true;
}

bool FloatErrorPolicy::errorRaised() {
    // Underflow and inexact results are not counted.
    return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0;
}

void FloatErrorPolicy::clearFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace qm764::win

/*
 * Reads the steady clock in milliseconds and keeps only its low 32 bits, so the tick wraps.
 */
#include "platform/win/TickCount.h"

#include <chrono>

namespace qm764::win {

std::uint32_t tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace qm764::win

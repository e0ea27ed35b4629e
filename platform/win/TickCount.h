// A millisecond tick counter that wraps at 2^32 like the one the meter code was written against.
#pragma once

#include <cstdint>

namespace qm764::win {

std::uint32_t tickCount();

// True once more than ms milliseconds lie between start and now, also across the counter's wrap.
constexpr bool ticksExceeded(std::uint32_t start, std::uint32_t now, std::uint32_t ms) {
    return static_cast<std::uint32_t>(now - start) > ms;
}

}  // namespace qm764::win

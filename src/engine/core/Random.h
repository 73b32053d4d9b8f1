#pragma once
// Random whole numbers for game rules, from the C library's generator, which the runner seeds (--seed)
// so that a run repeats.

#include <cstdlib>

namespace engine {

// A whole number from `min` up to but not including `maxExclusive`; `min` when the range is empty.
inline int randomRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const unsigned span = static_cast<unsigned>(maxExclusive) - static_cast<unsigned>(min);
    return static_cast<int>(static_cast<unsigned>(min) + static_cast<unsigned>(std::rand()) % span);
}

}  // namespace engine

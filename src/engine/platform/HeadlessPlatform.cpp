// The headless platform's clock.

#include "engine/platform/HeadlessPlatform.h"

#include <chrono>

namespace engine {

double HeadlessPlatform::now() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace engine

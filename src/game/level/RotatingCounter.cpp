// The rotating text counter of the result panels: a stored index that steps through a list of texts.

#include "game/level/RotatingCounter.h"

#include "engine/core/Prefs.h"

int RotatingCounter::advance(engine::Prefs& prefs, const std::string& key, int length) {
    // Counted in 64 bits so that a stored maximum wraps to 0 instead of overflowing.
    const long long next = static_cast<long long>(prefs.readInt(key)) + 1;
    prefs.writeInt(key, next >= length ? 0 : static_cast<int>(next));
    return prefs.readInt(key);
}

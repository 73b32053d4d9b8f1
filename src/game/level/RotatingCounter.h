#pragma once
// The rotating text counter of the result panels: a stored index that steps through a list of texts.

#include <string>

namespace engine {
class Prefs;
}

class RotatingCounter {
public:
    // Stores the stored value of `key` + 1, or 0 once that reaches `length`, and returns the stored
    // index. A stored value past a list that got shorter starts again at 0.
    static int advance(engine::Prefs& prefs, const std::string& key, int length);
};

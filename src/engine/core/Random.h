#pragma once
// Random whole numbers for game rules, from the C library's generator, which the runner seeds (--seed)
// so that a run repeats; and random streams of their own for the engine's effects.

#include <cstdlib>

namespace engine {

// A whole number from `min` up to but not including `maxExclusive`; `min` when the range is empty.
inline int randomRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const unsigned span = static_cast<unsigned>(maxExclusive) - static_cast<unsigned>(min);
    return static_cast<int>(static_cast<unsigned>(min) + static_cast<unsigned>(std::rand()) % span);
}

// A random stream of its own, apart from the C library's: the same seed gives the same numbers on
// every machine and in every run, whatever else draws random numbers meanwhile (a splitmix64 mix of
// a counter).
class RandomStream {
public:
    explicit RandomStream(unsigned long long seed = 0) : state_(seed) {}
    void reseed(unsigned long long seed) { state_ = seed; }

    unsigned long long next() {
        unsigned long long z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number from 0 up to but not including 1.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }
    // A number from `min` up to `max`.
    float range(float min, float max) { return min + (max - min) * unit(); }

private:
    unsigned long long state_;
};

}  // namespace engine

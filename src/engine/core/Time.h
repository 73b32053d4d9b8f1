#pragma once
// The world's clocks: scaled and unscaled frame time, time since start, and the time scale.

#include <cstdint>

namespace engine {

struct Time {
    double scale = 1.0;            // scaled time runs at this rate; 0 stands it still
    double frameTime = 0.0;        // scaled length of the current frame
    double unscaledFrameTime = 0.0;
    double sinceStart = 0.0;       // scaled time since the world started
    double realSinceStart = 0.0;   // unscaled time since the world started
    std::uint64_t frame = 0;       // frames begun since start; 0 before the first

    void advance(double dt) {
        unscaledFrameTime = dt;
        frameTime = dt * scale;
        sinceStart += frameTime;
        realSinceStart += dt;
        ++frame;
    }
    // A frame of a paused app: only unscaled time goes on.
    void advancePaused(double dt) {
        unscaledFrameTime = dt;
        frameTime = 0.0;
        realSinceStart += dt;
        ++frame;
    }
};

}  // namespace engine

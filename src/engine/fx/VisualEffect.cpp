// A visual effect's playing state in scaled time.

#include "engine/fx/VisualEffect.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::VisualEffect, "VisualEffect") {
    d.field("playOnAwake", &engine::VisualEffect::playOnAwake);
    d.field("loop", &engine::VisualEffect::loop);
    d.field("duration", &engine::VisualEffect::duration);
    d.method("play", &engine::VisualEffect::play);
    d.method("stop", &engine::VisualEffect::stop);
}

namespace engine {

namespace {

// Time comparisons allow for the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

VisualEffect::VisualEffect(const VisualEffect& other)
    : Component(other), playOnAwake(other.playOnAwake), loop(other.loop), duration(other.duration) {}

void VisualEffect::play() {
    if (!activeAndEnabled()) return;
    playing_ = true;
    startedAt_ = world().time().sinceStart;
    ++plays_;
}

void VisualEffect::stop() { playing_ = false; }

bool VisualEffect::playing() const {
    if (!playing_) return false;
    if (loop) return true;
    // A play that has run its duration is over for good, even if the effect is set to loop later.
    if (world().time().sinceStart - startedAt_ + kTimeEpsilon < duration) return true;
    playing_ = false;
    return false;
}

void VisualEffect::onEnable() {
    if (playOnAwake) play();
}

void VisualEffect::onDisable() { stop(); }

}  // namespace engine

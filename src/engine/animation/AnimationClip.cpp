// Registration of animation clips and their events as data records.

#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/Reflect.h"

ENGINE_RECORD(engine::AnimationClip::Event, "AnimationEvent") {
    d.field("time", &engine::AnimationClip::Event::time);
    d.field("method", &engine::AnimationClip::Event::method);
    d.field("argument", &engine::AnimationClip::Event::argument);
}

ENGINE_RECORD(engine::AnimationClip, "AnimationClip") {
    d.field("name", &engine::AnimationClip::name);
    d.field("length", &engine::AnimationClip::length);
    d.field("loop", &engine::AnimationClip::loop);
    d.field("events", &engine::AnimationClip::events);
}

namespace engine {

double AnimationClip::playedLength() const {
    double end = length;
    for (const Event& e : events) end = std::max(end, e.time);
    return end;
}

}  // namespace engine

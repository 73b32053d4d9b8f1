// Registration of animation clips, their events and curves as data records, and curve sampling.

#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/Reflect.h"

// Describes clips and their parts to reflection by field name, and computes two things from that
// data: a curve's value at a given time and the length a clip plays for. Both scan the lists in
// full, so neither keys nor events need to be sorted.
ENGINE_RECORD(engine::AnimationClip::Event, "AnimationEvent") {
    d.field("time", &engine::AnimationClip::Event::time);
    d.field("method", &engine::AnimationClip::Event::method);
    d.field("argument", &engine::AnimationClip::Event::argument);
}

ENGINE_ENUM(engine::AnimationClip::Property, "AnimationProperty", {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}});

ENGINE_RECORD(engine::AnimationClip::Key, "AnimationKey") {
    d.field("time", &engine::AnimationClip::Key::time);
    d.field("value", &engine::AnimationClip::Key::value);
}

ENGINE_RECORD(engine::AnimationClip::Curve, "AnimationCurve") {
    d.field("path", &engine::AnimationClip::Curve::path);
    d.field("property", &engine::AnimationClip::Curve::property);
    d.field("keys", &engine::AnimationClip::Curve::keys);
}

ENGINE_RECORD(engine::AnimationClip, "AnimationClip") {
    d.field("name", &engine::AnimationClip::name);
    d.field("length", &engine::AnimationClip::length);
    d.field("loop", &engine::AnimationClip::loop);
    d.field("events", &engine::AnimationClip::events);
    d.field("curves", &engine::AnimationClip::curves);
}

namespace engine {

glm::vec3 AnimationClip::Curve::sample(double time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // The first key later than `time`; keys of equal time keep their list order.
    const Key* after = nullptr;
    const Key* before = nullptr;
    for (const Key& k : keys) {
        // A key exactly at `time` counts as before, so before->time <= time < after->time once
        // both are found.
        if (k.time > time) {
            if (!after || k.time < after->time) after = &k;
        } else if (!before || k.time >= before->time) {
            before = &k;
        }
    }
    // The list is not empty here, so when one pointer is null the other is set.
    if (!before) return after->value;
    if (!after) return before->value;
    // The divisor is above zero because the two times differ. Keys of 10 at 1 s and 20 at 3 s,
    // sampled at 2 s, give f = 0.5 and the value 15.
    const double f = (time - before->time) / (after->time - before->time);
    return before->value + (after->value - before->value) * static_cast<float>(f);
}

double AnimationClip::playedLength() const {
    double end = length;
    for (const Event& e : events) end = std::max(end, e.time);
    for (const Curve& c : curves)
        for (const Key& k : c.keys) end = std::max(end, k.time);
    return end;
}

}  // namespace engine

#pragma once
// An animation clip as data: its name, length, looping, the events it calls by name on the way and
// the keyframed curves that move objects' placements.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/List.h"

namespace engine {

struct AnimationClip {
    // At `time` seconds into the clip, `method` is called by name on every component of the
    // animator's object that has it, with `argument` as its one string argument (none when empty).
    struct Event {
        double time = 0.0;
        std::string method;
        std::string argument;
    };

    // What a curve writes: the local position, the local rotation as angles in degrees (x, y, z, as
    // scene data gives an object's rotation), or the local scale. Named AnimationProperty in data.
    enum class Property { Position = 0, Rotation = 1, Scale = 2 };

    // One key of a curve: its value at `time` seconds into the clip.
    struct Key {
        double time = 0.0;
        glm::vec3 value{0.0f};
    };

    // A placement of the animator's object (`path` empty) or of an object below it ("A/B") as a
    // function of clip time. Between two keys the value goes in a straight line from one to the
    // other; before the first key it holds the first, after the last it holds the last.
    struct Curve {
        std::string path;
        Property property = Property::Position;
        List<Key> keys;

        // The value at `time`, keys taken in time order; (0, 0, 0) without keys.
        glm::vec3 sample(double time) const;
    };

    std::string name;
    double length = 0.0;  // seconds; a clip lasts at least until its latest event or key
    bool loop = false;
    List<Event> events;
    List<Curve> curves;

    // The clip's length as played: never shorter than its latest event or key, so nothing is skipped.
    double playedLength() const;
};

}  // namespace engine

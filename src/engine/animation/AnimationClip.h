#pragma once
// An animation clip as data: its name, length, looping and the events it calls by name on the way.

#include <string>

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

    std::string name;
    double length = 0.0;  // seconds; a clip lasts at least until its latest event
    bool loop = false;
    List<Event> events;

    // The clip's length as played: never shorter than its latest event, so no event is skipped.
    double playedLength() const;
};

}  // namespace engine

#pragma once
// An animator: named triggers moving a small state table, and clips whose events call methods by
// name on the object's components and whose curves move objects as scaled time passes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"

namespace engine {

// Clip time is the scaled time the animator has seen since play(): it runs in the per-frame step
// while the animator is enabled and its object active, so a disabled animator, a hidden object or a
// time scale of 0 stands the clip still where it is. The frame in which play() is called counts as
// time 0, so events at 0 fire in that frame's per-frame step when play() came before it. An event
// at time t fires in the first step whose clip time has reached t; events due together fire in time
// order, equal times in list order. At its end the clip stops, or starts again when it loops.
// After the events of each step the clip's curves set their objects' placements to their values at
// the clip time (at its end, the last step of a clip that does not loop); a stopped or standing clip
// leaves them where they are. A curve's object is looked up when the clip starts; a path that names
// none is an error line, and that curve moves nothing.
class Animator : public Component {
public:
    // Firing `trigger` moves the animator to `state`.
    struct Transition {
        std::string trigger;
        std::string state;
    };

    List<Transition> transitions;
    std::string initialState;   // the state at creation
    std::string state;          // the current state
    List<AnimationClip> clips;
    std::string playOnStart;    // a clip started the first time the animator is enabled; empty: none

    Animator() = default;
    // A copy takes the data; what it has played and fired starts afresh.
    Animator(const Animator& other);

    // Records the trigger and, when a row of the table names it, moves to that row's state. A
    // disabled animator records and moves too: only its clips stand still.
    void trigger(const std::string& name);
    // Starts the named clip from its beginning, in place of any clip playing; an unknown name is an
    // error line and changes nothing.
    void play(const std::string& clipName);
    void stop();

    // Every trigger fired since creation (or the last clear), in order.
    const std::vector<std::string>& firedTriggers() const { return fired_; }
    void clearFiredTriggers() { fired_.clear(); }
    // The clip playing now (empty when none) and how far into it the animator is.
    const std::string& playingClip() const;
    double clipTime() const { return time_; }

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

private:
    void advance();
    void fire(const AnimationClip::Event& event);
    // Sets the placements the current clip's curves give at clip time `time`.
    void pose(double time);

    std::vector<std::string> fired_;
    bool playing_ = false;
    AnimationClip current_;             // a copy: data may change while it plays
    std::vector<std::size_t> order_;    // event indices in firing order
    std::vector<Ref<Object>> targets_;  // the object of each curve, absent when not found
    std::size_t next_ = 0;              // the next entry of order_ to fire
    double time_ = 0.0;
    std::uint64_t playFrame_ = 0;       // the frame play() was called in
    std::uint64_t plays_ = 0;           // counts play() and stop(), so an event can tell it was replaced
    bool startedOnce_ = false;
};

}  // namespace engine

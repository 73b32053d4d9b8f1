// The animator: the trigger table and clip playback with events by name and curves, in scaled time.

#include "engine/animation/Animator.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_RECORD(engine::Animator::Transition, "AnimatorTransition") {
    d.field("trigger", &engine::Animator::Transition::trigger);
    d.field("state", &engine::Animator::Transition::state);
}

ENGINE_COMPONENT(engine::Animator, "Animator") {
    d.field("transitions", &engine::Animator::transitions);
    d.field("initialState", &engine::Animator::initialState);
    d.field("state", &engine::Animator::state);
    d.field("clips", &engine::Animator::clips);
    d.field("playOnStart", &engine::Animator::playOnStart);
    d.method("trigger", &engine::Animator::trigger);
    d.method("play", &engine::Animator::play);
    d.method("stop", &engine::Animator::stop);
}

namespace engine {

namespace {

// Summed frame times round; an event exactly on a frame's time must not slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;

// A looping clip far shorter than a frame could wrap without end; past this it skips ahead.
constexpr int kMaxWrapsPerFrame = 1000;

}  // namespace

Animator::Animator(const Animator& other)
    : Component(other),
      transitions(other.transitions),
      initialState(other.initialState),
      state(other.state),
      clips(other.clips),
      playOnStart(other.playOnStart) {}

void Animator::onCreate() {
    if (!initialState.empty()) state = initialState;
}

void Animator::onEnable() {
    if (startedOnce_) return;
    startedOnce_ = true;
    if (!playOnStart.empty()) play(playOnStart);
}

void Animator::trigger(const std::string& name) {
    fired_.push_back(name);
    for (const Transition& t : transitions)
        if (t.trigger == name) {
            state = t.state;
            return;
        }
}

void Animator::play(const std::string& clipName) {
    auto found = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clipName; });
    if (found == clips.end()) {
        log::error(object().path() + " Animator.play: no clip named \"" + clipName + "\"");
        return;
    }
    ++plays_;
    current_ = *found;
    order_.resize(current_.events.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return current_.events[a].time < current_.events[b].time;
    });
    targets_.clear();
    for (const AnimationClip::Curve& c : current_.curves) {
        Object* target = c.path.empty() ? &object() : object().findPath(c.path);
        if (!target)
            log::error(object().path() + " Animator: clip \"" + clipName + "\" moves " + c.path +
                       ", which is not below the animator's object");
        targets_.emplace_back(target);
    }
    next_ = 0;
    time_ = 0.0;
    playFrame_ = world().time().frame;
    playing_ = true;
}

void Animator::stop() {
    ++plays_;
    playing_ = false;
    current_ = AnimationClip{};
    order_.clear();
    targets_.clear();
    next_ = 0;
    time_ = 0.0;
}

const std::string& Animator::playingClip() const {
    static const std::string none;
    return playing_ ? current_.name : none;
}

void Animator::onFrame() {
    if (!playing_) return;
    const Time& t = world().time();
    // The frame of play() has already passed when play() is called within it.
    if (t.frame != playFrame_) time_ += t.frameTime;
    advance();
    if (playing_) pose(time_);
}

void Animator::advance() {
    const std::uint64_t run = plays_;
    for (int wraps = 0;;) {
        while (next_ < order_.size()) {
            AnimationClip::Event event = current_.events[order_[next_]];  // a copy: the call may replace the clip
            if (event.time > time_ + kTimeEpsilon) return;
            ++next_;
            fire(event);
            // An event may start another clip, stop this one, or disable the animator: then this
            // clip goes no further now.
            if (plays_ != run || !activeAndEnabled()) return;
        }
        const double length = current_.playedLength();
        if (time_ + kTimeEpsilon < length) return;
        if (!current_.loop || length <= 0.0) {
            pose(length);
            stop();
            return;
        }
        time_ -= length;
        next_ = 0;
        if (++wraps >= kMaxWrapsPerFrame) {
            time_ = 0.0;
            return;
        }
    }
}

void Animator::pose(double time) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Object* target = targets_[i].get();
        if (!target) continue;
        const AnimationClip::Curve& c = current_.curves[i];
        const glm::vec3 v = c.sample(time);
        switch (c.property) {
            case AnimationClip::Property::Position: target->localPosition = v; break;
            case AnimationClip::Property::Rotation: target->localRotation = glm::quat(glm::radians(v)); break;
            case AnimationClip::Property::Scale: target->localScale = v; break;
        }
    }
}

void Animator::fire(const AnimationClip::Event& event) {
    std::vector<json> args;
    if (!event.argument.empty()) args.push_back(event.argument);
    // A snapshot: a called method may add components, which hear the next event, not this one.
    std::vector<Component*> targets;
    for (const auto& c : object().components())
        if (c->classInfo().hasMethod(event.method)) targets.push_back(c.get());
    if (targets.empty()) {
        log::error(object().path() + " Animator: clip \"" + current_.name + "\" calls " + event.method +
                   ", which no component of the object has");
        return;
    }
    for (Component* c : targets) callByName(*c, event.method, args);
}

}  // namespace engine

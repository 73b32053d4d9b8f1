// Virtual buttons and axes with per-frame edges, and the pointer changes of each frame.

#include "engine/platform/TouchInput.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

// Every world has its touch input from the start, so its input step comes before any other
// (the UI event system reads what it gathered).
[[maybe_unused]] const bool kStandard = World::addStandardService([](World& world) { world.service<TouchInput>(); });

}  // namespace

TouchInput::TouchInput(World& world) {
    // The pause is tested anew in each frame. This relies on a paused frame not reaching the Input
    // phase: beginFrame would otherwise replace the pointer changes just taken here with an empty
    // list.
    world.addFrameStep(World::FramePhase::Start, "touch input while paused", [this, &world](double) {
        if (world.paused()) beginPausedFrame();
    });
    world.addFrameStep(World::FramePhase::Input, "touch input", [this](double) { beginFrame(); });
}

void TouchInput::press(const std::string& button) {
    State& s = buttons_[button];
    // Only the change from up to held marks an edge, so repeated presses count once. A press and
    // release between two frames leave both edges pending, and the next frame reports down and up
    // although held is already false.
    if (!s.held) s.downPending = true;
    s.held = true;
}

void TouchInput::release(const std::string& button) {
    State& s = buttons_[button];
    if (s.held) s.upPending = true;
    s.held = false;
}

void TouchInput::setAxis(const std::string& axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    // An axis not seen before is created at 0, so its first non-zero value counts as going down.
    float before = axes_[axis];
    axes_[axis] = value;
    State& edge = axisEdges_[axis];
    // Edges mark leaving or reaching 0 only: going from 0.3 straight to -0.8 gives none.
    if (before == 0.0f && value != 0.0f) edge.downPending = true;
    if (before != 0.0f && value == 0.0f) edge.upPending = true;
    edge.held = value != 0.0f;
}

bool TouchInput::held(const std::string& name) const {
    // A button and an axis may share a name, and either one being held is enough. Looking up with
    // find adds no entry for an unknown name.
    auto b = buttons_.find(name);
    if (b != buttons_.end() && b->second.held) return true;
    auto a = axisEdges_.find(name);
    return a != axisEdges_.end() && a->second.held;
}

bool TouchInput::wentDown(const std::string& name) const {
    auto b = buttons_.find(name);
    if (b != buttons_.end() && b->second.down) return true;
    auto a = axisEdges_.find(name);
    return a != axisEdges_.end() && a->second.down;
}

bool TouchInput::wentUp(const std::string& name) const {
    auto b = buttons_.find(name);
    if (b != buttons_.end() && b->second.up) return true;
    auto a = axisEdges_.find(name);
    return a != axisEdges_.end() && a->second.up;
}

float TouchInput::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void TouchInput::pointerDown(int pointer, glm::vec2 position) {
    pointersPending_.push_back({PointerInput::Kind::Down, pointer, position});
}

void TouchInput::pointerMove(int pointer, glm::vec2 position) {
    pointersPending_.push_back({PointerInput::Kind::Move, pointer, position});
}

void TouchInput::pointerUp(int pointer, glm::vec2 position) {
    pointersPending_.push_back({PointerInput::Kind::Up, pointer, position});
}

void TouchInput::beginPausedFrame() {
    pointers_.clear();
    // The swap hands over the gathered changes in order without copying, and leaves the
    // just-emptied list to gather the next ones.
    pointers_.swap(pointersPending_);
    pointersWhilePaused_ = true;
}

void TouchInput::beginFrame() {
    pointers_.clear();
    pointers_.swap(pointersPending_);
    pointersWhilePaused_ = false;
    look_ = glm::vec2(0.0f);
    for (auto* states : {&buttons_, &axisEdges_})
        for (auto& [name, s] : *states) {
            // Pending edges become this frame's edges and are then reset, so each lasts one frame.
            // The held flag is not touched, as press, release and setAxis set it at once.
            s.down = s.downPending;
            s.up = s.upPending;
            s.downPending = s.upPending = false;
        }
}

void TouchInput::clear() {
    pointersPending_.clear();
    pointers_.clear();
    pointersWhilePaused_ = false;
    look_ = glm::vec2(0.0f);
    // Dropping the entries gives no up edge, even for a button that was held; a later release
    // finds it not held and marks none either.
    buttons_.clear();
    axes_.clear();
    axisEdges_.clear();
}

}  // namespace engine

// The touch-input kit's axes and buttons turned into the character's movement, jump and fall.

#include "engine/physics/CharacterInput.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Character.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/platform/TouchInput.h"
#include "engine/core/World.h"

// Each frame onFrame reads the axes, runs the added steps, applies the look, updates the vertical
// speed and hands one combined velocity to Character::move, which the physics step consumes. The
// look comes before the direction is worked out, so a turn already steers the same frame's
// movement. Feedback returns through grounded() and hitAbove(), which hold the result of the last
// physics step that moved the character. Vertical speed, view pitch and the held forward carry
// over between frames.
ENGINE_COMPONENT(engine::CharacterInput, "CharacterInput") {
    d.field("view", &engine::CharacterInput::view);
    d.field("jumpSpeed", &engine::CharacterInput::jumpSpeed);
    d.field("gravity", &engine::CharacterInput::gravity);
    d.field("moveInputLocked", &engine::CharacterInput::moveInputLocked);
    d.field("facesMovement", &engine::CharacterInput::facesMovement);
    d.field("lookPitchLimit", &engine::CharacterInput::lookPitchLimit);
}

namespace engine {

namespace {

// Inputs up to this length walk; longer ones run.
constexpr float kWalkInput = 0.5f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

CharacterInput::CharacterInput(const CharacterInput& other)
    : Component(other),
      view(other.view),
      jumpSpeed(other.jumpSpeed),
      gravity(other.gravity),
      moveInputLocked(other.moveInputLocked),
      facesMovement(other.facesMovement),
      lookPitchLimit(other.lookPitchLimit) {}

void CharacterInput::addMoveInputStep(MoveInputStep step) { moveSteps_.push_back(std::move(step)); }

glm::vec3 CharacterInput::viewForward() const {
    glm::vec3 forward(0.0f, 0.0f, 1.0f);
    if (Object* v = view.get()) {
        glm::vec3 f = flat(v->forward());
        // A view looking straight down has no yaw in its forward; its up points where it faces.
        if (glm::dot(f, f) < 1e-8f) f = flat(v->rotation() * kUp);
        // With no view, or when both projections are too short to normalize, the world's z axis
        // remains the answer.
        if (glm::dot(f, f) >= 1e-8f) forward = glm::normalize(f);
    }
    return forward;
}

bool CharacterInput::viewTurnsWithCharacter() const {
    // The walk starts at the view itself, so a view that is the character's own object counts as
    // carried.
    for (const Object* o = view.get(); o; o = o->parent())
        if (o == &object()) return true;
    return false;
}

float CharacterInput::speedFor(const Character& character, const glm::vec2& input) const {
    if (world().service<engine::TouchInput>().held("Sprint")) return character.sprintSpeed;
    return glm::length(input) <= kWalkInput ? character.walkSpeed : character.runSpeed;
}

void CharacterInput::look(glm::vec2 degrees) {
    if (degrees == glm::vec2(0.0f)) return;
    // Multiplying on the left turns about the world's vertical, even when the object is tilted.
    object().setRotation(glm::angleAxis(glm::radians(degrees.x), kUp) * object().rotation());
    Object* v = view.get();
    if (!v || v == &object()) return;
    // Taken once: each later tilt is rebuilt from this base and the total pitch, so rounding does
    // not build up, but a local rotation set elsewhere is overwritten by the next look.
    if (!viewBaseTaken_) {
        viewBase_ = v->localRotation;
        viewBaseTaken_ = true;
    }
    // A negative limit would put clamp's lower bound above its upper one, which is undefined.
    const float limit = std::max(lookPitchLimit, 0.0f);
    pitch_ = std::clamp(pitch_ + degrees.y, -limit, limit);
    // A turn about the view's own x axis by a positive angle looks down.
    v->localRotation = viewBase_ * glm::angleAxis(glm::radians(-pitch_), glm::vec3(1.0f, 0.0f, 0.0f));
}

void CharacterInput::onFrame() {
    Character* character = object().get<Character>();
    const TouchInput& input = world().service<engine::TouchInput>();

    moveInput_ = moveInputLocked ? glm::vec2(0.0f) : glm::vec2(input.axis("Horizontal"), input.axis("Vertical"));
    if (!moveInputLocked) {
        // A copy: a step may add steps, which then run from the next update on.
        std::vector<MoveInputStep> steps = moveSteps_;
        for (const MoveInputStep& step : steps) guardedCall(this, "move-input step", step);
    }
    if (!character) return;
    if (character->dead) {
        verticalSpeed_ = 0.0f;
        holding_ = false;
        character->move(glm::vec3(0.0f));
        return;
    }

    look(input.look());

    if (character->grounded() && verticalSpeed_ < 0.0f) verticalSpeed_ = 0.0f;
    if (character->hitAbove() && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    if (character->grounded() && input.wentDown("Jump")) verticalSpeed_ = jumpSpeed;
    // Subtracted while standing too: the slight downward speed presses the capsule into the floor,
    // and the push back out sets grounded() again.
    verticalSpeed_ -= gravity * static_cast<float>(world().time().frameTime);

    glm::vec3 velocity(0.0f, verticalSpeed_, 0.0f);
    const bool moving = moveInput_ != glm::vec2(0.0f);
    glm::vec3 forward;
    if (!facesMovement) {
        forward = flat(object().forward());
        forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    } else if (!viewTurnsWithCharacter()) {
        forward = viewForward();
    } else {
        if (moving && !holding_) heldForward_ = viewForward();
        forward = heldForward_;
    }
    holding_ = moving;
    // For forward (0, 0, 1) the cross product is (1, 0, 0), so positive x input goes right.
    glm::vec3 direction = glm::cross(kUp, forward) * moveInput_.x + forward * moveInput_.y;
    if (moving && glm::dot(direction, direction) > 1e-12f) {
        // Input length only picks the speed: an input of 0.3 still moves at the full walkSpeed.
        direction = glm::normalize(direction);
        velocity += direction * speedFor(*character, moveInput_);
        // Direction (1, 0, 0) gives 90 degrees, which turns the z axis onto x.
        if (facesMovement) object().setRotation(glm::angleAxis(std::atan2(direction.x, direction.z), kUp));
    }
    character->move(velocity);
}

}  // namespace engine

#pragma once
// Drives the Character on its own object from the touch-input kit: the movement axes relative to a
// view, sprint, jump and gravity.

#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Character;

// Each frame, in the per-frame step, while the character is not dead:
// - the kit's "Horizontal" (right) and "Vertical" (forward) axes are read into moveInput(), turned by
//   the yaw of `view` (a camera or any object; absent: x right, z forward in world space), unless
//   moveInputLocked is set, which reads them as 0;
// - the move-input steps run, in the order added, each guarded (only while the input is not locked);
// - the character goes along the input at its sprintSpeed while "Sprint" is held, else at walkSpeed
//   for an input of length 0.5 or less and runSpeed above that, and turns to face where it goes
//   (yaw only); no input, no horizontal movement;
// - "Jump" going down while the character stands on something gives it jumpSpeed upwards; gravity
//   pulls it down in scaled time, and it stops falling on what it lands on and rising at what it
//   hits above.
// A view inside the character's own tree (a camera rig it carries) turns whenever the character
// turns; read afresh each frame, its yaw would turn the input with every turn and spin the character
// round. Such a view's yaw is therefore taken when the axes leave 0 and held while they stay off 0.
// With facesMovement off (a view at the character's eyes) the character keeps its facing: the axes
// move it along its own forward and sideways, whatever the view, and only the look turns it.
// The kit's look input (TouchInput::look, degrees) turns the character about the vertical (to the
// right for a look to the right) and tilts `view` up or down about its own sideways axis, from the
// placement it had at the first look, within lookPitchLimit degrees either way. A dead character
// does not look round.
// The Character applies the move in the next frame's physics step. A dead character stands still and
// loses its upward or downward speed; without a Character on the object nothing happens.
class CharacterInput : public Component {
public:
    Ref<Object> view;             // whose yaw turns the input; absent: world axes
    float jumpSpeed = 5.0f;       // units per second upwards at take-off: about 1.27 units high
    float gravity = 9.81f;        // units per second per second of scaled time, downwards
    bool moveInputLocked = false;
    bool facesMovement = true;     // the character turns to face where it goes
    float lookPitchLimit = 70.0f;  // degrees the look tilts the view up or down at most

    CharacterInput() = default;
    // A copy takes the settings; steps added by code and the vertical speed are not copied.
    CharacterInput(const CharacterInput& other);

    // A step run in every input update while the move input is not locked, after the axes were read.
    using MoveInputStep = std::function<void()>;
    void addMoveInputStep(MoveInputStep step);

    // The axes read in this frame's update (x: "Horizontal", y: "Vertical"); 0 while locked.
    const glm::vec2& moveInput() const { return moveInput_; }
    // Upwards speed in units per second (negative while falling).
    float verticalSpeed() const { return verticalSpeed_; }
    // How far the look has tilted the view, in degrees: above 0 up, below 0 down.
    float lookPitch() const { return pitch_; }

    void onFrame() override;

private:
    glm::vec3 viewForward() const;  // flat and of unit length
    bool viewTurnsWithCharacter() const;
    float speedFor(const Character& character, const glm::vec2& input) const;
    void look(glm::vec2 degrees);

    glm::vec2 moveInput_{0.0f};
    float verticalSpeed_ = 0.0f;
    glm::vec3 heldForward_{0.0f, 0.0f, 1.0f};  // a carried view's forward when the axes left 0
    bool holding_ = false;
    float pitch_ = 0.0f;
    bool viewBaseTaken_ = false;
    glm::quat viewBase_{1.0f, 0.0f, 0.0f, 0.0f};  // the view's local rotation before any tilt
    std::vector<MoveInputStep> moveSteps_;
};

}  // namespace engine

#pragma once
// A character in the manner of a third-person controller: its movement speeds, a dead flag, a capsule
// that makes it a moving body, and the walls and floors that hold it.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Body.h"

namespace engine {

class CapsuleCollider;
class Collider;

// The character stands on a CapsuleCollider of its own object; one is added (radius 0.5, height 2,
// centred 1 up, so it stands on the object's position) when the object has none when the character
// is created. Input drives it through move(); the physics step applies what move() asked for.
//
// While its capsule is enabled, the physics step keeps the character out of the colliders that
// block it (Physics::findBlockers: walls and floors, not triggers, not other bodies, layer table
// permitting): after each part of the move the capsule is pushed out of what it reaches into, the
// deepest first, so a move into a wall slides along it. A push that is mostly upwards means the
// character stands on something; one mostly downwards means it hit something above. A move is cut
// into parts no longer than half the capsule's radius, so a fast fall does not pass through a floor.
// Without an enabled capsule the character moves through everything.
class Character : public Body {
public:
    float walkSpeed = 2.0f;    // units per second
    float runSpeed = 4.0f;
    float sprintSpeed = 6.0f;
    bool dead = false;         // a dead character does not move

    Character() = default;
    // A copy takes the settings and the dead flag. Steps added by code are not copied: they belong
    // to the character they were added to (code adds them again on a copy it wants them on).
    Character(const Character& other);

    // Moves at `velocity` (world units per second of scaled time) in the next physics step only;
    // input calls it again every frame to keep going.
    void move(const glm::vec3& velocity);
    // Places the object at `position` (world space) at once and drops any pending move.
    void warp(const glm::vec3& position);
    void setDead(bool on);
    CapsuleCollider* capsule() const;

    // Whether the last physics step that moved the character ended with it standing on a blocker,
    // and whether it hit one above it.
    bool grounded() const { return grounded_; }
    bool hitAbove() const { return hitAbove_; }

    // Runs `step` with the other collider each time the character hears a trigger entry, after the
    // steps added before it; each runs guarded, so a failing one does not stop the rest.
    using TriggerEnterStep = std::function<void(Collider& other)>;
    void addTriggerEnterStep(TriggerEnterStep step);

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void stepMovement(double dt) override;

private:
    void moveAndCollide(const glm::vec3& displacement);

    glm::vec3 pending_{0.0f};
    bool grounded_ = false;
    bool hitAbove_ = false;
    bool refusedMove_ = false;  // a non-finite move was refused and logged once
    std::vector<TriggerEnterStep> triggerSteps_;
};

}  // namespace engine

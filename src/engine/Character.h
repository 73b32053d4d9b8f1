#pragma once
// A character in the manner of a third-person controller: its movement speeds, a dead flag and
// a capsule that makes it a moving body.

#include <glm/glm.hpp>

#include "engine/Body.h"

namespace engine {

class CapsuleCollider;

// The character stands on a CapsuleCollider of its own object; one is added (radius 0.5, height 2,
// centred 1 up, so it stands on the object's position) when the object has none when the character
// is created. Input drives it later through move(); the physics step applies what move() asked for.
class Character : public Body {
public:
    float walkSpeed = 2.0f;    // units per second
    float runSpeed = 4.0f;
    float sprintSpeed = 6.0f;
    bool dead = false;         // a dead character does not move

    // Moves at `velocity` (world units per second of scaled time) in the next physics step only;
    // input calls it again every frame to keep going.
    void move(const glm::vec3& velocity);
    // Places the object at `position` (world space) at once and drops any pending move.
    void warp(const glm::vec3& position);
    void setDead(bool on);
    CapsuleCollider* capsule() const;

    void onCreate() override;
    void stepMovement(double dt) override;

private:
    glm::vec3 pending_{0.0f};
};

}  // namespace engine

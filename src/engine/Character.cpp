// The character: movement asked for by move(), applied in the physics step, and its capsule.

#include "engine/Character.h"

#include "engine/CapsuleCollider.h"
#include "engine/Object.h"
#include "engine/Reflect.h"

// A velocity given to move() waits in pending_ until the next stepMovement() takes it, so a
// request lasts at most one step; warp() and setDead(true) throw it away. onCreate() makes sure
// the object has a capsule.
ENGINE_COMPONENT(engine::Character, "Character") {
    d.base<engine::Body>();
    d.field("walkSpeed", &engine::Character::walkSpeed);
    d.field("runSpeed", &engine::Character::runSpeed);
    d.field("sprintSpeed", &engine::Character::sprintSpeed);
    d.field("dead", &engine::Character::dead);
    d.method("setDead", &engine::Character::setDead);
}

namespace engine {

void Character::move(const glm::vec3& velocity) { pending_ = velocity; }

void Character::warp(const glm::vec3& position) {
    object().setPosition(position);
    pending_ = glm::vec3(0.0f);
}

void Character::setDead(bool on) {
    dead = on;
    if (on) pending_ = glm::vec3(0.0f);
}

CapsuleCollider* Character::capsule() const { return object().get<CapsuleCollider>(); }

void Character::onCreate() {
    if (capsule()) return;
    auto* c = object().add<CapsuleCollider>();
    c->center = glm::vec3(0.0f, 1.0f, 0.0f);
}

void Character::stepMovement(double dt) {
    glm::vec3 velocity = pending_;
    // Cleared before the early return, so a request that meets a dead character or a dt of zero is
    // dropped, not kept for a later step.
    pending_ = glm::vec3(0.0f);
    if (dead || dt <= 0.0) return;
    Object& o = object();
    o.setPosition(o.position() + velocity * static_cast<float>(dt));
}

}  // namespace engine

// The character: movement asked for by move(), applied in the physics step against the walls and
// floors around it, its capsule and its trigger-enter steps.

#include "engine/physics/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::Character, "Character") {
    d.base<engine::Body>();
    d.field("walkSpeed", &engine::Character::walkSpeed);
    d.field("runSpeed", &engine::Character::runSpeed);
    d.field("sprintSpeed", &engine::Character::sprintSpeed);
    d.field("dead", &engine::Character::dead);
    d.method("setDead", &engine::Character::setDead);
}

namespace engine {

namespace {

// A push whose direction is within about 45 degrees of straight up stands the character on
// something; within 45 degrees of straight down it hit something above.
constexpr float kFloorNormal = 0.7f;
// Pushes per part of a move: enough for a corner of two walls over a floor, with room to spare.
constexpr int kPushesPerPart = 8;
constexpr int kMaxParts = 64;

// The length of `v`, infinite when a part is not finite; the parts are scaled before squaring, which
// would overflow past about 1.8e19.
float lengthOf(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::numeric_limits<float>::infinity();
    const float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    return largest == 0.0f ? 0.0f : largest * glm::length(v / largest);
}

ColliderShape shifted(ColliderShape shape, const glm::vec3& by) {
    shape.center += by;
    shape.a += by;
    shape.b += by;
    return shape;
}

}  // namespace

Character::Character(const Character& other)
    : Body(other),
      walkSpeed(other.walkSpeed),
      runSpeed(other.runSpeed),
      sprintSpeed(other.sprintSpeed),
      dead(other.dead) {}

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

void Character::addTriggerEnterStep(TriggerEnterStep step) { triggerSteps_.push_back(std::move(step)); }

void Character::onCreate() {
    if (capsule()) return;
    auto* c = object().add<CapsuleCollider>();
    c->center = glm::vec3(0.0f, 1.0f, 0.0f);
}

void Character::onTriggerEnter(Collider& other) {
    // A copy: a step may add steps, which then run from the next entry on.
    std::vector<TriggerEnterStep> steps = triggerSteps_;
    for (const TriggerEnterStep& step : steps) guardedCall(this, "trigger-enter step", [&] { step(other); });
}

void Character::stepMovement(double dt) {
    glm::vec3 velocity = pending_;
    pending_ = glm::vec3(0.0f);
    if (dead || dt <= 0.0) return;
    moveAndCollide(velocity * static_cast<float>(dt));
}

void Character::moveAndCollide(const glm::vec3& displacement) {
    Object& o = object();
    grounded_ = hitAbove_ = false;
    // A move of infinite or undefined length (an overflowing speed or time scale) has no place to
    // end at; the character stays where it is rather than leaving the world for good.
    const float length = lengthOf(displacement);
    if (!std::isfinite(length)) {
        if (!refusedMove_)
            log::error("Character on " + o.path() + ": a move of non-finite length was refused; it stays where it is");
        refusedMove_ = true;
        return;
    }
    CapsuleCollider* shape = capsule();
    if (!shape || !shape->activeAndEnabled()) {
        o.setPosition(o.position() + displacement);
        return;
    }
    const ColliderShape start = shape->worldShape();
    const float partLength = std::max(start.radius, 0.01f) * 0.5f;
    // Clamped before the conversion: a long move's part count would not fit an int.
    const int parts = static_cast<int>(std::clamp(std::ceil(length / partLength), 1.0f, float(kMaxParts)));

    // One query covers the whole move; main thread only, so one buffer serves every character.
    static std::vector<ColliderShape> blockers;
    world().service<engine::Physics>().findBlockers(o, start.center + displacement * 0.5f,
                                   start.boundingRadius() + length * 0.5f, blockers);

    glm::vec3 offset(0.0f);
    for (int part = 0; part < parts; ++part) {
        offset += displacement / static_cast<float>(parts);
        for (int i = 0; i < kPushesPerPart; ++i) {
            ColliderShape here = shifted(start, offset);
            glm::vec3 deepest(0.0f), push;
            for (const ColliderShape& blocker : blockers)
                if (here.separation(blocker, push) && glm::dot(push, push) > glm::dot(deepest, deepest)) deepest = push;
            float depth = glm::length(deepest);
            if (depth <= 0.0f) break;
            offset += deepest;
            float up = deepest.y / depth;
            if (up >= kFloorNormal) grounded_ = true;
            if (up <= -kFloorNormal) hitAbove_ = true;
        }
    }
    o.setPosition(o.position() + offset);
}

}  // namespace engine

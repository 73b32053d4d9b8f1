// The navigation agent's straight move towards its destination.

#include "engine/physics/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::NavAgent, "NavAgent") {
    d.base<engine::Body>();
    d.field("speed", &engine::NavAgent::speed);
    d.field("destination", &engine::NavAgent::destination);
    d.field("hasDestination", &engine::NavAgent::hasDestination);
    d.field("stopped", &engine::NavAgent::stopped);
    d.method("setStopped", &engine::NavAgent::setStopped);
}

namespace engine {

void NavAgent::setDestination(const glm::vec3& target) {
    destination = target;
    hasDestination = true;
}

void NavAgent::warp(const glm::vec3& position) {
    object().setPosition(position);
    destination = position;
    hasDestination = false;
}

float NavAgent::remainingDistance() const {
    return hasDestination ? glm::distance(object().position(), destination) : 0.0f;
}

void NavAgent::stepMovement(double dt) {
    if (stopped || !hasDestination || dt <= 0.0 || speed <= 0.0f) return;
    Object& o = object();
    glm::vec3 from = o.position();
    glm::vec3 toGo = destination - from;
    float distance = glm::length(toGo);
    if (distance <= 0.0f) return;
    float step = static_cast<float>(speed * dt);
    glm::vec3 move = step >= distance ? toGo : toGo * (step / distance);
    // Landing exactly on the destination keeps rounding from leaving the agent a hair short of it.
    o.setPosition(step >= distance ? destination : from + move);
    // Face the way it went, about the vertical axis only; a purely vertical move keeps the heading.
    if (move.x * move.x + move.z * move.z > 1e-12f) {
        float yaw = std::atan2(move.x, move.z);  // forward is +z
        o.setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace engine

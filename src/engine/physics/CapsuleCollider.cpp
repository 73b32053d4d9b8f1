// The capsule collider's placement in world space.

#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::CapsuleCollider, "CapsuleCollider") {
    d.base<engine::Collider>();
    d.field("radius", &engine::CapsuleCollider::radius);
    d.field("height", &engine::CapsuleCollider::height);
}

namespace engine {

ColliderShape CapsuleCollider::worldShape() const {
    glm::vec3 c, scale;
    glm::mat3 axes;
    placement(c, axes, scale);
    // The radius follows the two axes across the capsule, the height the axis along it.
    float r = std::abs(radius) * std::max(scale.x, scale.z);
    float halfSegment = std::max(0.0f, std::abs(height) * scale.y * 0.5f - r);
    glm::vec3 up = axes[1] * halfSegment;
    return ColliderShape::capsule(c - up, c + up, r);
}

}  // namespace engine

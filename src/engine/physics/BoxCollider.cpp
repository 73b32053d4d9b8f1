// The box collider's placement in world space.

#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::BoxCollider, "BoxCollider") {
    d.base<engine::Collider>();
    d.field("size", &engine::BoxCollider::size);
}

namespace engine {

ColliderShape BoxCollider::worldShape() const {
    glm::vec3 c, scale;
    glm::mat3 axes;
    placement(c, axes, scale);
    return ColliderShape::box(c, axes, glm::abs(size) * scale * 0.5f);
}

}  // namespace engine

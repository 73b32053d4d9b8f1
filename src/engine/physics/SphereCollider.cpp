// The sphere collider's placement in world space.

#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Reflect.h"

// Registers the radius along with the base collider's fields and turns the object's placement into
// a world-space sphere.
ENGINE_COMPONENT(engine::SphereCollider, "SphereCollider") {
    d.base<engine::Collider>();
    d.field("radius", &engine::SphereCollider::radius);
}

namespace engine {

ColliderShape SphereCollider::worldShape() const {
    glm::vec3 c, scale;
    glm::mat3 axes;
    placement(c, axes, scale);
    // The axes go unused, since turning a sphere changes nothing; radius 0.5 under scale (1, 3, 2)
    // gives 1.5.
    return ColliderShape::sphere(c, radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine

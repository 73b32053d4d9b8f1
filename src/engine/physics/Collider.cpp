// The collider base: registration with the world's physics and the object's world placement.

#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::Collider, "Collider") {
    d.field("isTrigger", &engine::Collider::isTrigger);
    d.field("center", &engine::Collider::center);
}

namespace engine {

void Collider::onEnable() { world().service<engine::Physics>().addCollider(*this); }

void Collider::onDisable() { world().service<engine::Physics>().removeCollider(*this); }

void Collider::placement(glm::vec3& worldCenter, glm::mat3& axes, glm::vec3& scale) const {
    glm::mat4 m = object().worldMatrix();
    worldCenter = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 column(m[i]);
        float length = glm::length(column);
        scale[i] = length;
        // A zero scale flattens the shape along that axis; any unit axis will do for it.
        axes[i] = length > 1e-12f ? column / length : glm::vec3(i == 0, i == 1, i == 2);
    }
}

}  // namespace engine

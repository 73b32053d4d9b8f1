#pragma once
// A box-shaped collider: `size` along the object's own axes, turned and scaled with the object.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full extents in the object's own space

    ColliderShape worldShape() const override;
};

}  // namespace engine

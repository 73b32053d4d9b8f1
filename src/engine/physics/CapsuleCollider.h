#pragma once
// A capsule-shaped collider standing along the object's own up axis: `height` from end to end,
// caps included.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // a height below twice the radius makes a sphere

    ColliderShape worldShape() const override;
};

}  // namespace engine

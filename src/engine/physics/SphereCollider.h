#pragma once
// A sphere-shaped collider; under non-uniform scale it takes the largest axis scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape worldShape() const override;
};

}  // namespace engine

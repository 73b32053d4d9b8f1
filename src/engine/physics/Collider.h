#pragma once
// The base of every collider: a shape on its object that trigger events test for overlap.

#include <glm/glm.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/core/Component.h"

namespace engine {

class Physics;

// A collider takes part in trigger tests while it is enabled and its object is active in the
// hierarchy; disabling it, or hiding its object, ends every overlap it was in.
// Its shape follows the object's world placement: position, the full rotation and the scale of the
// object and its parents (a shear from non-uniform scale under rotation is ignored).
class Collider : public Component {
public:
    bool isTrigger = false;  // a trigger reports entries instead of blocking
    glm::vec3 center{0.0f};  // the shape's centre in the object's own space

    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

    // The shape where it stands now.
    virtual ColliderShape worldShape() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    // The world centre, the unit axes and the scale along each axis of the object's placement.
    void placement(glm::vec3& worldCenter, glm::mat3& axes, glm::vec3& scale) const;

private:
    friend class Physics;
    int physicsSlot_ = -1;  // index in the physics list while registered
};

}  // namespace engine

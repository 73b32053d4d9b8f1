#pragma once
// The base of components that move their object in the physics step (navigation agents, characters).

#include "engine/core/Component.h"

namespace engine {

class Physics;

// While a body is enabled on an active object, the physics step moves it first, and the colliders
// on its own object count as a moving body for trigger events: an entry is reported only between
// a moving body's collider and a trigger collider of another object. Colliders on other objects,
// the body's children included, do not move with it in that sense.
class Body : public Component {
public:
    Body() = default;
    Body(const Body& other) : Component(other) {}

    // Moves the object for one physics step of `dt` seconds of scaled time.
    virtual void stepMovement(double dt) = 0;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    int physicsSlot_ = -1;  // index in the physics list while registered
};

}  // namespace engine

// Bodies register with the world's physics while they are enabled and active.

#include "engine/physics/Body.h"

#include "engine/physics/Physics.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::Body, "Body") {}

namespace engine {

void Body::onEnable() { world().service<engine::Physics>().addBody(*this); }

void Body::onDisable() { world().service<engine::Physics>().removeBody(*this); }

}  // namespace engine

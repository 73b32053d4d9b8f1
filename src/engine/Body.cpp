// Bodies register with the world's physics while they are enabled and active.

#include "engine/Body.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/World.h"

ENGINE_COMPONENT(engine::Body, "Body") {}

namespace engine {

void Body::onEnable() { world().physics().addBody(*this); }

void Body::onDisable() { world().physics().removeBody(*this); }

}  // namespace engine

// The delayed self-destruction.

#include "engine/fx/SelfDestruct.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::SelfDestruct, "SelfDestruct") { d.field("delay", &engine::SelfDestruct::delay); }

namespace engine {

// Scheduled in onCreate, before the world's create steps, so a step that fails cannot keep the object alive.
void SelfDestruct::onCreate() { world().destroy(&object(), delay); }

}  // namespace engine

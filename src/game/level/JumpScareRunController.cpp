// A scare that runs straight at a target and is removed when it gets there.

#include "game/level/JumpScareRunController.h"

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(JumpScareRunController, "JumpScareRunController") {
    d.field("Parent", &JumpScareRunController::Parent);
    d.field("target", &JumpScareRunController::target);
    d.field("speed", &JumpScareRunController::speed);
    d.field("reach", &JumpScareRunController::reach);
}

void JumpScareRunController::onFrame() {
    engine::Object& self = object();
    const glm::vec3 from = self.position();
    const glm::vec3 to = target->position();
    const float distance = glm::distance(from, to);
    if (distance > reach) {
        // A step that would pass the target ends on it.
        const float step = speed * static_cast<float>(world().time().frameTime);
        self.setPosition(distance <= step ? to : from + (to - from) * (step / distance));
        return;
    }
    world().destroy(&*Parent);
    // The run ends here also when Parent does not hold the mover.
    setEnabled(false);
}

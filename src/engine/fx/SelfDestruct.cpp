// The delayed self-destruction and its added creation steps.

#include "engine/fx/SelfDestruct.h"

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(engine::SelfDestruct, "SelfDestruct") { d.field("delay", &engine::SelfDestruct::delay); }

namespace engine {

namespace {

std::vector<SelfDestruct::CreateStep>& createSteps() {
    static std::vector<SelfDestruct::CreateStep> steps;
    return steps;
}

}  // namespace

void SelfDestruct::addCreateStep(CreateStep step) { createSteps().push_back(std::move(step)); }

void SelfDestruct::onCreate() {
    // Scheduled first, so a step that fails cannot keep the object alive.
    world().destroy(&object(), delay);
    for (const CreateStep& step : createSteps()) step(*this);
}

}  // namespace engine

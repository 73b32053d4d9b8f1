// The look area: drag steps in screen pixels become look turns in degrees.

#include "engine/platform/TouchLookArea.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"

ENGINE_COMPONENT(engine::TouchLookArea, "TouchLookArea") {
    d.field("degreesAcrossWidth", &engine::TouchLookArea::degreesAcrossWidth);
}

namespace engine {

void TouchLookArea::onDragStep(const PointerEvent& event) {
    const float width = static_cast<float>(std::max(world().service<AppServices>().screenWidth, 1));
    world().service<TouchInput>().addLook(event.delta * (degreesAcrossWidth / width));
}

}  // namespace engine

// The drag threshold that follows the screen's density.

#include "game/menus/uiSCrollerAdjustment.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/platform/AppServices.h"

ENGINE_COMPONENT(uiSCrollerAdjustment, "uiSCrollerAdjustment") {
    d.field("eventSystem", &uiSCrollerAdjustment::eventSystem);
    d.field("referenceDPI", &uiSCrollerAdjustment::referenceDPI);
    d.field("referencePixelDrag", &uiSCrollerAdjustment::referencePixelDrag);
    d.field("runOnAwake", &uiSCrollerAdjustment::runOnAwake);
    d.method("UpdatePixelDrag", &uiSCrollerAdjustment::UpdatePixelDrag);
}

void uiSCrollerAdjustment::onCreate() {
    if (runOnAwake) UpdatePixelDrag(world().service<engine::AppServices>().density);
}

void uiSCrollerAdjustment::UpdatePixelDrag(float screenDpi) {
    if (!eventSystem) {
        engine::log::warning(object().path() + " uiSCrollerAdjustment: Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to the script");
        return;
    }
    // A reference density of 0 has no ratio: the threshold stays as it is rather than becoming a
    // division by zero.
    if (referenceDPI == 0) {
        engine::log::warning(object().path() + " uiSCrollerAdjustment: referenceDPI is 0; the drag threshold stays at " +
                             std::to_string(eventSystem->dragThreshold) + " pixels");
        return;
    }
    const float ratio = screenDpi / static_cast<float>(referenceDPI);
    const float value = referencePixelDrag * ratio;
    // The nearest integer, halves to the even neighbour (the default rounding mode, made sure of).
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(value);
    std::fesetround(mode);
    if (!std::isfinite(rounded) || rounded < static_cast<float>(std::numeric_limits<int>::min()) ||
        rounded >= static_cast<float>(std::numeric_limits<int>::max())) {
        engine::log::warning(object().path() + " uiSCrollerAdjustment: a drag threshold of " + std::to_string(value) +
                             " pixels is out of range; it stays at " + std::to_string(eventSystem->dragThreshold));
        return;
    }
    eventSystem->dragThreshold = static_cast<int>(rounded);
}

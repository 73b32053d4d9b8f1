// Registration of the UI canvas and its scale on the current screen.

#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

ENGINE_COMPONENT(engine::Canvas, "Canvas") {
    d.field("scaleFactor", &engine::Canvas::scaleFactor);
    d.field("referenceResolution", &engine::Canvas::referenceResolution);
}

namespace engine {

float Canvas::pixelScale() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return scaleFactor;
    const AppServices& app = object().world().service<AppServices>();
    return scaleFactor * std::min(app.screenWidth / referenceResolution.x, app.screenHeight / referenceResolution.y);
}

}  // namespace engine

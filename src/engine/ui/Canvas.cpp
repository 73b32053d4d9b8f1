// Registration of the UI canvas.

#include "engine/ui/Canvas.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Canvas, "Canvas") {
    d.field("scaleFactor", &engine::Canvas::scaleFactor);
}

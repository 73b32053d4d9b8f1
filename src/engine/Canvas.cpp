// Registration of the UI canvas.

#include "engine/Canvas.h"

#include "engine/Reflect.h"

ENGINE_COMPONENT(engine::Canvas, "Canvas") {
    d.field("scaleFactor", &engine::Canvas::scaleFactor);
}

// Registration of the fog's settings.

#include "engine/render/Fog.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Fog, "Fog") {
    d.field("color", &engine::Fog::color);
    d.field("start", &engine::Fog::start);
    d.field("end", &engine::Fog::end);
}

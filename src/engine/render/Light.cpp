// The light's registration: its fields and the names of its kinds.

#include "engine/render/Light.h"

#include "engine/core/Reflect.h"

ENGINE_ENUM(engine::Light::Kind, "LightKind", {{"Spot", 0}, {"Point", 1}, {"Directional", 2}});

ENGINE_COMPONENT(engine::Light, "Light") {
    d.field("kind", &engine::Light::kind);
    d.field("intensity", &engine::Light::intensity);
    d.field("color", &engine::Light::color);
    d.field("range", &engine::Light::range);
    d.field("spotAngle", &engine::Light::spotAngle);
}

// The mesh renderer's registration: its fields and the names of its shapes.

#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"

ENGINE_ENUM(engine::MeshRenderer::Shape, "MeshShape", {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Plane", 3}});

ENGINE_COMPONENT(engine::MeshRenderer, "MeshRenderer") {
    d.field("shape", &engine::MeshRenderer::shape);
    d.field("color", &engine::MeshRenderer::color);
    d.field("emissive", &engine::MeshRenderer::emissive);
}

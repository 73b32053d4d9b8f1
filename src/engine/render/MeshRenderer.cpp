// The mesh renderer's registration: its fields (its texture an asset, as a raw image's) and the names
// of its shapes; and its placement.

#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Texture.h"

ENGINE_ENUM(engine::MeshRenderer::Shape, "MeshShape", {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Plane", 3}});

ENGINE_COMPONENT(engine::MeshRenderer, "MeshRenderer") {
    d.field("shape", &engine::MeshRenderer::shape);
    d.field("size", &engine::MeshRenderer::size);
    d.field("center", &engine::MeshRenderer::center);
    d.field("color", &engine::MeshRenderer::color);
    d.field("emissive", &engine::MeshRenderer::emissive);
    d.field("texture", &engine::MeshRenderer::texture);
}

namespace engine {

glm::mat4 MeshRenderer::modelMatrix() const {
    return glm::scale(glm::translate(object().worldMatrix(), center), size);
}

}  // namespace engine

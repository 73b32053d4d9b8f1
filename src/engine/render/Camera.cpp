// Registration of the camera's settings, and which camera a window shows.

#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

// Registers the camera's fields by name for data, and answers two questions: whether a camera
// draws a given layer, and which camera of a world is shown.
ENGINE_COMPONENT(engine::Camera, "Camera") {
    d.field("fieldOfView", &engine::Camera::fieldOfView);
    d.field("nearClip", &engine::Camera::nearClip);
    d.field("farClip", &engine::Camera::farClip);
    d.field("depth", &engine::Camera::depth);
    d.field("hiddenLayers", &engine::Camera::hiddenLayers);
}

namespace engine {

bool Camera::showsLayer(int layer) const {
    return std::find(hiddenLayers.begin(), hiddenLayers.end(), layer) == hiddenLayers.end();
}

const Camera* Camera::shown(const World& world) {
    const Camera* camera = nullptr;
    world.walkActive([&](Object& o) {
        const Camera* c = o.get<Camera>();
        // The >= lets a later camera replace one of equal depth: depths 0, 1, 1 in walk order give
        // the third.
        if (c && c->enabled() && (!camera || c->depth >= camera->depth)) camera = c;
        return false;
    });
    return camera;
}

}  // namespace engine

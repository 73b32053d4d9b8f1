// Registration of the camera's settings.

#include "engine/render/Camera.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Camera, "Camera") {
    d.field("fieldOfView", &engine::Camera::fieldOfView);
    d.field("nearClip", &engine::Camera::nearClip);
    d.field("farClip", &engine::Camera::farClip);
}

#pragma once
// A camera's viewing settings; nothing is drawn headless, but the settings live in data and code.

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // units in front of the camera
    float farClip = 1000.0f;
};

}  // namespace engine

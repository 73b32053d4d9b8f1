#pragma once
// A camera's viewing settings; nothing is drawn headless, but the settings live in data and code.

#include "engine/core/Component.h"
#include "engine/core/List.h"

namespace engine {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // units in front of the camera
    float farClip = 1000.0f;
    float depth = 0.0f;         // which of several live cameras is shown: see shown()
    // Object layers (0..31) whose meshes this camera leaves out: a camera at a character's eyes
    // leaves out the layer of the character's own body, which would block its view.
    List<int> hiddenLayers;

    // Whether the meshes of an object on `layer` show in this camera.
    bool showsLayer(int layer) const;

    // The camera a window shows: of the live cameras the one of the highest depth and, of equals,
    // the last in hierarchy order, as if each drew over the ones before it. Null without one.
    static const Camera* shown(const World& world);
};

}  // namespace engine

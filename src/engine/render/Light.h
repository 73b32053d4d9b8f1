#pragma once
// A light on an object: its kind, intensity, colour and reach. Nothing is lit headless; the settings
// live in data and code.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    // Named LightKind in data. The field is `kind` because "type" names the component in scene data.
    enum class Kind { Spot = 0, Point = 1, Directional = 2 };

    Kind kind = Kind::Point;
    float intensity = 1.0f;
    Color color;
    float range = 10.0f;      // units a spot or point light reaches; a directional light ignores it
    float spotAngle = 30.0f;  // degrees across a spot light's cone
};

}  // namespace engine

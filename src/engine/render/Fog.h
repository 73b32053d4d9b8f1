#pragma once
// Distance fog of a scene: what lies beyond `start` fades into the colour, fully at `end` (units from
// the camera). The first live one is used; without one there is no fog.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Fog : public Component {
public:
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float start = 10.0f;
    float end = 50.0f;
};

}  // namespace engine

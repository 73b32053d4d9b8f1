#pragma once
// The root of a screen-space UI tree: its scale factor maps UI units to screen pixels on a screen of
// the reference resolution; on other screens the canvas scales with the screen, by the smaller of the
// width and height ratios, so the whole layout stays on a landscape screen of any size.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    float scaleFactor = 1.0f;                       // screen pixels per UI unit at the reference size
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // pixels; 0 in either turns the screen scaling off

    // Screen pixels per UI unit on the world's screen now.
    float pixelScale() const;
};

}  // namespace engine

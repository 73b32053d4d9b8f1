#pragma once
// The root of a screen-space UI tree: its scale factor maps UI units to screen pixels.

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    float scaleFactor = 1.0f;  // screen pixels per UI unit
};

}  // namespace engine

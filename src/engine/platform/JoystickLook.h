#pragma once
// One drawn part of the touch-input kit's joystick (its base or its knob) and its colour.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class JoystickLook : public Component {
public:
    Color color;
};

}  // namespace engine

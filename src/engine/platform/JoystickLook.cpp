// Registration of a drawn part of the touch-input kit's joystick.

#include "engine/platform/JoystickLook.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::JoystickLook, "JoystickLook") {
    d.field("color", &engine::JoystickLook::color);
}

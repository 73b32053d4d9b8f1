// The touch-input kit's touch button: its virtual button and its press animation.

#include "engine/platform/TouchButtonLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"

ENGINE_COMPONENT(engine::TouchButtonLook, "TouchButtonLook") {
    d.field("color", &engine::TouchButtonLook::color);
    d.field("buttonName", &engine::TouchButtonLook::buttonName);
    d.field("pressedScale", &engine::TouchButtonLook::pressedScale);
    d.field("animationSpeed", &engine::TouchButtonLook::animationSpeed);
}

namespace engine {

void TouchButtonLook::onCreate() { restingScale_ = object().localScale; }

void TouchButtonLook::onDisable() {
    if (held_) world().service<engine::TouchInput>().release(buttonName);
    held_ = false;
}

void TouchButtonLook::onFrame() {
    // Real time: the look answers the finger while the game is paused too.
    const float target = held_ ? pressedScale : 1.0f;
    if (share_ == target) return;  // at rest: the object's scale is left to whoever sets it
    const float step = std::clamp(animationSpeed * static_cast<float>(world().time().unscaledFrameTime), 0.0f, 1.0f);
    share_ += (target - share_) * step;
    if (std::abs(target - share_) < 1e-3f) share_ = target;
    object().localScale = restingScale_ * share_;
}

void TouchButtonLook::onPointerPressed(const PointerEvent&) {
    held_ = true;
    world().service<engine::TouchInput>().press(buttonName);
}

void TouchButtonLook::onPointerReleased(const PointerEvent&) {
    held_ = false;
    world().service<engine::TouchInput>().release(buttonName);
}

}  // namespace engine

// The UI button: its registration and the click.

#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Button, "Button") {
    d.field("interactable", &engine::Button::interactable);
    d.field("onClick", &engine::Button::onClick);
    d.method("click", &engine::Button::click);
}

namespace engine {

bool Button::click() {
    // Checked here as well as in takesPointer(), since click() is also registered as a method and
    // can be called without a pointer.
    if (!interactable || !activeAndEnabled()) return false;
    onClick.invoke(*this, "onClick");
    return true;
}

// Not interactable is tested first, so it wins over a press still held.
Color Button::stateTint() const {
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed_) return {0.78f, 0.78f, 0.78f, 1.0f};
    return {};
}

// The event system skips disabled receivers, so a release might never arrive to clear the press.
void Button::onDisable() { pressed_ = false; }
void Button::onPointerPressed(const PointerEvent&) { pressed_ = true; }
void Button::onPointerReleased(const PointerEvent&) { pressed_ = false; }
void Button::onPointerClicked(const PointerEvent&) { click(); }

}  // namespace engine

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
    if (!interactable || !activeAndEnabled()) return false;
    onClick.invoke(*this, "onClick");
    return true;
}

void Button::onPointerClicked(const PointerEvent&) { click(); }

}  // namespace engine

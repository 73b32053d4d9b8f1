#pragma once
// A UI button: a click runs the bindings and listeners of its onClick event. A pointer released on
// it without a drag is a click. Its look is the Image on its object, tinted by the button's state:
// as it is while it rests, darker while a pointer holds it down, darker and half see-through while it
// is not interactable.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class Button : public Component, public PointerReceiver {
public:
    bool interactable = true;
    Event onClick;

    // A press of the button: onClick runs only when the button is interactable, enabled and on an
    // object active in the hierarchy, as a player could only press it then. Returns whether it ran.
    bool click();

    // Held down by a pointer now (pressed on it and not yet released).
    bool pressed() const { return pressed_; }
    // What the button's state multiplies its image's colour by.
    Color stateTint() const;

    void onDisable() override;
    void onPointerPressed(const PointerEvent& event) override;
    void onPointerReleased(const PointerEvent& event) override;
    void onPointerClicked(const PointerEvent& event) override;
    bool takesPointer() const override { return interactable; }

private:
    bool pressed_ = false;
};

}  // namespace engine

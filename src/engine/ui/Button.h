#pragma once
// A UI button: a click runs the bindings and listeners of its onClick event. A pointer released on
// it without a drag is a click.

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

    void onPointerClicked(const PointerEvent& event) override;
    bool takesPointer() const override { return interactable; }
};

}  // namespace engine

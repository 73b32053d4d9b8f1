#pragma once
// A UI button: a click runs the bindings and listeners of its onClick event.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Event onClick;

    // A press of the button: onClick runs only when the button is interactable, enabled and on an
    // object active in the hierarchy, as a player could only press it then. Returns whether it ran.
    bool click();
};

}  // namespace engine

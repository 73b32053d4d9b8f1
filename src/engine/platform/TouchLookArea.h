#pragma once
// The touch-input kit's look area: a drag on it (a finger, or the mouse with its button held) turns
// the view, as on a phone, through the touch input's look. It lies under the other controls, so a
// drag that begins on a joystick or a button stays theirs.

#include "engine/core/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class TouchLookArea : public Component, public PointerReceiver {
public:
    // How far a drag across the whole width of the screen turns the view; a vertical drag turns it by
    // the same degrees per pixel.
    float degreesAcrossWidth = 180.0f;

    void onDragStep(const PointerEvent& event) override;
    bool takesDrag() const override { return true; }
};

}  // namespace engine

#pragma once
// What a UI element hears of the pointer: pressed, released, clicked and the three steps of a drag,
// delivered by the UI event system to the components of the element under the pointer.

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    int pointer = 0;                 // a touch's finger id, or TouchInput::kMouse
    glm::vec2 position{0.0f};        // screen pixels, origin at the bottom-left corner, y up
    glm::vec2 pressPosition{0.0f};   // where the pointer went down
    glm::vec2 delta{0.0f};           // the movement since this pointer's previous change, in pixels
};

// A component that also derives from this takes pointer events on its object's rectangle. The
// element under the pointer when it went down receives every later event of that press, but for a
// drag: that goes to the nearest element, from the pressed one up through its parents, with a
// receiver that moves with drags (a button inside a scroll view: the view scrolls), else to the
// pressed element itself.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void onPointerPressed(const PointerEvent& /*event*/) {}
    virtual void onPointerReleased(const PointerEvent& /*event*/) {}
    // Released over the element it went down on, without a drag in between.
    virtual void onPointerClicked(const PointerEvent& /*event*/) {}
    // Once the pointer has moved the event system's drag threshold away from where it went down.
    virtual void onDragBegin(const PointerEvent& /*event*/) {}
    virtual void onDragStep(const PointerEvent& /*event*/) {}
    virtual void onDragEnd(const PointerEvent& /*event*/) {}
    // Whether the element is interactable now; one that is not is passed over by the hit test.
    virtual bool takesPointer() const { return true; }
    // Whether it moves with drags (a slider, a scroll view, a joystick), so that a drag that begins on
    // an element within it is its drag.
    virtual bool takesDrag() const { return false; }
};

}  // namespace engine

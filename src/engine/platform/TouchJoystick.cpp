// The touch-input kit's joystick: the knob follows the finger within its range and drives the axes.

#include "engine/platform/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectArea.h"

// Adds up drag steps into a knob offset, kept in UI units and limited to the movement range.
// Dragging and centring both go through place, which stores the offset, moves the knob and sets
// the axes together, so the three stay in step.
ENGINE_COMPONENT(engine::TouchJoystick, "TouchJoystick") {
    d.field("horizontalAxis", &engine::TouchJoystick::horizontalAxis);
    d.field("verticalAxis", &engine::TouchJoystick::verticalAxis);
    d.field("movementRange", &engine::TouchJoystick::movementRange);
}

namespace engine {

// Centring only a knob that is off centre: axes that something else set are left alone.
void TouchJoystick::onDisable() {
    if (offset_ != glm::vec2(0.0f)) place(glm::vec2(0.0f));
}

void TouchJoystick::onDragStep(const PointerEvent& event) {
    const RectArea* rect = object().get<RectArea>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    // Drag steps are divided by the canvas scale to get UI units; without a canvas or a positive
    // scale they count one to one.
    const float factor = canvas && canvas->pixelScale() > 0.0f ? canvas->pixelScale() : 1.0f;
    glm::vec2 next = offset_ + event.delta / factor;
    const float length = glm::length(next);
    const float range = std::max(movementRange, 0.0f);
    // With range 100, (120, 160) has length 200 and becomes (60, 80). The excess is not kept, so
    // dragging back moves the knob at once.
    if (length > range) next = length > 0.0f ? next * (range / length) : glm::vec2(0.0f);
    place(next);
}

void TouchJoystick::onPointerReleased(const PointerEvent&) {
    if (offset_ != glm::vec2(0.0f)) place(glm::vec2(0.0f));
}

void TouchJoystick::place(glm::vec2 offset) {
    offset_ = offset;
    const auto& children = object().children();
    if (children.size() > 1)
        if (RectArea* knob = children[1]->get<RectArea>()) knob->anchoredPosition = offset;
    // An offset of (60, 80) in a range of 100 gives axes 0.6 and 0.8; a range of 0 or less gives
    // 0.
    const glm::vec2 axes = movementRange > 0.0f ? offset / movementRange : glm::vec2(0.0f);
    world().service<engine::TouchInput>().setAxis(horizontalAxis, axes.x);
    world().service<engine::TouchInput>().setAxis(verticalAxis, axes.y);
}

}  // namespace engine

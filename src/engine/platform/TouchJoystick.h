#pragma once
// The touch-input kit's joystick: dragging on it moves its knob (child 1, over the base at child 0)
// within a range and sets two virtual axes from the knob's offset; letting go centres both.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class TouchJoystick : public Component, public PointerReceiver {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 100.0f;  // UI units from the centre at which an axis reads 1

    void onDisable() override;  // a hidden joystick lets go
    void onDragStep(const PointerEvent& event) override;
    void onPointerReleased(const PointerEvent& event) override;
    bool takesDrag() const override { return true; }

    glm::vec2 offset() const { return offset_; }

private:
    void place(glm::vec2 offset);
    glm::vec2 offset_{0.0f};
};

}  // namespace engine

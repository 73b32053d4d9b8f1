#pragma once
// The touch-input kit's animated look of a touch button: holding a finger on it holds the kit's
// virtual button of that name, and the look shrinks towards its pressed size while held.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class TouchButtonLook : public Component, public PointerReceiver {
public:
    Color color;                       // the look's tint
    std::string buttonName = "Jump";   // the virtual button it holds
    float pressedScale = 0.9f;         // the look's scale, as a share of its resting scale, while held
    float animationSpeed = 12.0f;      // how fast the scale follows, per second of real time

    void onCreate() override;
    void onDisable() override;  // a hidden button lets go of its virtual button
    void onFrame() override;
    void onPointerPressed(const PointerEvent& event) override;
    void onPointerReleased(const PointerEvent& event) override;

    bool held() const { return held_; }

private:
    glm::vec3 restingScale_{1.0f};
    float share_ = 1.0f;  // the current scale as a share of the resting one
    bool held_ = false;
};

}  // namespace engine

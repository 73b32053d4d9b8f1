#pragma once
// A UI slider: a value within a range; a change through setValue tells the onValueChanged event.
// A pointer pressed on it, and dragged, sets the value at the pointer: the rectangle's left edge is
// the minimum and its right edge the maximum. It is drawn as a track across its rectangle, filled
// from the left up to the value, with a handle at the value.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class Slider : public Component, public PointerReceiver {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;         // write it through setValue or setValueQuietly to keep it in range
    bool wholeNumbers = false;  // values round to the nearest integer
    Event onValueChanged;       // carries the new value

    // Clamps (and rounds) `v`; when that changes the value, stores it and tells onValueChanged.
    void setValue(float v);
    // Clamps (and rounds) `v` and stores it without telling anyone.
    void setValueQuietly(float v);
    // `v` as the slider would hold it.
    float constrain(float v) const;
    // The value's share of the range, 0 at the minimum and 1 at the maximum (0 for an empty range).
    float share() const;
    // The value (constrained) at a screen point, from where it lies across the rectangle; the value as
    // it is without a rectangle.
    float valueAt(glm::vec2 screenPoint) const;

    void onPointerPressed(const PointerEvent& event) override;
    void onDragStep(const PointerEvent& event) override;
    bool takesDrag() const override { return true; }

    // A slider comes to life holding a value of its range, whatever the data said.
    void onEnable() override;
};

}  // namespace engine

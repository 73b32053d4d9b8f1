#pragma once
// A UI slider: a value within a range; a change through setValue tells the onValueChanged event.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Slider : public Component {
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

    // A slider comes to life holding a value of its range, whatever the data said.
    void onEnable() override;
};

}  // namespace engine

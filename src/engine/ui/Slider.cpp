// The UI slider: its registration, range and notification rules.

#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Slider, "Slider") {
    d.field("minValue", &engine::Slider::minValue);
    d.field("maxValue", &engine::Slider::maxValue);
    d.field("value", &engine::Slider::value);
    d.field("wholeNumbers", &engine::Slider::wholeNumbers);
    d.field("onValueChanged", &engine::Slider::onValueChanged);
}

namespace engine {

float Slider::constrain(float v) const {
    // A range given the wrong way round still bounds the value rather than making clamp undefined.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (std::isnan(v)) v = low;
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    const float next = constrain(v);
    if (next == value) return;
    value = next;
    onValueChanged.invoke(*this, "onValueChanged", value);
}

void Slider::setValueQuietly(float v) { value = constrain(v); }

void Slider::onEnable() { setValueQuietly(value); }

}  // namespace engine

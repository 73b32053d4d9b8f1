// The UI slider: its registration, range and notification rules.

#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectArea.h"

// Pointer presses and drags both go through valueAt(), which turns a screen point into a
// constrained value, and then setValue(), which notifies listeners when that value differs from
// the held one. Enabling takes the quiet path, so bringing loaded data into range raises no event.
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
    // std::clamp passes NaN through, so NaN is turned into the low bound first.
    if (std::isnan(v)) v = low;
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    const float next = constrain(v);
    if (next == value) return;
    // Stored before the event, so a listener that reads the slider sees the new value.
    value = next;
    onValueChanged.invoke(*this, "onValueChanged", value);
}

void Slider::setValueQuietly(float v) { value = constrain(v); }

void Slider::onEnable() { setValueQuietly(value); }

float Slider::share() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::valueAt(glm::vec2 screenPoint) const {
    const RectArea* rect = object().get<RectArea>();
    if (!rect) return value;
    const float width = rect->screenSize().x;
    const float left = rect->screenCenter().x - width * 0.5f;
    // With range 0 to 10 and a rectangle 200 wide centred at x 300, a point at x 250 gives (250 -
    // 200) / 200 = 0.25, so 2.5.
    const float along = width > 0.0f ? std::clamp((screenPoint.x - left) / width, 0.0f, 1.0f) : 0.0f;
    return constrain(minValue + (maxValue - minValue) * along);
}

void Slider::onPointerPressed(const PointerEvent& event) { setValue(valueAt(event.position)); }
void Slider::onDragStep(const PointerEvent& event) { setValue(valueAt(event.position)); }

}  // namespace engine

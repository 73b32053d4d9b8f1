// The UI scroll view: its registration, where the scroll puts its content, and the drag that scrolls it.

#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectArea.h"

ENGINE_COMPONENT(engine::ScrollView, "ScrollView") {
    d.field("horizontalPosition", &engine::ScrollView::horizontalPosition);
}

namespace engine {

glm::vec2 ScrollView::contentShift() const {
    if (!enabled() || object().children().empty()) return glm::vec2(0.0f);
    const RectArea* view = object().get<RectArea>();
    const RectArea* content = object().children().front()->get<RectArea>();
    if (!view || !content) return glm::vec2(0.0f);
    const float overhang = std::max(content->size.x - view->size.x, 0.0f);
    return {-static_cast<float>(horizontalPosition) * overhang, 0.0f};
}

void ScrollView::onDragStep(const PointerEvent& event) {
    if (object().children().empty()) return;
    const RectArea* view = object().get<RectArea>();
    const RectArea* content = object().children().front()->get<RectArea>();
    if (!view || !content) return;
    // The overhang in screen pixels, as the canvas and the scales above the content draw it.
    const float pixelsPerUnit = view->size.x > 0.0f ? view->screenSize().x / view->size.x : 0.0f;
    const float overhang = std::max(content->size.x - view->size.x, 0.0f) * pixelsPerUnit;
    if (!(overhang > 0.0f)) return;
    horizontalPosition = static_cast<float>(horizontalPosition) - event.delta.x / overhang;
}

}  // namespace engine

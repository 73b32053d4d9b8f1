// Registration of the UI scroll view.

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

}  // namespace engine

// The UI rectangle: its registration and the accessors that reach the object's own placement.

#include "engine/ui/RectArea.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::RectArea, "RectArea") {
    d.field("anchoredPosition", &engine::RectArea::anchoredPosition);
    d.field("size", &engine::RectArea::size);
    d.method("setShown", &engine::RectArea::setShown);
}

namespace engine {

glm::vec3 RectArea::localScale() const { return object().localScale; }
void RectArea::setLocalScale(const glm::vec3& scale) { object().localScale = scale; }
int RectArea::siblingIndex() const { return object().siblingIndex(); }
void RectArea::setSiblingIndex(int index) { object().setSiblingIndex(index); }
void RectArea::setShown(bool on) { object().setOwnActive(on); }

}  // namespace engine

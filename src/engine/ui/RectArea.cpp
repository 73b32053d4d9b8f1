// The UI rectangle: its registration, the accessors that reach the object's own placement, and its
// place on the screen.

#include "engine/ui/RectArea.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

ENGINE_COMPONENT(engine::RectArea, "RectArea") {
    d.field("anchoredPosition", &engine::RectArea::anchoredPosition);
    d.field("size", &engine::RectArea::size);
    d.field("letsPointerThrough", &engine::RectArea::letsPointerThrough);
    d.method("setShown", &engine::RectArea::setShown);
}

namespace engine {

glm::vec3 RectArea::localScale() const { return object().localScale; }
void RectArea::setLocalScale(const glm::vec3& scale) { object().localScale = scale; }
int RectArea::siblingIndex() const { return object().siblingIndex(); }
void RectArea::setSiblingIndex(int index) { object().setSiblingIndex(index); }
void RectArea::setShown(bool on) { object().setOwnActive(on); }

void RectArea::setLastSibling() { object().setSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace engine

namespace engine {

namespace {

// The object of the canvas that `rect` belongs to, or null.
const Object* canvasObject(const RectArea& rect) {
    for (const Object* o = &rect.object(); o; o = o->parent())
        if (o->get<Canvas>()) return o;
    return nullptr;
}

// The element's centre in UI units from the canvas's middle, and the scale of its own size: from the
// canvas down, each offset is scaled by the scales above it, and each scale multiplies the next.
// `offsetScale`, when asked for, gets the scale of the element's own anchored position.
void placeInCanvas(const RectArea& rect, glm::vec2& centre, glm::vec2& scale, glm::vec2* offsetScale = nullptr) {
    const Object* top = canvasObject(rect);
    std::vector<const Object*> chain;  // the element up to the canvas's child
    for (const Object* o = &rect.object(); o && o != top; o = o->parent()) chain.push_back(o);
    centre = glm::vec2(0.0f);
    scale = glm::vec2(1.0f);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (offsetScale && *it == &rect.object()) *offsetScale = scale;
        if (const RectArea* r = (*it)->get<RectArea>()) centre += r->anchoredPosition * scale;
        // A scroll view's content moves with the scroll.
        const Object* parent = (*it)->parent();
        if (parent && parent->children().front() == *it)
            if (const ScrollView* view = parent->get<ScrollView>()) centre += view->contentShift() * scale;
        scale *= glm::vec2((*it)->localScale);
    }
}

}  // namespace

Canvas* RectArea::canvas() const {
    const Object* o = canvasObject(*this);
    return o ? o->get<Canvas>() : nullptr;
}

glm::vec2 RectArea::screenCenter() const {
    glm::vec2 centre, scale;
    placeInCanvas(*this, centre, scale);
    const Canvas* c = canvas();
    const float factor = c ? c->pixelScale() : 1.0f;
    const AppServices& app = object().world().service<AppServices>();
    return glm::vec2(app.screenWidth, app.screenHeight) * 0.5f + centre * factor;
}

glm::vec2 RectArea::screenSize() const {
    glm::vec2 centre, scale;
    placeInCanvas(*this, centre, scale);
    const Canvas* c = canvas();
    return glm::abs(size * scale) * (c ? c->pixelScale() : 1.0f);
}

void RectArea::keepWithin(glm::vec2 low, glm::vec2 high) {
    glm::vec2 centre, scale, offsetScale(1.0f);
    placeInCanvas(*this, centre, scale, &offsetScale);
    const Canvas* c = canvas();
    const glm::vec2 pixelsPerUnit = offsetScale * (c ? c->pixelScale() : 1.0f);
    const glm::vec2 at = screenCenter();
    const glm::vec2 half = screenSize() * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        // Low edge last, so that it wins when the rectangle is larger than the box.
        const float wanted = std::max(std::min(at[axis], high[axis] - half[axis]), low[axis] + half[axis]);
        // A parent scaled to nothing leaves no way to move the element on the screen.
        if (wanted != at[axis] && pixelsPerUnit[axis] != 0.0f)
            anchoredPosition[axis] += (wanted - at[axis]) / pixelsPerUnit[axis];
    }
}

bool RectArea::containsScreenPoint(glm::vec2 point) const {
    const glm::vec2 away = glm::abs(point - screenCenter());
    const glm::vec2 half = screenSize() * 0.5f;
    return away.x <= half.x && away.y <= half.y;
}

}  // namespace engine

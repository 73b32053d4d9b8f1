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

ENGINE_ENUM(engine::RectArea::Anchor, "RectAnchor",
            {{"Middle", 0},
             {"Left", 1},
             {"Right", 2},
             {"Top", 3},
             {"Bottom", 4},
             {"TopLeft", 5},
             {"TopRight", 6},
             {"BottomLeft", 7},
             {"BottomRight", 8}});
ENGINE_ENUM(engine::RectArea::Stretch, "RectStretch", {{"None", 0}, {"Width", 1}, {"Height", 2}, {"Both", 3}});

ENGINE_COMPONENT(engine::RectArea, "RectArea") {
    d.field("anchoredPosition", &engine::RectArea::anchoredPosition);
    d.field("size", &engine::RectArea::size);
    d.field("letsPointerThrough", &engine::RectArea::letsPointerThrough);
    d.field("anchor", &engine::RectArea::anchor);
    d.field("stretch", &engine::RectArea::stretch);
    d.method("setShown", &engine::RectArea::setShown);
}

namespace engine {

glm::vec3 RectArea::localScale() const { return object().localScale; }
void RectArea::setLocalScale(const glm::vec3& scale) { object().localScale = scale; }
int RectArea::siblingIndex() const { return object().siblingIndex(); }
void RectArea::setSiblingIndex(int index) { object().setSiblingIndex(index); }
void RectArea::setShown(bool on) { object().setOwnActive(on); }

void RectArea::setLastSibling() { object().setSiblingIndex(std::numeric_limits<int>::max()); }

glm::vec2 RectArea::anchorFraction(Anchor anchor) {
    switch (anchor) {
        case Anchor::Middle:
            return {0.5f, 0.5f};
        case Anchor::Left:
            return {0.0f, 0.5f};
        case Anchor::Right:
            return {1.0f, 0.5f};
        case Anchor::Top:
            return {0.5f, 1.0f};
        case Anchor::Bottom:
            return {0.5f, 0.0f};
        case Anchor::TopLeft:
            return {0.0f, 1.0f};
        case Anchor::TopRight:
            return {1.0f, 1.0f};
        case Anchor::BottomLeft:
            return {0.0f, 0.0f};
        case Anchor::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

}  // namespace engine

namespace engine {

namespace {

// The object of the canvas that `rect` belongs to, or null.
const Object* canvasObject(const RectArea& rect) {
    for (const Object* o = &rect.object(); o; o = o->parent())
        if (o->get<Canvas>()) return o;
    return nullptr;
}

// The element's centre in UI units from the canvas's middle, and its size in UI units: from the
// canvas down, each element is placed in its parent's rectangle (the screen's, in UI units, for the
// canvas's children), each offset is scaled by the scales above it, and each scale multiplies the next.
// `offsetScale`, when asked for, gets the scale of the element's own anchored position, and
// `anchorPoint` its anchor's point from the middle of its parent's rectangle.
void placeInCanvas(const RectArea& rect, float pixelScale, glm::vec2& centre, glm::vec2& size,
                   glm::vec2* offsetScale = nullptr, glm::vec2* anchorPoint = nullptr) {
    const Object* top = canvasObject(rect);
    std::vector<const Object*> chain;  // the element up to the canvas's child (the canvas's own object alone)
    for (const Object* o = &rect.object(); o && o != top; o = o->parent()) chain.push_back(o);
    if (chain.empty()) chain.push_back(&rect.object());
    const AppServices& app = rect.object().world().service<AppServices>();
    // The screen in UI units (a canvas that maps to no pixels leaves them as pixels).
    glm::vec2 parentSize = glm::vec2(app.screenWidth, app.screenHeight) / (pixelScale > 0.0f ? pixelScale : 1.0f);
    centre = glm::vec2(0.0f);
    glm::vec2 scale(1.0f);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (offsetScale && *it == &rect.object()) *offsetScale = scale;
        if (const RectArea* r = (*it)->get<RectArea>()) {
            const bool wide = r->stretch == RectArea::Stretch::Width || r->stretch == RectArea::Stretch::Both;
            const bool tall = r->stretch == RectArea::Stretch::Height || r->stretch == RectArea::Stretch::Both;
            glm::vec2 from = (RectArea::anchorFraction(r->anchor) - 0.5f) * parentSize;
            if (wide) from.x = 0.0f;
            if (tall) from.y = 0.0f;
            if (anchorPoint && *it == &rect.object()) *anchorPoint = from;
            centre += (from + r->anchoredPosition) * scale;
            parentSize =
                glm::vec2(wide ? parentSize.x + r->size.x : r->size.x, tall ? parentSize.y + r->size.y : r->size.y);
        }
        // A scroll view's content moves with the scroll.
        const Object* parent = (*it)->parent();
        if (parent && parent->children().front() == *it)
            if (const ScrollView* view = parent->get<ScrollView>()) centre += view->contentShift() * scale;
        scale *= glm::vec2((*it)->localScale);
    }
    size = glm::abs(parentSize * scale);
}

}  // namespace

Canvas* RectArea::canvas() const {
    const Object* o = canvasObject(*this);
    return o ? o->get<Canvas>() : nullptr;
}

namespace {

float pixelScaleOf(const RectArea& rect) {
    const Canvas* c = rect.canvas();
    return c ? c->pixelScale() : 1.0f;
}

}  // namespace

glm::vec2 RectArea::screenCenter() const {
    const float factor = pixelScaleOf(*this);
    glm::vec2 centre, extent;
    placeInCanvas(*this, factor, centre, extent);
    const AppServices& app = object().world().service<AppServices>();
    return glm::vec2(app.screenWidth, app.screenHeight) * 0.5f + centre * factor;
}

glm::vec2 RectArea::screenSize() const {
    const float factor = pixelScaleOf(*this);
    glm::vec2 centre, extent;
    placeInCanvas(*this, factor, centre, extent);
    return extent * factor;
}

glm::vec2 RectArea::anchorFromMiddle() const {
    const float factor = pixelScaleOf(*this);
    glm::vec2 centre, extent, point(0.0f);
    placeInCanvas(*this, factor, centre, extent, nullptr, &point);
    return point;
}

void RectArea::keepWithin(glm::vec2 low, glm::vec2 high) {
    const float factor = pixelScaleOf(*this);
    glm::vec2 centre, extent, offsetScale(1.0f);
    placeInCanvas(*this, factor, centre, extent, &offsetScale);
    const glm::vec2 pixelsPerUnit = offsetScale * factor;
    const glm::vec2 at = screenCenter();
    const glm::vec2 half = extent * factor * 0.5f;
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

// Registration of the UI canvas and its scale on the current screen.

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

ENGINE_COMPONENT(engine::Canvas, "Canvas") {
    d.field("scaleFactor", &engine::Canvas::scaleFactor);
    d.field("referenceResolution", &engine::Canvas::referenceResolution);
    d.field("sortOrder", &engine::Canvas::sortOrder);
}

namespace engine {

// With scaleFactor 1 and a 1280 x 720 reference, a 2400 x 1080 screen has ratios 1.875 and 1.5 and
// gets 1.5. A reference side of 0 or less returns early, before it could be a divisor.
float Canvas::pixelScale() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return scaleFactor;
    const AppServices& app = object().world().service<AppServices>();
    return scaleFactor * std::min(app.screenWidth / referenceResolution.x, app.screenHeight / referenceResolution.y);
}

}  // namespace engine

namespace engine {

namespace {

// The canvas at the top of the tree `object` is in (it may be `object` itself), or null.
const Object* outermostCanvas(const Object& object) {
    const Object* found = nullptr;
    // Climbs to the root without stopping at the first canvas, so the last one found is the
    // outermost.
    for (const Object* o = &object; o; o = o->parent())
        if (o->get<Canvas>()) found = o;
    return found;
}

void walkTree(Object& object, const std::function<void(Object&)>& visit) {
    // Returning here prunes the whole subtree, not just this object.
    if (!object.activeInTree() || object.destroyPending()) return;
    visit(object);
    for (Object* child : object.children()) walkTree(*child, visit);
}

}  // namespace

// One walk visits the objects outside canvases at once and only collects the top canvases; their
// trees follow after sorting.
void Canvas::walkInOrder(const World& world, const std::function<void(Object&)>& visit) {
    std::vector<Object*> canvases;
    world.walkActive([&](Object& o) {
        const Object* top = outermostCanvas(o);
        if (!top)
            visit(o);
        else if (top == &o)
            canvases.push_back(&o);
        return false;
    });
    // The sort must be stable to keep find order among equals: orders 1, 0, 1 come out as second,
    // first, third.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Object* a, const Object* b) {
        return a->get<Canvas>()->sortOrder < b->get<Canvas>()->sortOrder;
    });
    for (Object* canvas : canvases) walkTree(*canvas, visit);
}

}  // namespace engine

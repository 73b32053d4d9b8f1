#pragma once
// The root of a screen-space UI tree: its scale factor maps UI units to screen pixels on a screen of
// the reference resolution; on other screens the canvas scales with the screen, by the smaller of the
// width and height ratios, so the whole layout stays on a landscape screen of any size.
//
// What is on top: the canvases at the top of their trees in their sort order, a higher order above a
// lower one and equal orders in find order (scenes in load order, objects in hierarchy order); within
// a canvas the hierarchy, a later sibling above an earlier one and a child above its parent. A canvas
// inside another canvas is part of the outer one's hierarchy. The renderer draws and the UI event
// system hits in this one order.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Object;
class World;

class Canvas : public Component {
public:
    float scaleFactor = 1.0f;                       // screen pixels per UI unit at the reference size
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // pixels; 0 in either turns the screen scaling off
    int sortOrder = 0;                               // a higher order is drawn and hit above a lower one

    // Screen pixels per UI unit on the world's screen now.
    float pixelScale() const;

    // Visits the world's active objects from the bottom up: first those outside every canvas, in
    // find order, then each canvas's tree, canvases in their sort order, each tree parent first and
    // children in sibling order. The last element drawn at a point is the one on top there.
    static void walkInOrder(const World& world, const std::function<void(Object&)>& visit);
};

}  // namespace engine

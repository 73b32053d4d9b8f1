#pragma once
// The rectangle of a UI element: where it sits relative to its anchor and how large it is. Its scale
// and its order among its siblings are the object's own local scale and sibling index.
//
// Placement on the screen: an element's anchor is a point of its parent's rectangle, its middle
// unless the element says otherwise (an edge's middle or a corner); the children of the canvas's own
// object have the whole screen as their parent's rectangle. Its anchored position, in UI units, goes
// from that point to the element's centre. An element can stretch with its parent instead, in width,
// height or both: along a stretched side it is as long as its parent's rectangle plus its own size
// (0 fills the parent, -40 leaves 20 units free at either end) and centred on it. An object without
// a rectangle passes its parent's on to its children. Offsets are scaled by the parents' local scales
// below the canvas, the size by the element's own as well. The canvas's scale factor maps UI units to
// screen pixels. A scroll view's content moves by the view's scroll.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

class RectArea : public Component {
public:
    // The point of the parent's rectangle the element is placed from.
    enum class Anchor { Middle, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    // The sides along which the element takes its parent's length.
    enum class Stretch { None, Width, Height, Both };

    glm::vec2 anchoredPosition{0.0f};  // UI units from the anchor to the element's centre
    glm::vec2 size{100.0f, 100.0f};    // UI units; along a stretched side, added to the parent's length
    Anchor anchor = Anchor::Middle;
    Stretch stretch = Stretch::None;
    // A shown image, raw image or element that hears the pointer takes the pointer's hits and keeps
    // them from what lies beneath it; this lets them through instead (a decoration, a label's backing,
    // a picture laid over the controls).
    bool letsPointerThrough = false;

    // The anchor as a fraction of the parent's width and height from its bottom-left corner.
    static glm::vec2 anchorFraction(Anchor anchor);

    // The object's own local scale and sibling order, reached through the rectangle for UI code.
    glm::vec3 localScale() const;
    void setLocalScale(const glm::vec3& scale);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Shows or hides the element's object (its own active flag); bound to buttons that close a panel.
    void setShown(bool on);

    // To the end of its parent's children: drawn (and hit) above its siblings.
    void setLastSibling();

    // The nearest canvas on this object or its ancestors; null when there is none.
    Canvas* canvas() const;
    // The centre and the size of the element on the screen, in pixels (origin at the bottom-left
    // corner, y up); without a canvas, UI units count as pixels from the middle of the screen.
    glm::vec2 screenCenter() const;
    glm::vec2 screenSize() const;
    bool containsScreenPoint(glm::vec2 point) const;
    // Where the element's anchor lies from the middle of its parent's rectangle, in the units of its
    // anchored position: the anchored position plus this is the element's place from the middle.
    glm::vec2 anchorFromMiddle() const;
    // Moves the element (its anchored position) by the least amount that brings its whole rectangle
    // on the screen inside the box from `low` to `high`, in pixels; one larger than the box lines up
    // with the box's low edge.
    void keepWithin(glm::vec2 low, glm::vec2 high);
};

}  // namespace engine

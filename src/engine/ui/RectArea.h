#pragma once
// The rectangle of a UI element: where it sits relative to its anchor and how large it is. Its scale
// and its order among its siblings are the object's own local scale and sibling index.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectArea : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};  // UI units from the anchor to the pivot
    glm::vec2 size{100.0f, 100.0f};    // UI units

    // The object's own local scale and sibling order, reached through the rectangle for UI code.
    glm::vec3 localScale() const;
    void setLocalScale(const glm::vec3& scale);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Shows or hides the element's object (its own active flag); bound to buttons that close a panel.
    void setShown(bool on);
};

}  // namespace engine

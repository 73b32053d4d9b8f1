#pragma once
// A UI scroll view: how far its content (its first child) is scrolled, as a share of the scrollable
// length. At position 0 the content sits where its rectangle places it; at 1 it is moved left by the
// length its rectangle is wider than the view's, in between in proportion. The view's rectangle clips
// what its children draw, and a point outside it hits none of them. A drag on the view, or one that
// begins on an element inside it that does not take drags itself (a button), moves the content with
// the pointer, within the two ends.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/UnitFloat.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class ScrollView : public Component, public PointerReceiver {
public:
    UnitFloat horizontalPosition = 0.0f;  // 0: the left end, 1: the right end

    // How far the scroll moves the content, in the view's UI units (zero while disabled, or without
    // rectangles on the view and its content).
    glm::vec2 contentShift() const;

    void onDragStep(const PointerEvent& event) override;
    bool takesDrag() const override { return true; }
};

}  // namespace engine

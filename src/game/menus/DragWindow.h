#pragma once
// The handle of one draggable copy in the layout editor: pressing it selects the copy (front of its
// siblings, sliders set to its values), dragging moves the copy in canvas units and shows its
// highlight meanwhile.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {
class Canvas;
class RectArea;
}  // namespace engine

class DragWindow : public engine::Component, public engine::PointerReceiver {
public:
    engine::Ref<engine::RectArea> dragRectTransform;  // the copy; the parent's rect when not set
    engine::Ref<engine::Canvas> canvas;               // the nearest one above the handle when not set
    int index = 0;                                     // the control's index in the editor's list
    bool isLockAcnhorPosition = false;                 // keeps the copy's anchored y at 190 or above

    void onCreate() override;
    void onPointerPressed(const engine::PointerEvent& event) override;
    void onDragBegin(const engine::PointerEvent& event) override;
    void onDragStep(const engine::PointerEvent& event) override;
    void onDragEnd(const engine::PointerEvent& event) override;

    static constexpr float kLowestY = 190.0f;
};

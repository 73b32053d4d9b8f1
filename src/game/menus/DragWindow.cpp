// The drag handle of a copy in the layout editor.

#include "game/menus/DragWindow.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/Slider.h"
#include "game/level/SceneLookup.h"
#include "game/menus/UICustomization.h"

ENGINE_COMPONENT(DragWindow, "DragWindow") {
    d.field("dragRectTransform", &DragWindow::dragRectTransform);
    d.field("canvas", &DragWindow::canvas);
    d.field("index", &DragWindow::index);
    d.field("isLockAcnhorPosition", &DragWindow::isLockAcnhorPosition);
}

void DragWindow::onCreate() {
    engine::Object* parent = object().parent();
    if (!dragRectTransform && parent) dragRectTransform = parent->get<engine::RectArea>();
    if (!canvas)
        for (engine::Object* o = parent; o; o = o->parent())
            if (auto* c = o->get<engine::Canvas>()) {
                canvas = c;
                break;
            }
}

void DragWindow::onPointerPressed(const engine::PointerEvent&) {
    engine::RectArea& copy = *dragRectTransform;
    copy.setLastSibling();
    UICustomization& editor = *UICustomization::Instance;
    editor.index = index;
    editor.buttonSize->setValue(copy.localScale().x);
    const engine::RectArea& selected = *editor.uiButtons[editor.index].dragableButton;
    editor.transparency->setValue(
        level::componentOn<engine::Image>(level::childAt(selected.object(), 1)).color.a);
}

void DragWindow::onDragBegin(const engine::PointerEvent&) {
    level::childAt(dragRectTransform->object(), 0).setOwnActive(true);
}

void DragWindow::onDragStep(const engine::PointerEvent& event) {
    // Without a canvas there is no scale to move by; a scale factor of 0 or less (bad data) would
    // send the copy to infinity or mirror the finger, so it counts as none.
    const float scale = canvas ? canvas->pixelScale() : 0.0f;
    if (!(scale > 0.0f)) return;
    engine::RectArea& copy = *dragRectTransform;
    copy.anchoredPosition += event.delta / scale;
    if (isLockAcnhorPosition && copy.anchoredPosition.y < kLowestY) copy.anchoredPosition.y = kLowestY;
    UICustomization::keepClear(copy);
}

void DragWindow::onDragEnd(const engine::PointerEvent&) {
    level::childAt(dragRectTransform->object(), 0).setOwnActive(false);
}

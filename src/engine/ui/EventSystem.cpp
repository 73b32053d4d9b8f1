// The UI event system: hit test, press, drag and click.

#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/ScrollView.h"

ENGINE_COMPONENT(engine::EventSystem, "EventSystem") {
    d.field("dragThreshold", &engine::EventSystem::dragThreshold);
}

namespace engine {

namespace {

bool takesPointer(const Object& object) {
    for (const auto& c : object.components()) {
        auto* r = dynamic_cast<PointerReceiver*>(c.get());
        if (r && c->enabled() && r->takesPointer()) return true;
    }
    return false;
}

// A scroll view shows its children only within its own rectangle, and a point outside it hits none of them.
bool clippedAway(const Object& object, glm::vec2 point);

// Whether `object` takes the pointer's hits at `point`, keeping them from what lies beneath: its
// rectangle holds the point and it is a shown image or raw image, or it hears the pointer now, and it
// does not let the pointer through.
bool takesHit(const Object& object, glm::vec2 point) {
    const RectArea* rect = object.get<RectArea>();
    if (!rect || !rect->enabled() || rect->letsPointerThrough) return false;
    const Image* image = object.get<Image>();
    const RawImage* raw = object.get<RawImage>();
    const bool shown = (image && image->enabled()) || (raw && raw->enabled());
    if (!shown && !takesPointer(object)) return false;
    return rect->containsScreenPoint(point) && !clippedAway(object, point);
}

// Who hears a drag that begins on `pressed`: the nearest of it and its parents that moves with drags,
// else `pressed` itself.
Object* dragReceiver(Object* pressed) {
    for (Object* o = pressed; o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* r = dynamic_cast<PointerReceiver*>(c.get());
            if (r && c->enabled() && r->takesPointer() && r->takesDrag()) return o;
        }
    return pressed;
}

bool clippedAway(const Object& object, glm::vec2 point) {
    for (const Object* p = object.parent(); p; p = p->parent()) {
        const ScrollView* view = p->get<ScrollView>();
        const RectArea* rect = p->get<RectArea>();
        if (view && view->enabled() && rect && !rect->containsScreenPoint(point)) return true;
    }
    return false;
}

// Hands `event` to every enabled receiver on `target`, each call guarded like any other call into
// game code. The receivers are gathered first: a handler may add or remove components.
template <class F>
void tell(Object* target, std::string_view member, F&& call) {
    if (!target) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (dynamic_cast<PointerReceiver*>(c.get()) && c->enabled()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        if (!c || !c->activeAndEnabled()) continue;
        auto* r = dynamic_cast<PointerReceiver*>(c);
        guardedCall(c, member, [&] { call(*r); });
    }
}

}  // namespace

void EventSystem::onEnable() {
    if (stepId_) return;
    Ref<EventSystem> self(this);
    stepId_ = world().addFrameStep(World::FramePhase::Input, "EventSystem", [self](double) {
        if (EventSystem* s = self.get()) s->readInput();
    });
}

void EventSystem::onDisable() {
    if (stepId_) world().removeFrameStep(stepId_);
    stepId_ = 0;
    // Presses in progress end without events: the element they were on hears nothing more.
    presses_.clear();
}

void EventSystem::readInput() {
    if (world().findFirst<EventSystem>() != this) return;
    // A copy: a handler may feed more input, which counts from the next frame on.
    const std::vector<PointerInput> inputs = world().service<engine::TouchInput>().pointerInputs();
    for (const PointerInput& input : inputs) deliver(input);
}

Object* EventSystem::elementAt(glm::vec2 screenPoint) const {
    Object* top = nullptr;
    // The drawing order: the last element drawn under the point is the one on top.
    Canvas::walkInOrder(world(), [&](Object& o) {
        if (takesHit(o, screenPoint)) top = &o;
    });
    // An image within a button (its picture, its backing) hands the press to the button.
    for (Object* o = top; o; o = o->parent())
        if (takesPointer(*o)) return o;
    return nullptr;
}

void EventSystem::deliver(const PointerInput& input) {
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == input.pointer; });
    PointerEvent event;
    event.pointer = input.pointer;
    event.position = input.position;

    switch (input.kind) {
    case PointerInput::Kind::Down: {
        if (press != presses_.end()) presses_.erase(press);  // a lost release: start afresh
        Press p;
        p.pointer = input.pointer;
        p.target = elementAt(input.position);
        p.pressPosition = p.last = input.position;
        event.pressPosition = input.position;
        if (!p.target) return;
        presses_.push_back(p);
        tell(p.target.get(), "onPointerPressed", [&](PointerReceiver& r) { r.onPointerPressed(event); });
        return;
    }
    case PointerInput::Kind::Move: {
        if (press == presses_.end()) return;  // a hovering mouse
        event.pressPosition = press->pressPosition;
        event.delta = input.position - press->last;
        press->last = input.position;
        Object* target = press->target.get();
        if (!press->dragging) {
            // Compared squared; a threshold below 0 counts as 0: every move drags.
            const glm::vec2 away = input.position - press->pressPosition;
            const float threshold = static_cast<float>(std::max(0, dragThreshold));
            if (glm::dot(away, away) < threshold * threshold) return;
            press->dragging = true;
            press->dragTarget = dragReceiver(target);
            tell(press->dragTarget.get(), "onDragBegin", [&](PointerReceiver& r) { r.onDragBegin(event); });
        }
        tell(press->dragTarget.get(), "onDragStep", [&](PointerReceiver& r) { r.onDragStep(event); });
        return;
    }
    case PointerInput::Kind::Up: {
        if (press == presses_.end()) return;
        const Press p = *press;
        presses_.erase(press);
        event.pressPosition = p.pressPosition;
        event.delta = input.position - p.last;
        Object* target = p.target.get();
        if (p.dragging) tell(p.dragTarget.get(), "onDragEnd", [&](PointerReceiver& r) { r.onDragEnd(event); });
        tell(target, "onPointerReleased", [&](PointerReceiver& r) { r.onPointerReleased(event); });
        if (!p.dragging && target && elementAt(input.position) == target)
            tell(target, "onPointerClicked", [&](PointerReceiver& r) { r.onPointerClicked(event); });
        return;
    }
    }
}

}  // namespace engine

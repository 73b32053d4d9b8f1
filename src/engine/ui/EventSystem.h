#pragma once
// The UI event system of a scene: turns the frame's pointer input into events on the element under
// the pointer, with a drag threshold in pixels. What is on top is the drawing order (see Canvas); the
// topmost element that takes hits there (a shown image or raw image, or an element that hears the
// pointer, unless its rectangle lets the pointer through) keeps the press from everything beneath,
// so a popup's backdrop blocks the screen behind it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
struct PointerInput;

class EventSystem : public Component {
public:
    // How far, in screen pixels, a pointer must move from where it went down before the press
    // becomes a drag: a move shorter than this is no drag.
    int dragThreshold = 10;

    EventSystem() = default;
    // A copy takes the settings; presses in progress stay with the original.
    EventSystem(const EventSystem& other) : Component(other), dragThreshold(other.dragThreshold) {}

    // While enabled it reads the pointer input in the frame's input step; only the first live event
    // system of the loaded scenes acts, so a scene kept across changes and a new one never both do.
    void onEnable() override;
    void onDisable() override;

    // One pointer change, as the input step hands it on.
    void deliver(const PointerInput& input);
    // The element that hears a press at a screen point: the topmost element that takes hits there,
    // or, when that one hears no pointer itself (a button's picture), the nearest of its parents that
    // does. A point outside a scroll view's rectangle hits none of its children. Null when nothing
    // takes hits there, or when what does has nobody above it that hears them (a backdrop).
    Object* elementAt(glm::vec2 screenPoint) const;

private:
    struct Press {
        int pointer = 0;
        Ref<Object> target;
        Ref<Object> dragTarget;  // once dragging: who hears the drag
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
        bool dragging = false;
    };
    void readInput();
    std::vector<Press> presses_;
    int stepId_ = 0;
};

}  // namespace engine

#pragma once
// A rectangle of the screen in pixels (origin at the bottom-left corner) that UI drawing is limited
// to: a scroll view's content is clipped to the view, and a view inside another to both.

#include <glm/glm.hpp>

namespace engine {

struct ClipRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static ClipRect centred(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    // The part both cover; an empty rectangle (max <= min in x or y) when they do not meet.
    ClipRect intersect(const ClipRect& other) const {
        const glm::vec2 lo = glm::max(min, other.min);
        return {lo, glm::max(lo, glm::min(max, other.max))};
    }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    // The whole pixels it covers, as a scissor box: x, y, width, height (pixels whose centres lie inside).
    glm::ivec4 pixels() const {
        const glm::ivec2 a(glm::round(min)), b(glm::round(max));
        const glm::ivec2 size = glm::max(b - a, glm::ivec2(0));
        return {a.x, a.y, size.x, size.y};
    }
};

}  // namespace engine

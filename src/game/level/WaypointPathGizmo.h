#pragma once
// The enemy's path as a designer's overlay: a line from each waypoint to the next.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

// Sits on a level's waypoint parent. Nothing draws it headless; a window that offers a debug
// overlay draws pathPoints() as one line strip in gizmoColor. The game itself never reads it.
class WaypointPathGizmo : public engine::Component {
public:
    engine::Color gizmoColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  // a yellow

    // The positions of the own object and its active descendants, own first, then depth first: the
    // path in waypoint order, starting at the parent. Fewer than two points draw no line.
    std::vector<glm::vec3> pathPoints() const;
};

// The enemy's path as a designer's overlay: a line from each waypoint to the next.

#include "game/level/WaypointPathGizmo.h"

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

ENGINE_COMPONENT(WaypointPathGizmo, "WaypointPathGizmo") { d.field("gizmoColor", &WaypointPathGizmo::gizmoColor); }

std::vector<glm::vec3> WaypointPathGizmo::pathPoints() const {
    std::vector<glm::vec3> points;
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
        points.push_back(o.position());
        for (const engine::Object* child : o.children())
            if (child->activeInTree()) walk(*child);
    };
    walk(object());
    return points;
}

#pragma once
// Draws a primitive mesh at its object's placement with a plain material. Headless it is data only.
//
// The meshes, in the object's own units: a box of 1 x 1 x 1, a sphere of diameter 1, a capsule of
// height 2 and diameter 1 standing on y, and a plane of 1 x 1 lying in x and z facing +y; all are
// centred on the object.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // Named MeshShape in data.
    enum class Shape { Box = 0, Sphere = 1, Capsule = 2, Plane = 3 };
    Shape shape = Shape::Box;
    Color color;                                // lit by the scene's lights
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};    // added unlit: glows in the dark
};

}  // namespace engine

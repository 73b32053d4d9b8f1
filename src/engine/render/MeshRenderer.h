#pragma once
// Draws a primitive mesh at its object's placement with a plain material: a colour, optionally
// multiplied by a texture's, and an emissive glow. Headless it is data only.
//
// The meshes, in the object's own units: a box of 1 x 1 x 1, a sphere of diameter 1, a capsule of
// height 2 and diameter 1 standing on y, and a plane of 1 x 1 lying in x and z facing +y; all are
// centred on the object. `size` stretches the mesh along the object's own axes and `center` moves it
// from the object's origin (both in the object's units, before its scale), so one object can carry a
// wall of any size, or a shape that stands on the object's origin, without a child object for it.
//
// A texture covers the mesh by its texture coordinates: each face of the box, and the plane, shows the
// whole image upright as seen from outside (the box's top and bottom, and the plane, with the image's
// top towards +z); the sphere and capsule wrap it once around by longitude, its top row at the top pole
// and its bottom row at the bottom one. A stretched mesh stretches its texture with it.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Texture;

class MeshRenderer : public Component {
public:
    // Named MeshShape in data.
    enum class Shape { Box = 0, Sphere = 1, Capsule = 2, Plane = 3 };
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};                       // the mesh's stretch along the object's own axes
    glm::vec3 center{0.0f};                     // the mesh's middle, from the object's origin
    Color color;                                // lit by the scene's lights
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};    // added unlit: glows in the dark
    std::shared_ptr<const Texture> texture;     // multiplies the lit colour; none: the plain colour

    // From the mesh's own units to the world: the object's placement after `center` and `size`.
    glm::mat4 modelMatrix() const;
};

}  // namespace engine

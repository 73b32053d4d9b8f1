#pragma once
// A collider's shape placed in world space, and the overlap test between two such shapes.

#include <glm/glm.hpp>

namespace engine {

// Boxes are oriented (centre, unit axes, half sizes along them); spheres are a centre and a radius;
// capsules are a segment and a radius. Every pair of kinds has an exact overlap test; touching
// counts as overlapping.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};       // box and sphere centre; capsule segment midpoint
    glm::mat3 axes{1.0f};         // box: unit axes as columns
    glm::vec3 halfSize{0.0f};     // box: half extents along its axes
    glm::vec3 a{0.0f}, b{0.0f};   // capsule: ends of the inner segment
    float radius = 0.0f;          // sphere and capsule

    static ColliderShape box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfSize);
    static ColliderShape sphere(const glm::vec3& center, float radius);
    static ColliderShape capsule(const glm::vec3& a, const glm::vec3& b, float radius);

    // Radius of a sphere around `center` that holds the whole shape: a cheap first rejection.
    float boundingRadius() const;
    bool overlaps(const ColliderShape& other) const;
    // The shortest move that takes this shape, a sphere or a capsule, out of `other`: false when
    // they do not reach into each other (touching is not enough) or when this shape is a box.
    // Against a box whose inside holds part of the segment, the push is along one of the box's axes.
    bool separation(const ColliderShape& other, glm::vec3& push) const;
};

}  // namespace engine

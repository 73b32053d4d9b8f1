// Overlap tests between boxes, spheres and capsules in world space.

#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

using Kind = ColliderShape::Kind;

// Squared distance from a point to an oriented box (0 inside).
float pointBoxDistance2(const glm::vec3& p, const ColliderShape& box) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    glm::vec3 outside = glm::max(glm::abs(local) - box.halfSize, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}


// The closest points of segments p1-q1 and p2-q2 (clamped to both segments).
void closestOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                       glm::vec3& on1, glm::vec3& on2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        // Both are points.
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.5f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    on1 = p1 + d1 * s;
    on2 = p2 + d2 * t;
}

// Squared distance between segments p1-q1 and p2-q2.
float segmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    glm::vec3 on1, on2;
    closestOnSegments(p1, q1, p2, q2, on1, on2);
    glm::vec3 diff = on1 - on2;
    return glm::dot(diff, diff);
}

glm::vec3 closestOnBox(const glm::vec3& p, const ColliderShape& box) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    return box.center + box.axes * glm::clamp(local, -box.halfSize, box.halfSize);
}

// The point of segment a-b nearest to a box. The distance from a point moving along a line to a
// convex set is a convex function of the line parameter, so a golden-section search finds its
// minimum; 48 steps shrink the interval far below any length that matters here. The ends are tried
// too, since a floor under an upright capsule is nearest to its lower end.
glm::vec3 segmentPointNearestBox(const glm::vec3& a, const glm::vec3& b, const ColliderShape& box) {
    auto at = [&](float t) { return pointBoxDistance2(a + (b - a) * t, box); };
    constexpr float kGolden = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 48 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    float best = f1 <= f2 ? x1 : x2, bestValue = std::min(f1, f2);
    for (float end : {0.0f, 1.0f}) {
        float v = at(end);
        if (v < bestValue) {
            bestValue = v;
            best = end;
        }
    }
    return a + (b - a) * best;
}

// Squared distance from a segment to a box.
float segmentBoxDistance2(const glm::vec3& a, const glm::vec3& b, const ColliderShape& box) {
    return pointBoxDistance2(segmentPointNearestBox(a, b, box), box);
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge cross products.
bool boxesOverlap(const ColliderShape& p, const ColliderShape& q) {
    glm::mat3 rot, absRot;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = glm::dot(p.axes[i], q.axes[j]);
            // The epsilon keeps near-parallel edges from producing a false separating axis.
            absRot[i][j] = std::abs(rot[i][j]) + kEpsilon;
        }
    glm::vec3 dWorld = q.center - p.center;
    glm::vec3 t(glm::dot(dWorld, p.axes[0]), glm::dot(dWorld, p.axes[1]), glm::dot(dWorld, p.axes[2]));
    const glm::vec3& ha = p.halfSize;
    const glm::vec3& hb = q.halfSize;
    for (int i = 0; i < 3; ++i) {
        float ra = ha[i];
        float rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
        float rb = hb[j];
        float dist = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::abs(dist) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            float dist = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

// The sphere is a capsule whose segment is a single point; both ends stand at the centre.
void segmentOf(const ColliderShape& s, glm::vec3& a, glm::vec3& b) {
    if (s.kind == Kind::Capsule) {
        a = s.a;
        b = s.b;
    } else {
        a = b = s.center;
    }
}

// Out of a box that holds part of the segment: along the box axis where the shape reaches in least.
glm::vec3 pushOutOfBoxAlongAxes(const glm::vec3& a, const glm::vec3& b, float radius, const ColliderShape& box) {
    glm::vec3 mid = (a + b) * 0.5f;
    glm::vec3 best(0.0f);
    float bestDepth = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& axis = box.axes[i];
        float reach = std::abs(glm::dot(b - a, axis)) * 0.5f + radius;
        float offset = glm::dot(mid - box.center, axis);
        float depth = box.halfSize[i] + reach - std::abs(offset);
        if (i == 0 || depth < bestDepth) {
            bestDepth = depth;
            best = axis * (offset < 0.0f ? -depth : depth);
        }
    }
    return best;
}

}  // namespace

ColliderShape ColliderShape::box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfSize) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = axes;
    s.halfSize = glm::abs(halfSize);
    return s;
}

ColliderShape ColliderShape::sphere(const glm::vec3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

ColliderShape ColliderShape::capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::abs(radius);
    return s;
}

float ColliderShape::boundingRadius() const {
    switch (kind) {
        case Kind::Box: return glm::length(halfSize);
        case Kind::Sphere: return radius;
        case Kind::Capsule: return glm::length(b - a) * 0.5f + radius;
    }
    return 0.0f;
}

bool ColliderShape::overlaps(const ColliderShape& other) const {
    float reach = boundingRadius() + other.boundingRadius();
    glm::vec3 gap = other.center - center;
    if (glm::dot(gap, gap) > reach * reach) return false;

    const ColliderShape* p = this;
    const ColliderShape* q = &other;
    if (q->kind == Kind::Box) std::swap(p, q);  // a box, when there is one, comes first
    if (p->kind == Kind::Box) {
        if (q->kind == Kind::Box) return boxesOverlap(*p, *q);
        glm::vec3 segA, segB;
        segmentOf(*q, segA, segB);
        float d2 = q->kind == Kind::Sphere ? pointBoxDistance2(segA, *p) : segmentBoxDistance2(segA, segB, *p);
        return d2 <= q->radius * q->radius;
    }
    glm::vec3 a1, b1, a2, b2;
    segmentOf(*p, a1, b1);
    segmentOf(*q, a2, b2);
    float r = p->radius + q->radius;
    return segmentSegmentDistance2(a1, b1, a2, b2) <= r * r;
}

bool ColliderShape::separation(const ColliderShape& other, glm::vec3& push) const {
    if (kind == Kind::Box) return false;
    float reach = boundingRadius() + other.boundingRadius();
    glm::vec3 gap = other.center - center;
    if (glm::dot(gap, gap) >= reach * reach) return false;

    glm::vec3 a1, b1;
    segmentOf(*this, a1, b1);
    glm::vec3 mine, theirs;
    float room = radius;  // how far apart the two nearest points must be
    if (other.kind == Kind::Box) {
        mine = segmentPointNearestBox(a1, b1, other);
        theirs = closestOnBox(mine, other);
    } else {
        glm::vec3 a2, b2;
        segmentOf(other, a2, b2);
        closestOnSegments(a1, b1, a2, b2, mine, theirs);
        room += other.radius;
    }
    glm::vec3 apart = mine - theirs;
    float distance = glm::length(apart);
    if (distance >= room) return false;
    if (distance > 1e-5f) {
        push = apart * ((room - distance) / distance);
        return true;
    }
    if (other.kind == Kind::Box) {
        push = pushOutOfBoxAlongAxes(a1, b1, radius, other);
        return true;
    }
    // Crossing segments: out sideways, across both of them, or up when they are parallel.
    glm::vec3 a2, b2;
    segmentOf(other, a2, b2);
    glm::vec3 across = glm::cross(b1 - a1, b2 - a2);
    if (glm::dot(across, across) < 1e-10f) across = glm::vec3(0.0f, 1.0f, 0.0f);
    push = glm::normalize(across) * room;
    return true;
}

}  // namespace engine

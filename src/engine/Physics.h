#pragma once
// The world's physics step: bodies move, then trigger entries between moving bodies and triggers
// are found and told to both sides.

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Body;
class Collider;
class Object;
class World;

class Physics {
public:
    Physics() { masks_.fill(~0u); }
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Whether colliders on objects of layers a and b take part in trigger tests with each other;
    // every pair does unless told otherwise. Layers are 0..31.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // First half of the physics step: every registered body moves by `dt` of scaled time.
    void moveBodies(double dt);
    // Second half, after every movement of the step: each pair of a moving body's collider and a
    // trigger collider (on another object, layers permitting) that overlaps now and did not at the
    // end of the last step is an entry. For each entry, every component of the trigger's object
    // hears onTriggerEnter with the body's collider, then every component of the body's object
    // with the trigger. A pair must separate (or one side leave the test) before it enters again.
    void findTriggerEntries();

    // Registration, done by colliders and bodies as they are enabled and disabled.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Body& body);
    void removeBody(Body& body);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t overlapCount() const { return overlaps_.size(); }

private:
    // A pair of colliders by their handles (slot and generation), smaller first, so a reused
    // address or slot never stands for a collider that is gone.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    template <class T> static void addTo(std::vector<T*>& list, T& item);
    template <class T> static void removeFrom(std::vector<T*>& list, T& item);

    std::array<std::uint32_t, 32> masks_;
    std::vector<Collider*> colliders_;  // enabled and active; order changes on removal
    std::vector<Body*> bodies_;
    std::set<PairKey> overlaps_;        // pairs overlapping at the end of the last step
};

}  // namespace engine

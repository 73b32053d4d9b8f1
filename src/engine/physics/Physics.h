#pragma once
// The world's physics step: bodies move, then trigger entries between moving bodies and triggers
// are found and told to both sides; the layer table says which layers meet.

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/ColliderShape.h"

namespace engine {

class Body;
class Collider;
class Object;
class World;

class Physics {
public:
    Physics() { masks_.fill(~0u); }
    // The world's physics service: it moves the bodies and finds trigger entries in the world's frame,
    // and reads the layer table data/physics.json whenever the world reads its build list.
    explicit Physics(World& world);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Whether colliders on objects of layers a and b take part in trigger tests with each other;
    // every pair does unless told otherwise. Layers are 0..31.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Reads the layer table from a data file:
    //   {"layerNames": {"0": "Default", "30": "...", ...}, "ignore": [[a, b], ...]}
    // where a and b are layer numbers or names given in layerNames; both keys may be left out. The
    // file replaces the whole table: every pair meets but the ignored ones. A missing file changes
    // nothing (every pair meets unless code said otherwise); a bad one throws SceneFileError naming
    // the file and the fault, and leaves the table as it was.
    void loadLayerTable(const std::filesystem::path& file);
    // The name the layer table gave `layer` (empty when none), and the layer of a name (-1: none).
    std::string layerName(int layer) const;
    int layerNamed(const std::string& name) const;

    // First half of the physics step: every registered body moves by `dt` of scaled time.
    void moveBodies(double dt);
    // Second half, after every movement of the step: each pair of a moving body's collider and a
    // trigger collider (on another object, layers permitting) that overlaps now and did not at the
    // end of the last step is an entry. For each entry, every component of the trigger's object
    // hears onTriggerEnter with the body's collider, then every component of the body's object
    // with the trigger. A pair must separate (or one side leave the test) before it enters again.
    void findTriggerEntries();

    // The shapes that block a moving body on `mover`: colliders that are enabled, on an active object,
    // not triggers, on an object without a body component (enabled or not) outside `mover`'s own
    // tree, on a layer that meets `mover`'s. Only those whose bounding sphere reaches the sphere of
    // `center` and `radius` are returned, so a caller asks once for the whole reach of its move.
    void findBlockers(const Object& mover, const glm::vec3& center, float radius,
                      std::vector<ColliderShape>& out) const;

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
    std::array<std::string, 32> layerNames_;
    std::vector<Collider*> colliders_;  // enabled and active; order changes on removal
    std::vector<Body*> bodies_;
    std::set<PairKey> overlaps_;        // pairs overlapping at the end of the last step
};

}  // namespace engine

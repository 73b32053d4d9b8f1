// The physics step: body movement, then trigger entries between moving bodies and triggers.

#include "engine/physics/Physics.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Guards the shifts as well as the array indexes: shifting a 32-bit mask by 32 or more, or by a
// negative count, is undefined.
bool validLayer(int layer) { return layer >= 0 && layer < 32; }

// Packs the handle into one ordered number, slot in the high 32 bits and generation below it: slot
// 3 with generation 2 gives 0x300000002. A slot taken over under a new generation therefore yields
// a different key.
std::uint64_t keyOf(const Component& c) {
    RefBase h = handleOf(&c);
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

// An object already marked for destruction is left out even while its components still count as
// enabled.
bool takesPart(const Component& c) { return c.activeAndEnabled() && !c.object().destroyPending(); }

// Every component of `object` hears the entry, enabled or not: contact is news about the object,
// not per-frame work. Components added by a listener meanwhile wait for the next entry.
void tell(Object& object, Collider& other) {
    // The calls run over a copied list because a listener may change the object's components,
    // which would disturb a loop over the live container.
    std::vector<Component*> listeners;
    listeners.reserve(object.components().size());
    for (const auto& c : object.components()) listeners.push_back(c.get());
    for (Component* c : listeners) guardedCall(c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
}

// The cast also matches classes derived from Body, such as NavAgent, and a disabled body counts
// too.
bool hasBody(const Object& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<const Body*>(c.get())) return true;
    return false;
}

// Walks up the parent chain from `object`, so the root counts as being within itself.
bool within(const Object& object, const Object& root) {
    for (const Object* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

template <class T>
void Physics::addTo(std::vector<T*>& list, T& item) {
    // A slot of 0 or more means already registered, so a repeated call does not list the item
    // twice.
    if (item.physicsSlot_ >= 0) return;
    item.physicsSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

// Swap-remove keeps removal O(1), so a scene of many colliders unloads in linear time.
template <class T>
void Physics::removeFrom(std::vector<T*>& list, T& item) {
    int slot = item.physicsSlot_;
    // Comparing the stored pointer as well as the range makes removal a no-op for an item that
    // this list does not hold at that slot.
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != &item) return;
    // With [A, B, C], removing A moves C into slot 0 and leaves [C, B]. When the item is itself
    // the last one, it is written over itself, which is why its slot is reset to -1 only at the
    // end.
    list[slot] = list.back();
    list[slot]->physicsSlot_ = slot;
    list.pop_back();
    item.physicsSlot_ = -1;
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        log::warning("physics layers are 0..31; the pair " + std::to_string(a) + ", " + std::to_string(b) +
                     " was left as it was");
        return;
    }
    if (collide) {
        // Both directions are written so that the answer never depends on the order in which two
        // layers are asked about.
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

bool Physics::layersCollide(int a, int b) const {
    // An object whose layer is out of range meets everything instead of indexing past the masks.
    if (!validLayer(a) || !validLayer(b)) return true;
    return (masks_[a] >> b) & 1u;
}

// Every world has its physics from its start, so a bad layer table is refused when the build list is read.
[[maybe_unused]] const bool kStandard = World::addStandardService([](World& world) { world.service<Physics>(); });

// Delegating to the default constructor fills the masks first, so all layers meet until a table is
// read. The callbacks below capture `this`, so the object has to stay at one address while the
// world can call them.
Physics::Physics(World& world) : Physics() {
    world.addFrameStep(World::FramePhase::Move, "physics: bodies' movement",
                       [this](double dt) { moveBodies(dt); });
    world.addFrameStep(World::FramePhase::Triggers, "physics: trigger entries", [this](double) { findTriggerEntries(); });
    world.addBuildDataReader("physics layer table", [this](const nlohmann::json&, const std::filesystem::path& dataDir) {
        loadLayerTable(dataDir / "physics.json");
    });
}

// Everything is parsed into local tables and the members are assigned only at the end, so a
// refusal part way through leaves the current table in force.
void Physics::loadLayerTable(const std::filesystem::path& file) {
    std::error_code missing;
    // The error_code overload returns false instead of throwing when the path cannot be queried,
    // so that case is treated like a missing file.
    if (!std::filesystem::exists(file, missing)) return;
    const std::string where = file.string();
    auto refuse = [&](const std::string& why) { throw SceneFileError(where + ": " + why); };

    const nlohmann::json document = readJsonFile(where);
    if (!document.is_object()) refuse("expected {\"layerNames\": {...}, \"ignore\": [[a, b], ...]}");
    for (const auto& [key, value] : document.items())
        if (key != "layerNames" && key != "ignore") refuse("unknown key \"" + key + "\"");

    std::array<std::string, 32> names;
    if (document.contains("layerNames")) {
        const auto& given = document["layerNames"];
        if (!given.is_object()) refuse("layerNames: expected an object of layer numbers to names");
        for (const auto& [key, value] : given.items()) {
            std::size_t used = 0;
            // Starting from -1 matters for an empty key: stoi throws, `used` is 0 and equals the
            // key's size, and only the layer check refuses it. For "7x", stoi reads 7 but uses one
            // character of two, so the size check refuses it.
            int layer = -1;
            try {
                layer = std::stoi(key, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != key.size() || !validLayer(layer))
                refuse("layerNames: \"" + key + "\" is not a layer number 0..31");
            if (!value.is_string() || value.get<std::string>().empty())
                refuse("layerNames[\"" + key + "\"]: expected a name");
            names[layer] = value.get<std::string>();
        }
    }
    // Names are looked up in the table just read from this file, not in the one in force. If two
    // layers share a name, the lower number wins.
    auto layerOf = [&](const nlohmann::json& v, const std::string& at) {
        if (v.is_number_integer()) {
            if (!isLayerNumber(v)) refuse(at + ": layer " + v.dump() + " is not within 0..31");
            return static_cast<int>(v.get<std::int64_t>());
        }
        if (v.is_string()) {
            for (int i = 0; i < 32; ++i)
                if (names[i] == v.get<std::string>()) return i;
            refuse(at + ": no layer is named \"" + v.get<std::string>() + "\"");
        }
        refuse(at + ": expected a layer number or name, found " + v.type_name());
        // Not reached, since refuse throws; it gives the lambda a value on its last path.
        return -1;
    };
    std::array<std::uint32_t, 32> masks;
    // Starts from all ones rather than from masks_, so pairs switched off earlier by
    // setLayersCollide meet again unless the file ignores them.
    masks.fill(~0u);
    if (document.contains("ignore")) {
        const auto& pairs = document["ignore"];
        if (!pairs.is_array()) refuse("ignore: expected a list of layer pairs");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string at = "ignore[" + std::to_string(i) + "]";
            if (!pairs[i].is_array() || pairs[i].size() != 2) refuse(at + ": expected a pair [a, b]");
            int a = layerOf(pairs[i][0], at), b = layerOf(pairs[i][1], at);
            // The pair [3, 5] clears bit 5 in mask 3 and bit 3 in mask 5; a repeated pair changes
            // nothing more.
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    masks_ = masks;
    layerNames_ = names;
}

std::string Physics::layerName(int layer) const { return validLayer(layer) ? layerNames_[layer] : std::string(); }

int Physics::layerNamed(const std::string& name) const {
    // Unnamed layers are stored as empty strings, so without this test an empty name would match
    // the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

void Physics::findBlockers(const Object& mover, const glm::vec3& center, float radius,
                           std::vector<ColliderShape>& out) const {
    out.clear();
    for (Collider* c : colliders_) {
        if (c->isTrigger || !takesPart(*c)) continue;
        const Object& owner = c->object();
        if (!layersCollide(mover.layer, owner.layer)) continue;
        ColliderShape shape = c->worldShape();
        // With a radius of 2 and a bounding radius of 1.5, a shape is kept up to 3.5 between
        // centres; squaring both sides avoids a root.
        float reach = radius + shape.boundingRadius();
        glm::vec3 gap = shape.center - center;
        if (glm::dot(gap, gap) > reach * reach) continue;
        // The cheap tests come first: only colliders near the mover pay for these walks.
        if (within(owner, mover) || hasBody(owner)) continue;
        out.push_back(shape);
    }
}

void Physics::addCollider(Collider& collider) { addTo(colliders_, collider); }
void Physics::removeCollider(Collider& collider) { removeFrom(colliders_, collider); }
void Physics::addBody(Body& body) { addTo(bodies_, body); }
void Physics::removeBody(Body& body) { removeFrom(bodies_, body); }

void Physics::moveBodies(double dt) {
    // A copy: a body's movement may enable or disable others.
    std::vector<Body*> bodies = bodies_;
    for (Body* body : bodies) {
        // Checked at each body's turn, because one moved earlier in this loop may have disabled
        // this one, which is still in the copy.
        if (!body->activeAndEnabled()) continue;
        guardedCall(body, "stepMovement", [&] { body->stepMovement(dt); });
    }
}

void Physics::findTriggerEntries() {
    struct Placed {
        Collider* collider;
        ColliderShape shape;
        std::uint64_t key;
        const Object* object;
    };
    // Only triggers are placed up front, once per step: the bodies are few and the plain
    // colliders (walls, floors) never take part, so a step costs bodies x triggers.
    std::vector<Placed> triggers;
    for (Collider* c : colliders_)
        if (c->isTrigger && takesPart(*c)) triggers.push_back({c, c->worldShape(), keyOf(*c), &c->object()});

    // Collects all pairs overlapping in this step, while `entries` takes only those absent from
    // the last one. With no triggers it stays empty, and the swap below then forgets every old
    // pair.
    std::set<PairKey> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;  // body's collider, trigger
    if (!triggers.empty()) {
        for (Body* body : bodies_) {
            if (!takesPart(*body)) continue;
            Object& object = body->object();
            for (const auto& comp : object.components()) {
                auto* mine = dynamic_cast<Collider*>(comp.get());
                if (!mine || !takesPart(*mine)) continue;
                ColliderShape shape = mine->worldShape();
                std::uint64_t key = keyOf(*mine);
                for (const Placed& t : triggers) {
                    if (t.object == &object || !layersCollide(object.layer, t.object->layer)) continue;
                    // Ordering the keys gives one pair whichever side finds it: 9 and 4 become {4,
                    // 9} both ways.
                    PairKey pair = key < t.key ? PairKey{key, t.key} : PairKey{t.key, key};
                    // Two bodies with triggers on both, or an object with two bodies, meet a pair twice.
                    if (now.count(pair) || !shape.overlaps(t.shape)) continue;
                    // Recorded even when the pair is not new; otherwise a lasting overlap would be
                    // reported again on every second step.
                    now.insert(pair);
                    if (!overlaps_.count(pair)) entries.emplace_back(Ref<Collider>(mine), Ref<Collider>(t.collider));
                }
            }
        }
    }
    // Pairs that no longer overlap, or whose collider left the test (disabled, hidden, destroyed),
    // drop out here, so their next overlap is an entry again.
    overlaps_.swap(now);

    // Listeners run only after the loops over colliders_ and bodies_ are done and overlaps_ is up
    // to date, so they can enable or disable colliders without disturbing the search.
    for (auto& [bodyRef, triggerRef] : entries) {
        Collider* mine = bodyRef.get();
        Collider* trigger = triggerRef.get();
        // An earlier listener may have destroyed either collider; the entry is then dropped for
        // both sides.
        if (!mine || !trigger) continue;
        tell(trigger->object(), *mine);
        tell(mine->object(), *trigger);
    }
}

}  // namespace engine

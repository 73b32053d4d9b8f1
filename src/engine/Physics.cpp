// The physics step: body movement, then trigger entries between moving bodies and triggers.

#include "engine/Physics.h"

#include <string>

#include "engine/Body.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Reflect.h"

namespace engine {

namespace {

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

std::uint64_t keyOf(const Component& c) {
    RefBase h = handleOf(&c);
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

bool takesPart(const Component& c) { return c.activeAndEnabled() && !c.object().destroyPending(); }

// Every component of `object` hears the entry, enabled or not: contact is news about the object,
// not per-frame work. Components added by a listener meanwhile wait for the next entry.
void tell(Object& object, Collider& other) {
    std::vector<Component*> listeners;
    listeners.reserve(object.components().size());
    for (const auto& c : object.components()) listeners.push_back(c.get());
    for (Component* c : listeners) guardedCall(c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
}

}  // namespace

template <class T>
void Physics::addTo(std::vector<T*>& list, T& item) {
    if (item.physicsSlot_ >= 0) return;
    item.physicsSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

// Swap-remove keeps removal O(1), so a scene of many colliders unloads in linear time.
template <class T>
void Physics::removeFrom(std::vector<T*>& list, T& item) {
    int slot = item.physicsSlot_;
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != &item) return;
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
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

bool Physics::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return true;
    return (masks_[a] >> b) & 1u;
}

void Physics::addCollider(Collider& collider) { addTo(colliders_, collider); }
void Physics::removeCollider(Collider& collider) { removeFrom(colliders_, collider); }
void Physics::addBody(Body& body) { addTo(bodies_, body); }
void Physics::removeBody(Body& body) { removeFrom(bodies_, body); }

void Physics::moveBodies(double dt) {
    // A copy: a body's movement may enable or disable others.
    std::vector<Body*> bodies = bodies_;
    for (Body* body : bodies) {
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
                    PairKey pair = key < t.key ? PairKey{key, t.key} : PairKey{t.key, key};
                    // Two bodies with triggers on both, or an object with two bodies, meet a pair twice.
                    if (now.count(pair) || !shape.overlaps(t.shape)) continue;
                    now.insert(pair);
                    if (!overlaps_.count(pair)) entries.emplace_back(Ref<Collider>(mine), Ref<Collider>(t.collider));
                }
            }
        }
    }
    // Pairs that no longer overlap, or whose collider left the test (disabled, hidden, destroyed),
    // drop out here, so their next overlap is an entry again.
    overlaps_.swap(now);

    for (auto& [bodyRef, triggerRef] : entries) {
        Collider* mine = bodyRef.get();
        Collider* trigger = triggerRef.get();
        if (!mine || !trigger) continue;
        tell(trigger->object(), *mine);
        tell(mine->object(), *trigger);
    }
}

}  // namespace engine

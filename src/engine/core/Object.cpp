// Objects: activation through the hierarchy, placement, children and components.

#include "engine/core/Object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Lifecycle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
Object::~Object() = default;

void Object::setOwnActive(bool on) {
    if (ownActive_ == on) return;
    ownActive_ = on;
    // Outside a scene only the flag is stored; no hooks run.
    if (!live_) return;
    refreshActive();
}

// Brings the cached hierarchy flag up to date below this object, running creation and enabling
// hooks where it turns on and disabling hooks (and routine stops) where it turns off. Every decision
// reads the real state at that moment: a hook may hide or show this object or an ancestor, and that
// nested change has then already brought everything below up to date.
void Object::refreshActive() {
    // Reads the parent's cached flag, so a parent has to be brought up to date before its
    // children.
    bool now = live_ && ownActive_ && (!parent_ || parent_->activeInTree_);
    bool was = activeInTree_;
    // No change here means nothing changes below either: a child whose own flag is off stays off
    // when its parent turns on, and its subtree is not walked.
    if (now == was) return;
    // Set before any hook runs, because Lifecycle's create and enable test this flag and nested
    // changes compare against it.
    activeInTree_ = now;
    Lifecycle& lifecycle = world_->lifecycle_;
    if (now) {
        // Index walk: a hook may add components to this object.
        for (std::size_t i = 0; i < components_.size() && activeInTree_; ++i)
            lifecycle.activate(*components_[i]);
    } else {
        for (std::size_t i = 0; i < components_.size() && !activeInTree_; ++i)
            lifecycle.disable(*components_[i]);
        // Skipped when an onDisable hook has shown the object again.
        if (!activeInTree_) world_->onDeactivated(*this);
    }
    // Copy: a hook may add or move children. Each child compares against this object's flag as it is now.
    std::vector<Object*> children = children_;
    // A child that a hook moved to another parent is left out here; setParent refreshes it in its
    // new place.
    for (Object* c : children)
        if (c->parent_ == this) c->refreshActive();
}

// Takes ownership; the returned pointer is only a view. The component is stored before its hooks
// run, so onCreate can already find it through the object. On an object that is not live, no hooks
// run yet.
Component* Object::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    world_->registerComponent(*this, *raw);
    components_.push_back(std::move(component));
    if (live_) {
        world_->lifecycle_.track(*raw);
        world_->lifecycle_.activate(*raw);
    }
    return raw;
}

Component* Object::getByClass(const std::string& className) const {
    const ClassInfo* info = Registry::instance().findClass(className);
    if (!info) return nullptr;
    // With several matches, the one attached first wins.
    for (const auto& c : components_)
        if (info->isInstance(c.get())) return c.get();
    return nullptr;
}

int Object::callOnComponents(const std::string& method) {
    int taken = 0;
    // The size is read afresh each round, so a called method may add components to this object,
    // and those are visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->classInfo().hasMethod(method)) continue;
        ++taken;
        callByName(*c, method);
    }
    return taken;
}

// --- placement ------------------------------------------------------------------------------------

glm::mat4 Object::worldMatrix() const {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
    glm::mat4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = glm::vec4(localPosition, 1.0f);
    // Recurses up to the root, so each call costs one matrix product per ancestor; nothing is
    // cached.
    return parent_ ? parent_->worldMatrix() * local : local;
}

glm::vec3 Object::position() const {
    if (!parent_) return localPosition;
    // Only the ancestors' matrices matter here: the object's own rotation and scale do not move
    // its origin.
    return glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Object::setPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undoes the parent's matrix: under an unrotated root parent at x = 10 with scale 2, world x =
    // 16 is stored as (16 - 10) / 2 = 3. This needs an invertible matrix, so no ancestor may have
    // a zero scale.
    localPosition = glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Object::rotation() const {
    // Multiplies rotations only, root first; scales along the chain are left out.
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Object::setRotation(const glm::quat& world) {
    // Solves parent * local = world for local, the reverse of rotation().
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Object::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Object::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Object::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

void Object::lookAt(const glm::vec3& target) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing it would divide by
    // zero, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 2.6 degrees of straight up or down, the y axis is nearly parallel to the view
    // and their cross product nearly vanishes, so z serves as up instead.
    if (std::abs(glm::dot(dir, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    // quatLookAtLH looks along +z, the engine's forward.
    setRotation(glm::quatLookAtLH(dir, up));
}

// --- hierarchy ------------------------------------------------------------------------------------

void Object::setParent(Object* parent, bool keepWorldPlacement, int index) {
    if (parent == this) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before the links change, since both go through parent_.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    // The object has already left its old list, so the index counts the others only: moving A of
    // A, B, C to index 1 under the same parent gives B, A, C.
    std::vector<Object*>& list = parent ? parent->children_ : scene_->roots_;
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(this);
    else
        list.insert(list.begin() + index, this);
    // Every object stores its own scene pointer, so a change of scene has to reach the whole
    // subtree.
    if (parent && parent->scene_ != scene_) {
        std::function<void(Object&)> move = [&](Object& o) {
            o.scene_ = parent->scene_;
            for (Object* c : o.children_) move(*c);
        };
        move(*this);
    }
    // Position and rotation are restored, but localScale is not adjusted, so the world scale
    // follows the new parent.
    if (keepWorldPlacement) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Comes last, so hooks see the final parent, order, scene and placement. Hooks run only if the
    // new parent changes the hierarchy flag.
    if (live_) refreshActive();
}

int Object::siblingIndex() const {
    const std::vector<Object*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Object::setSiblingIndex(int index) {
    std::vector<Object*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // Clamped after the removal: of three siblings two remain, so index 9 becomes 2 and the object
    // goes last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

Object* Object::child(const std::string& name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Empty parts are skipped, so "/A//B/" finds the same object as "A/B", and an empty path gives
// this object. Among children of the same name only the first is followed, without trying the
// others.
Object* Object::findPath(const std::string& path) const {
    const Object* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) at = at->child(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<Object*>(at);
}

// Built from this object upwards, each ancestor put in front; in a scene named Level it gives
// "Level:/Root/Child".
std::string Object::path() const {
    std::string p;
    for (const Object* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    return (scene_ ? scene_->name() + ":" : std::string()) + p;
}

// One leading slash is optional. Roots may share a name: when the rest of the path is not found
// under one, the next root of that name is tried.
Object* Scene::findPath(const std::string& path) const {
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    std::size_t end = path.find('/', start);
    std::string rootName = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (Object* root : roots_) {
        if (root->name() != rootName) continue;
        if (end == std::string::npos) return root;
        if (Object* found = root->findPath(path.substr(end + 1))) return found;
    }
    return nullptr;
}

// --- components -----------------------------------------------------------------------------------

World& Component::world() const { return object_->world(); }

const std::string& Component::className() const { return info_->name; }

// A component not yet attached has no object and reads as inactive.
bool Component::activeAndEnabled() const { return enabled_ && object_ && object_->activeInTree(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the lifecycle call, because enable tests it. On an object that is not live,
    // this is all that happens.
    enabled_ = on;
    if (!object_ || !object_->live()) return;
    Lifecycle& lifecycle = world().lifecycle_;
    // Goes through activate rather than enable so that onCreate comes first if it has not run yet;
    // for a created component that step does nothing.
    if (on)
        lifecycle.activate(*this);
    else
        lifecycle.disable(*this);
}

RoutineId Component::startRoutine(Routine routine, std::string_view name) {
    return world().startRoutine(*this, std::move(routine), name);
}
void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }

// Shares the world's callLater with callRepeating, passing a rate of zero for a single call.
void Component::callLater(const std::string& method, double delay) { world().callLater(*this, method, delay, 0.0); }
void Component::callRepeating(const std::string& method, double delay, double rate) {
    world().callLater(*this, method, delay, rate);
}
void Component::cancelCalls(const std::string& method) { world().cancelCalls(*this, method); }

}  // namespace engine

#pragma once
// A scene object: name, tag, layer, own active flag, placement in the hierarchy and its components.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    // The own flag, and the flag of the whole hierarchy (own and every ancestor's).
    bool ownActive() const { return ownActive_; }
    bool activeInTree() const { return activeInTree_; }
    // Showing or hiding the object: runs enabling / disabling hooks down the tree as it changes.
    void setOwnActive(bool on);

    // Placement: local values relative to the parent; world values through the parent chain.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // degrees, world rotation
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const;  // +z of the world rotation
    void lookAt(const glm::vec3& target);
    glm::mat4 worldMatrix() const;

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: a root of its scene) at `index` (-1: last), keeping
    // its world placement when asked to.
    void setParent(Object* parent, bool keepWorldPlacement = true, int index = -1);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Object* child(const std::string& name) const;
    // "A/B/C" below this object.
    Object* findPath(const std::string& path) const;
    // "/Root/Child" within the scene, for messages.
    std::string path() const;

    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (Object* c : children_)
            if (T* t = c->template getInChildren<T>()) return t;
        return nullptr;
    }
    // Adds a component of a registered class (one that registers itself with ENGINE_COMPONENT); runs
    // its creation and enabling hooks at once when the object is live and active.
    template <class T>
    T* add() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);
    Component* getByClass(const std::string& className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the registered method `method` on every component of this object that has it.
    // Returns how many took the call.
    int callOnComponents(const std::string& method);

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }
    bool live() const { return live_; }
    Ref<Object> ref() { return Ref<Object>(this); }

private:
    friend class World;
    friend class SceneBuilder;
    friend class SceneLoader;
    friend class Lifecycle;
    friend RefBase handleOf(const Object*);
    // Brings the hierarchy flag up to date from the own flag and the parent's, down the tree.
    void refreshActive();

    World* world_;
    std::string name_;
    bool ownActive_ = true;
    bool activeInTree_ = false;  // false until the object is live in a scene
    bool live_ = false;          // part of a scene (not a detached build or a template)
    bool destroyPending_ = false;
    bool dying_ = false;         // its destroy hooks run: nothing new may join its tree
    std::size_t storageIndex_ = 0;  // its place in the world's storage
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    RefBase handle_;
};

}  // namespace engine

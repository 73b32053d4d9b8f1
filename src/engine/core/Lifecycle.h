#pragma once
// The lifecycle steps of components in one world: creation, enabling, disabling, destruction, the
// first-frame queue and the per-frame walk. Every path that activates or deactivates a component
// goes through here, and every hook is called inside the error boundary.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Lifecycle {
public:
    using CreateStep = std::function<void(Component&)>;

    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // A component that became part of a live object: the pause walk and lookups see it from now on.
    void track(Component& component) { components_.push_back(&component); }
    // Out of every list; call before the memory goes. One pass however many there are.
    void untrack(const std::unordered_set<Component*>& gone);

    // Creation (once) and enabling, as far as the component's object and flag allow.
    void activate(Component& component);
    void create(Component& component);
    // onEnable when the component is enabled on an object active in the hierarchy and has not heard it.
    void enable(Component& component);
    // onDisable when it heard onEnable last.
    void disable(Component& component);
    // onDestroy when it was created.
    void destroy(Component& component);

    // The frame's step 2: first frames of components enabled since, in the order they were enabled.
    void runFirstFrames();
    // The frame's step 4: per-frame hooks of components past their first frame.
    void runFrames();
    // The app goes to the background or comes back: every created component hears it.
    void notifyPause(bool paused);
    // Drops the gaps left by untrack.
    void compact();

    // Steps run after onCreate of every component of exactly that class. Returns an id for removal.
    int addCreateStep(std::type_index type, std::string name, CreateStep step, const Component* owner);
    void removeCreateStep(int id);

private:
    struct Step {
        int id;
        const ClassInfo* type;
        std::string name;
        CreateStep run;
        RefBase owner;  // empty: kept until removed
    };
    std::vector<Component*> components_;  // creation order; nulled on untrack, compacted later
    std::vector<Component*> firstFramePending_;
    std::vector<Component*> framed_;  // past their first frame, in that order: the per-frame walk
    bool listsHaveGaps_ = false;
    std::vector<Step> createSteps_;
    int nextStepId_ = 1;
};

}  // namespace engine

// Lifecycle steps of components: each hook once at its point, inside the error boundary.

#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

void Lifecycle::activate(Component& c) {
    create(c);
    enable(c);
}

void Lifecycle::create(Component& c) {
    if (c.created_ || !c.object_->activeInTree_) return;
    c.created_ = true;
    guardedCall(&c, "onCreate", [&c] { c.onCreate(); });
    if (createSteps_.empty()) return;
    // Index walk over copies: a step may add or remove steps.
    for (std::size_t i = 0; i < createSteps_.size(); ++i) {
        if (createSteps_[i].type != c.info_) continue;
        if (!createSteps_[i].owner.empty() && !createSteps_[i].owner.resolve()) {
            createSteps_.erase(createSteps_.begin() + static_cast<std::ptrdiff_t>(i--));  // its owner is gone
            continue;
        }
        Step step = createSteps_[i];
        guardedCall(&c, "create step '" + step.name + "'", [&] { step.run(c); });
    }
}

void Lifecycle::enable(Component& c) {
    if (!c.enabled_ || c.enabledCalled_ || !c.object_->activeInTree_) return;
    c.enabledCalled_ = true;
    // A component waits for its first frame from each enabling on; one disabled or hidden again before
    // it came drops out and waits from its next enabling, so hidden objects cost nothing there.
    if (!c.firstFrameDone_) firstFramePending_.push_back(&c);
    guardedCall(&c, "onEnable", [&c] { c.onEnable(); });
}

void Lifecycle::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guardedCall(&c, "onDisable", [&c] { c.onDisable(); });
}

void Lifecycle::destroy(Component& c) {
    if (c.created_) guardedCall(&c, "onDestroy", [&c] { c.onDestroy(); });
}

void Lifecycle::runFirstFrames() {
    std::vector<Component*> pending;
    pending.swap(firstFramePending_);
    for (Component* c : pending) {
        if (!c || c->firstFrameDone_ || !c->enabledCalled_) continue;
        c->firstFrameDone_ = true;
        framed_.push_back(c);
        guardedCall(c, "onFirstFrame", [c] { c->onFirstFrame(); });
    }
    // Components enabled while first frames ran were queued afresh: their turn is next frame.
}

void Lifecycle::runFrames() {
    // Only components past their first frame are walked: objects never shown cost nothing.
    const std::size_t n = framed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = framed_[i];
        if (!c || !c->enabled_ || !c->object_->activeInTree_) continue;
        guardedCall(c, "onFrame", [c] { c->onFrame(); });
    }
}

void Lifecycle::notifyPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->created_) continue;
        guardedCall(c, "onAppPause", [c, paused] { c->onAppPause(paused); });
    }
}

void Lifecycle::untrack(const std::unordered_set<Component*>& gone) {
    if (gone.empty()) return;
    auto isGone = [&](Component* c) { return c && gone.count(c) > 0; };
    std::replace_if(components_.begin(), components_.end(), isGone, static_cast<Component*>(nullptr));
    std::replace_if(framed_.begin(), framed_.end(), isGone, static_cast<Component*>(nullptr));
    std::replace_if(firstFramePending_.begin(), firstFramePending_.end(), isGone, static_cast<Component*>(nullptr));
    listsHaveGaps_ = true;
}

void Lifecycle::compact() {
    if (!listsHaveGaps_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    framed_.erase(std::remove(framed_.begin(), framed_.end(), nullptr), framed_.end());
    listsHaveGaps_ = false;
}

int Lifecycle::addCreateStep(std::type_index type, std::string name, CreateStep step, const Component* owner) {
    createSteps_.push_back(Step{nextStepId_, &Registry::instance().classFor(type), std::move(name), std::move(step),
                                owner ? owner->handle_ : RefBase{}});
    return nextStepId_++;
}

void Lifecycle::removeCreateStep(int id) {
    createSteps_.erase(std::remove_if(createSteps_.begin(), createSteps_.end(), [id](const Step& s) { return s.id == id; }),
                       createSteps_.end());
}

}  // namespace engine

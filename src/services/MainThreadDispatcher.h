#pragma once
// The main-thread dispatcher: a queue of routines that any thread may fill under the dispatcher's
// lock; once a frame (in the posted-work step) the main thread starts every queued routine in the
// order queued, as routines of the dispatcher's object, which keeps itself across scene changes.

#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace services {

// Getting the dispatcher when none exists.
class DispatcherMissing : public std::runtime_error {
public:
    DispatcherMissing();
};

class MainThreadDispatcher : public engine::Component {
public:
    MainThreadDispatcher() = default;
    // A copy (a template's) starts with an empty queue.
    MainThreadDispatcher(const MainThreadDispatcher& other) : engine::Component(other) {}
    ~MainThreadDispatcher() override;

    // The one dispatcher; throws DispatcherMissing when no dispatcher object exists (none was placed
    // in a scene, or it was destroyed). Any thread.
    static MainThreadDispatcher& Instance();
    static bool Exists();

    // Appends `routine` to the queue (any thread).
    void Enqueue(engine::Routine routine);
    std::size_t queued() const;

    void onCreate() override;
    void onDestroy() override;

private:
    void runQueued();
    std::vector<engine::Routine> queue_;  // guarded by the dispatcher's lock
    int frameStep_ = 0;
};

}  // namespace services

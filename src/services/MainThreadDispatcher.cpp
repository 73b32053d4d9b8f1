// The main-thread dispatcher: the one instance under its lock, the queue, and the per-frame start.

#include "services/MainThreadDispatcher.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(services::MainThreadDispatcher, "MainThreadDispatcher") {}

namespace services {

namespace {

// The dispatcher's lock: it guards the instance and its queue, so a thread that found the dispatcher
// queues on a live one.
std::mutex g_lock;
MainThreadDispatcher* g_instance = nullptr;

}  // namespace

DispatcherMissing::DispatcherMissing()
    : std::runtime_error("no main-thread dispatcher exists: place a MainThreadDispatcher object in the first scene") {}

MainThreadDispatcher::~MainThreadDispatcher() {
    // The world's end destroys components without their destroy hook.
    std::lock_guard lock(g_lock);
    if (g_instance == this) g_instance = nullptr;
}

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    std::lock_guard lock(g_lock);
    if (!g_instance) throw DispatcherMissing();
    return *g_instance;
}

bool MainThreadDispatcher::Exists() {
    std::lock_guard lock(g_lock);
    return g_instance != nullptr;
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    std::lock_guard lock(g_lock);
    queue_.push_back(std::move(routine));
}

std::size_t MainThreadDispatcher::queued() const {
    std::lock_guard lock(g_lock);
    return queue_.size();
}

void MainThreadDispatcher::onCreate() {
    {
        std::lock_guard lock(g_lock);
        g_instance = this;
    }
    world().keepAcrossScenes(&object());
    engine::Ref<MainThreadDispatcher> self(this);
    frameStep_ = world().addFrameStep(engine::World::FramePhase::Posted, "MainThreadDispatcher", [self](double) {
        if (MainThreadDispatcher* d = self.get()) d->runQueued();
    });
}

void MainThreadDispatcher::onDestroy() {
    world().removeFrameStep(frameStep_);
    std::lock_guard lock(g_lock);
    if (g_instance == this) g_instance = nullptr;
}

void MainThreadDispatcher::runQueued() {
    // Taken under the lock in the order queued; started outside it, so a routine whose first step
    // queues another does not wait on itself (the new one starts next frame).
    std::vector<engine::Routine> work;
    {
        std::lock_guard lock(g_lock);
        work.swap(queue_);
    }
    for (engine::Routine& routine : work) startRoutine(std::move(routine), "dispatched");
}

}  // namespace services

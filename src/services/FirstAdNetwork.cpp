// The simulated first ad network's worker, its frame steps, its settings and its static entry points.

#include "services/FirstAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "services/FirstNetworkCore.h"

namespace services {

namespace {

// The network of the newest world, for calls from the worker thread that name no world.
std::mutex g_currentMutex;
std::weak_ptr<FirstNetworkCore> g_current;
std::uint32_t g_currentWorld = 0;

std::shared_ptr<FirstNetworkCore> currentCore() {
    engine::World* world = engine::World::currentOrNull();
    if (!world) throw std::logic_error("the first ad network needs a running app");
    return FirstAdNetwork::of(*world);
}

}  // namespace

const char* tagName(ChildDirectedTag tag) {
    switch (tag) {
        case ChildDirectedTag::True: return "true";
        case ChildDirectedTag::False: return "false";
        default: return "unspecified";
    }
}

std::shared_ptr<FirstNetworkCore> FirstAdNetwork::of(engine::World& world) {
    std::lock_guard lock(g_currentMutex);
    if (auto core = g_current.lock(); core && g_currentWorld == world.id()) return core;
    auto core = std::make_shared<FirstNetworkCore>(world);
    // The world's steps hold the network: it lives exactly as long as the world.
    world.addFrameStep(engine::World::FramePhase::Start, "first ad network", [core](double) { core->frameStart(); });
    world.addFrameStep(engine::World::FramePhase::Posted, "first ad network executor",
                       [core](double) { core->framePosted(); });
    g_current = core;
    g_currentWorld = world.id();
    return core;
}

void FirstAdNetwork::initialize(std::function<void(InitStatus)> completion) {
    auto core = currentCore();
    SetupBehaviour setup = AdSimulation::instance().setup(AdNetworkId::First);
    // The task waits inside the core it names: a strong pointer here would keep the core, its worker
    // thread and its world reference alive for good if the world ended before set-up answered.
    std::weak_ptr<FirstNetworkCore> weak = core;
    core->schedule(setup.latency, [weak, completion = std::move(completion)] {
        auto alive = weak.lock();
        if (!alive) return;
        alive->setInitialized();
        if (completion) completion(InitStatus{});
    });
}

bool FirstAdNetwork::initialized() { return currentCore()->initialized(); }
void FirstAdNetwork::setRequestConfiguration(RequestConfiguration configuration) {
    currentCore()->setConfiguration(configuration);
}
RequestConfiguration FirstAdNetwork::requestConfiguration() { return currentCore()->configuration(); }
void FirstAdNetwork::setPauseAppOnFullScreen(bool on) { currentCore()->setPauseOption(on); }
bool FirstAdNetwork::pausesAppOnFullScreen() { return currentCore()->pauseOption(); }
void FirstAdNetwork::setMediationConsent(bool consent) { currentCore()->setConsent(consent); }
void FirstAdNetwork::setMediationPrivacyString(const std::string& privacy) { currentCore()->setPrivacy(privacy); }
bool FirstAdNetwork::mediationConsent() { return currentCore()->consent(); }
std::string FirstAdNetwork::mediationPrivacyString() { return currentCore()->privacy(); }

void FirstAdNetwork::runOnMainThread(std::function<void()> action) {
    // Callable from the worker: the network is found without touching the world.
    std::shared_ptr<FirstNetworkCore> core;
    {
        std::lock_guard lock(g_currentMutex);
        core = g_current.lock();
    }
    if (!core) {
        engine::log::error("first ad network: no running app for the main-thread executor");
        return;
    }
    core->runOnMainThread(std::move(action));
}

std::string FirstAdNetwork::sampleUnitId(AdFormat format) {
    // The network's own sample units: they always fill, whatever account the app has.
    return std::string("sample-first/") + formatName(format) + "/0000";
}

// --- the core ---------------------------------------------------------------------------------------

FirstNetworkCore::FirstNetworkCore(engine::World& world) : world_(world), worker_([this] { work(); }) {}

FirstNetworkCore::~FirstNetworkCore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void FirstNetworkCore::add(double delay, bool onMain, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(Task{clock_ + std::max(0.0, delay), nextOrder_++, onMain, std::move(task)});
}

void FirstNetworkCore::schedule(double delay, std::function<void()> task) { add(delay, false, std::move(task)); }
void FirstNetworkCore::scheduleOnMain(double delay, std::function<void()> task) { add(delay, true, std::move(task)); }

void FirstNetworkCore::runOnMainThread(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    executor_.push_back(std::move(action));
}

void FirstNetworkCore::requestPause() {
    std::lock_guard lock(mutex_);
    pausePending_ = true;
}

void FirstNetworkCore::resume() {
    {
        std::lock_guard lock(mutex_);
        pausePending_ = false;
    }
    world_.setPaused(false);
}

double FirstNetworkCore::now() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

std::size_t FirstNetworkCore::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size() + executor_.size();
}

void FirstNetworkCore::setConfiguration(RequestConfiguration configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration FirstNetworkCore::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void FirstNetworkCore::record(AdFormat format, AdSimulation::Entry::Kind kind, const std::string& unitId,
                              std::map<std::string, std::string> extras, std::string outcome) {
    AdSimulation::Entry e;
    e.network = AdNetworkId::First;
    e.format = format;
    e.kind = kind;
    e.unitId = unitId;
    e.extras = std::move(extras);
    {
        std::lock_guard lock(mutex_);
        e.childDirected = tagName(configuration_.childDirected);
        e.time = clock_;
    }
    e.outcome = std::move(outcome);
    AdSimulation::instance().record(std::move(e));
}

// The worker: each round runs every answer due by the published clock, earliest first (in the order
// asked at equal times), including answers that those answers ask for; answers for the main thread
// are passed back instead.
void FirstNetworkCore::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || published_ != finished_; });
        if (stop_) return;
        const std::uint64_t round = published_;
        for (;;) {
            auto next = tasks_.end();
            for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
                if (it->due <= clock_ + 1e-9 &&
                    (next == tasks_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
                    next = it;
            if (next == tasks_.end()) break;
            Task task = std::move(*next);
            tasks_.erase(next);
            if (task.onMain) {
                mainReady_.push_back(std::move(task));
                continue;
            }
            lock.unlock();
            try {
                task.run();
            } catch (const std::exception& e) {
                engine::log::error(std::string("first ad network: a callback failed: ") + e.what());
            }
            lock.lock();
        }
        finished_ = round;
        wake_.notify_all();
    }
}

void FirstNetworkCore::frameStart() {
    for (;;) {
        std::vector<Task> forMain;
        {
            std::unique_lock lock(mutex_);
            clock_ = world_.time().realSinceStart;
            ++published_;
            wake_.notify_all();
            wake_.wait(lock, [this] { return finished_ == published_; });
            forMain.swap(mainReady_);
        }
        if (forMain.empty()) return;
        // Main-thread answers may ask the worker for more at this time: another round follows.
        for (Task& task : forMain) engine::guardedCall("first ad network", [&] { task.run(); });
    }
}

void FirstNetworkCore::framePosted() {
    std::vector<std::function<void()>> actions;
    bool pause;
    {
        std::lock_guard lock(mutex_);
        actions.swap(executor_);
        pause = std::exchange(pausePending_, false);
    }
    for (auto& action : actions) engine::guardedCall("first ad network executor", [&] { action(); });
    {
        std::lock_guard lock(mutex_);
        pause = pause || std::exchange(pausePending_, false);
    }
    if (pause) world_.setPaused(true);
}

}  // namespace services

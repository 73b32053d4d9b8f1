#pragma once
// The first ad network of one world: its worker thread, the answers waiting for their time, the
// main-thread executor and the network's settings. The world owns it through its frame steps, so it
// ends (and its worker with it) when the world ends.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/AdSimulation.h"
#include "services/FirstAdNetwork.h"

namespace engine {
class World;
}

namespace services {

class FirstNetworkCore {
public:
    explicit FirstNetworkCore(engine::World& world);
    ~FirstNetworkCore();
    FirstNetworkCore(const FirstNetworkCore&) = delete;
    FirstNetworkCore& operator=(const FirstNetworkCore&) = delete;

    // Runs `task` on the worker once the frame clock has passed now + `delay` (any thread).
    void schedule(double delay, std::function<void()> task);
    // Runs `task` on the main thread at the start of the frame whose clock passes now + `delay`,
    // after the worker's answers due by then (the end of a full-screen show: the app comes back).
    void scheduleOnMain(double delay, std::function<void()> task);
    // The executor: the next frame's posted-work step runs `action` (any thread).
    void runOnMainThread(std::function<void()> action);
    // The app goes under a full-screen ad at this frame's posted-work step (main thread).
    void requestPause();
    // The app comes back from under the ad now, and a pause asked for but not yet taken is dropped: a
    // show closed in the frame it opened leaves the app running (main thread).
    void resume();
    // The frame clock as last published: unscaled seconds since the app started (any thread).
    double now() const;
    // Answers still waiting (tests).
    std::size_t pending() const;
    engine::World& world() const { return world_; }

    // Settings, any thread.
    void setConfiguration(RequestConfiguration configuration);
    RequestConfiguration configuration() const;
    void setInitialized() { std::lock_guard lock(mutex_); initialized_ = true; }
    bool initialized() const { std::lock_guard lock(mutex_); return initialized_; }
    void setPauseOption(bool on) { std::lock_guard lock(mutex_); pauseOption_ = on; }
    bool pauseOption() const { std::lock_guard lock(mutex_); return pauseOption_; }
    void setConsent(bool on) { std::lock_guard lock(mutex_); consent_ = on; }
    bool consent() const { std::lock_guard lock(mutex_); return consent_; }
    void setPrivacy(std::string text) { std::lock_guard lock(mutex_); privacy_ = std::move(text); }
    std::string privacy() const { std::lock_guard lock(mutex_); return privacy_; }

    // A request or show entry of this network with the configuration in force and the clock.
    void record(AdFormat format, AdSimulation::Entry::Kind kind, const std::string& unitId,
                std::map<std::string, std::string> extras, std::string outcome = {});

    // The frame steps the world runs.
    void frameStart();
    void framePosted();

private:
    struct Task {
        double due;
        std::uint64_t order;
        bool onMain;
        std::function<void()> run;
    };
    void work();
    void add(double delay, bool onMain, std::function<void()> task);

    engine::World& world_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    std::vector<Task> mainReady_;  // main-thread answers the worker passed on this round
    std::vector<std::function<void()>> executor_;
    std::uint64_t nextOrder_ = 0;
    double clock_ = 0.0;
    std::uint64_t published_ = 0;  // rounds asked for
    std::uint64_t finished_ = 0;   // rounds the worker has run
    bool stop_ = false;
    bool pausePending_ = false;
    RequestConfiguration configuration_;
    bool initialized_ = false;
    bool pauseOption_ = false;
    bool consent_ = false;
    std::string privacy_;
    std::thread worker_;
};

}  // namespace services

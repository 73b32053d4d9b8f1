// The hand-offs from the first ad network's thread to the main thread, and their routines.

#include "game/ads/MainThreadHandleWork.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/AdsManager.h"
#include "game/progress/Constants.h"
#include "services/MainThreadDispatcher.h"

// Carries calls made on an ad network thread over to the main thread. An entry method stores its
// values, if it has any, in one mutex-guarded record and queues a routine on the dispatcher; the
// routine later reads the record and calls Constants or the ads manager. Values must be stored
// before queueing, and a component must have been created first, or requests are dropped.
ENGINE_COMPONENT(MainThreadHandleWork, "MainThreadHandleWork") {}

std::mutex MainThreadHandleWork::pendingMutex;
MainThreadHandleWork::Pending MainThreadHandleWork::pending_;
// Atomic because onCreate sets it while queue may read it from another thread.
std::atomic<bool> MainThreadHandleWork::instance{false};

void MainThreadHandleWork::onCreate() { instance = true; }

// Returns a copy, so callers use the strings without holding the mutex while game code runs.
MainThreadHandleWork::Pending MainThreadHandleWork::pending() {
    std::lock_guard lock(pendingMutex);
    return pending_;
}

// Takes a function pointer rather than a finished routine, so make runs only after both checks
// pass. The name serves only the error log.
void MainThreadHandleWork::queue(engine::Routine (*make)(), const char* name) {
    services::MainThreadDispatcher* dispatcher = nullptr;
    try {
        dispatcher = &services::MainThreadDispatcher::Instance();
    } catch (const services::DispatcherMissing& e) {
        // A missing dispatcher is logged and the request dropped, so the exception does not reach
        // the ad network's callback.
        engine::log::error(std::string(name) + ": " + e.what());
        return;
    }
    if (!instance) return;
    dispatcher->Enqueue(make());
}

void MainThreadHandleWork::GiveReward(std::string _rewardType, int _reward) {
    {
        // The inner block ends the lock before queue is called; pending() takes the same mutex,
        // which is not recursive.
        std::lock_guard lock(pendingMutex);
        pending_.rewardType = std::move(_rewardType);
        pending_.reward = _reward;
    }
    queue(&RewardOnMain, "GiveReward");
}

// Works like GiveReward but also records whether the user closed the ad, a value GiveReward leaves
// untouched.
void MainThreadHandleWork::RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd) {
    {
        std::lock_guard lock(pendingMutex);
        pending_.rewardType = std::move(_rewardType);
        pending_.reward = _reward;
        pending_.UserClosedAd = _userClosedAd;
    }
    queue(&RewardedShowFailOnMain, "RewardedShowFailed");
}

void MainThreadHandleWork::RequestPexalInterstitial() { queue(&interstitialAdLoanMain, "RequestPexalInterstitial"); }
void MainThreadHandleWork::RequestAndLoadPexalRewardedAd() { queue(&RewardedLoadMain, "RequestAndLoadPexalRewardedAd"); }
void MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd() {
    queue(&RewardedInterstitialLoadMain, "RequestAndLoadRewardedInterstitialAd");
}

engine::Routine MainThreadHandleWork::RewardOnMain() {
    // Read when the routine runs, not when it was queued, so it sees the record as last written.
    Pending p = pending();
    Constants::RewardedAd(p.rewardType, p.reward);
    // The co_await also makes this function a coroutine; without one the body could not produce a
    // Routine.
    co_await engine::nextFrame();
}

engine::Routine MainThreadHandleWork::RewardedShowFailOnMain() {
    Pending p = pending();
    Constants::RewardedAdFailedShow(p.rewardType, p.reward, p.UserClosedAd);
    co_await engine::nextFrame();
}

engine::Routine MainThreadHandleWork::interstitialAdLoanMain() {
    // The manager is looked up on the main thread at run time, so one destroyed since queueing is
    // simply skipped.
    if (AdsManager* manager = AdsManager::Instance()) manager->RequestAndLoadInterstitialAd();
    co_await engine::nextFrame();
}

engine::Routine MainThreadHandleWork::RewardedLoadMain() {
    if (AdsManager* manager = AdsManager::Instance()) manager->RequestAndLoadRewardedAd();
    co_await engine::nextFrame();
}

engine::Routine MainThreadHandleWork::RewardedInterstitialLoadMain() {
    if (AdsManager* manager = AdsManager::Instance()) manager->RequestAndLoadRewardedInterstitialAd();
    co_await engine::nextFrame();
}

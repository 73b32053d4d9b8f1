#pragma once
// Carries the first ad network's reports (a granted reward, a failed rewarded show, a closed ad) from
// its thread to the main thread: each hand-off stores what the main thread needs in the pending
// fields and queues one routine on the main-thread dispatcher, which starts it in its next frame.

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class MainThreadHandleWork : public engine::Component {
public:
    void onCreate() override;

    // Any thread. The storing hand-offs overwrite the one pending reward; a routine reads it when it runs.
    static void GiveReward(std::string _rewardType, int _reward);
    static void RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd);
    static void RequestPexalInterstitial();
    static void RequestAndLoadPexalRewardedAd();
    static void RequestAndLoadRewardedInterstitialAd();

    // The routines the hand-offs queue. They use nothing of the object, so they run on after its
    // scene has gone: once one handler was created, the hand-off keeps working.
    static engine::Routine RewardOnMain();
    static engine::Routine RewardedShowFailOnMain();
    static engine::Routine interstitialAdLoanMain();
    static engine::Routine RewardedLoadMain();
    static engine::Routine RewardedInterstitialLoadMain();

    struct Pending {
        std::string rewardType;
        int reward = 0;
        bool UserClosedAd = false;
    };
    // The pending reward as the next routine would read it (tests).
    static Pending pending();

private:
    // The pending reward is written on the network's threads and read on the main thread: one lock
    // keeps the three values whole together.
    static std::mutex pendingMutex;
    static Pending pending_;
    // Set once a handler has been created; never cleared, never used to reach the object.
    static std::atomic<bool> instance;
    static void queue(engine::Routine (*make)(), const char* name);
};

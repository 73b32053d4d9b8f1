// The delayed-ad countdown.

#include "game/ads/DelayAdsDisplayer.h"

#include <charconv>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"

// Counts down in a popup and then shows an ad that the ads manager already holds. ShowDelayAd
// starts the showDelayed routine, which writes the counter once per step, hides the popup and
// picks the manager's slot by ad type. Nothing is loaded here, so an empty slot means no ad
// appears.
ENGINE_ENUM(DelayAdsDisplayer::AdType, "AdType", {{"interstitial", 0}, {"openApp", 1}});

ENGINE_COMPONENT(DelayAdsDisplayer, "DelayAdsDisplayer") {
    d.field("popup", &DelayAdsDisplayer::popup);
    d.field("counterText", &DelayAdsDisplayer::counterText);
    d.method("ShowDelayAd", &DelayAdsDisplayer::ShowDelayAd);
}

engine::Ref<DelayAdsDisplayer> DelayAdsDisplayer::instance;

void DelayAdsDisplayer::onCreate() {
    instance = this;
    world().keepAcrossScenes(&object());
}

std::string DelayAdsDisplayer::counterTextOf(float value) {
    // to_chars writes no terminating zero, so the string's end comes from result.ptr. 3.0 becomes
    // "3" and 2.5 becomes "2.5".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void DelayAdsDisplayer::ShowDelayAd(AdType adType, float Delay, bool isOndrel) {
    startRoutine(showDelayed(adType, Delay, isOndrel), "showDelayed");
}

engine::Routine DelayAdsDisplayer::showDelayed(AdType adType, float delay, bool) {
    counter = delay;
    popup->setOwnActive(true);
    // Zero is shown too: a delay of 3 writes 3, 2, 1, 0 and waits four times. A negative delay
    // skips the loop and goes straight to the ad.
    while (counter >= 0.0f) {
        counterText->text = counterTextOf(counter);
        co_await engine::Wait(sec1);
        counter -= 1.0f;
    }
    popup->setOwnActive(false);
    AdsManager* manager = AdsManager::Instance();
    if (!manager) co_return;
    if (adType == AdType::openApp) {
        manager->showingAd = true;
        // The slot is read after the countdown, so an ad that arrived during it can still be
        // shown.
        if (auto ad = manager->appOpenad.get()) ad->show();
    } else if (adType == AdType::interstitial) {
        manager->showingAd = true;
        if (auto ad = manager->interstitialAd.get()) ad->show();
    }
}

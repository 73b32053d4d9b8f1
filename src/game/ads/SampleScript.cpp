// The ads demo panel.

#include "game/ads/SampleScript.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/ads/DelayAdsDisplayer.h"
#include "game/menus/RateUS_Popup.h"

// Forwards the demo panel's button presses to the ads manager and the rate-us popup, each looked
// up at the press and passed over when absent. Only the native-ad refresh keeps state: it
// remembers the hidden view so that a delayed call, found by its registered name, can show it
// again.
ENGINE_COMPONENT(SampleScript, "SampleScript") {
    d.method("OnInterstitial", &SampleScript::OnInterstitial);
    d.method("OnNAtivveAd", &SampleScript::OnNAtivveAd);
    d.method("DelayEnableNative", &SampleScript::DelayEnableNative);
    d.method("OnRewarded", &SampleScript::OnRewarded);
    d.method("OnSceneSwitch", &SampleScript::OnSceneSwitch);
    d.method("OnRateUs", &SampleScript::OnRateUs);
}

namespace {

// Scaled seconds since the app started, as the shortest text of a single-precision number.
std::string timeSinceStart(const engine::World& world) {
    return DelayAdsDisplayer::counterTextOf(static_cast<float>(world.time().sinceStart));
}

}  // namespace

void SampleScript::onFirstFrame() { engine::log::info("Next Scene Awake : " + timeSinceStart(world())); }

void SampleScript::OnInterstitial() {
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowAds(false);
}

void SampleScript::OnNAtivveAd(engine::Ref<engine::Object> nativeAd) {
    _nativeAd = nativeAd;
    // A press without a view still replaces the stored one, so a call already waiting finds
    // nothing to show.
    if (!nativeAd) return;
    nativeAd->setOwnActive(false);
    // Keeps one call pending: without it, a second press at 3 s would be answered by the first
    // press's call at 5 s, after 2 s instead of 5.
    cancelCalls("DelayEnableNative");
    callLater("DelayEnableNative", 5.0);
}

void SampleScript::DelayEnableNative() {
    if (_nativeAd) _nativeAd->setOwnActive(true);
}

void SampleScript::OnRewarded() {
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowRewardedAd();
}

void SampleScript::OnSceneSwitch(std::string SceneName) {
    engine::log::info("Time switching Scene : " + timeSinceStart(world()));
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowAds(false);
    world().loadScene(SceneName);
}

void SampleScript::OnRateUs() {
    if (RateUS_Popup* popup = RateUS_Popup::instance.get()) popup->CheckRateUS();
}

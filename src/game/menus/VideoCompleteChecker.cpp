// Watches one prank video for its end: the menu, the audio, an interstitial and an event come back.

#include "game/menus/VideoCompleteChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/menus/MenuManager.h"

ENGINE_COMPONENT(VideoCompleteChecker, "VideoCompleteChecker") {
    d.field("videoPlayer", &VideoCompleteChecker::videoPlayer);
    d.method("QuitVideoCall", &VideoCompleteChecker::QuitVideoCall);
}

void VideoCompleteChecker::onEnable() {
    // Held weakly: a player on another object may outlive this checker.
    engine::Ref<VideoCompleteChecker> self(this);
    subscriptions_.push_back(videoPlayer->addLoopPointHandler([self](engine::VideoPlayer& vp) {
        if (VideoCompleteChecker* checker = self.get()) checker->OnVideoEnd(vp);
    }));
    MenuManager& menu = *MenuManager::Instance;
    menu.PrankCallPopup->setOwnActive(false);
    menu.MainCanvas->setOwnActive(false);
}

void VideoCompleteChecker::onDestroy() {
    if (subscriptions_.empty() || !videoPlayer) return;
    videoPlayer->removeLoopPointHandler(subscriptions_.back());
    subscriptions_.pop_back();
}

void VideoCompleteChecker::OnVideoEnd(engine::VideoPlayer&) {
    engine::log::info("Video has finished playing.");
    MenuManager::setGameAudio(true);
    MenuManager& menu = *MenuManager::Instance;
    menu.PrankCallPopup->setOwnActive(false);
    menu.MainCanvas->setOwnActive(true);
    object().setOwnActive(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->LogEvent("Call_Completed");
}

void VideoCompleteChecker::QuitVideoCall() {
    MenuManager::Instance->MainCanvas->setOwnActive(true);
    object().setOwnActive(false);
    // The game's audio comes back with the menu; no ad and no event follow a call left early.
    MenuManager::setGameAudio(true);
}

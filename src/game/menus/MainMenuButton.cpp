// The main menu's row of popup buttons: exit, rate-us, more games, privacy policy, social page, free cash.

#include "game/menus/MainMenuButton.h"

#include "engine/core/Reflect.h"
#include "game/ads/AdsManager.h"
#include "game/menus/RateUS_Popup.h"
#include "game/progress/Constants.h"

// The click handlers each answer a menu button by switching on one popup object; nothing here
// switches a popup off again. The popups are references filled in through the registered fields,
// except the rate-us prompt, which is reached through its own kept instance. Exit also asks the
// ads manager for an ad, and ShowAds does so alone unless a shared flag tells it to skip once.
ENGINE_COMPONENT(MainMenuButton, "MainMenuButton") {
    d.field("popupMoreGame", &MainMenuButton::popupMoreGame);
    d.field("popupPrivcyPolicy", &MainMenuButton::popupPrivcyPolicy);
    d.field("popupFacebook", &MainMenuButton::popupFacebook);
    d.field("popupFreeCash", &MainMenuButton::popupFreeCash);
    d.field("popupExit", &MainMenuButton::popupExit);
    d.method("OnClickExit", &MainMenuButton::OnClickExit);
    d.method("OnClickRateus", &MainMenuButton::OnClickRateus);
    d.method("OnClickMoreGames", &MainMenuButton::OnClickMoreGames);
    d.method("OnClickPrivcyPolicy", &MainMenuButton::OnClickPrivcyPolicy);
    d.method("OnclickFacebook", &MainMenuButton::OnclickFacebook);
    d.method("OnClickbtnFreeCash", &MainMenuButton::OnClickbtnFreeCash);
    d.method("ShowAds", &MainMenuButton::ShowAds);
}

void MainMenuButton::OnClickExit() {
    popupExit->setOwnActive(true);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds(false);
}

void MainMenuButton::OnClickRateus() {
    // The prompt is switched on directly and not through CheckRateUS, so rateUScount keeps its
    // value.
    if (RateUS_Popup* prompt = RateUS_Popup::instance.get()) prompt->popUp->setOwnActive(true);
}

void MainMenuButton::OnClickMoreGames() { popupMoreGame->setOwnActive(true); }
void MainMenuButton::OnClickPrivcyPolicy() { popupPrivcyPolicy->setOwnActive(true); }
void MainMenuButton::OnclickFacebook() { popupFacebook->setOwnActive(true); }
void MainMenuButton::OnClickbtnFreeCash() { popupFreeCash->setOwnActive(true); }

void MainMenuButton::ShowAds() {
    // The call that finds the flag set uses it up: the first call only clears it, the second asks
    // for an ad.
    if (Constants::DontShowAdonContinue) {
        Constants::DontShowAdonContinue = false;
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds(false);
}

#pragma once
// The main menu's row of popup buttons: exit, rate-us, more games, privacy policy, social page, free cash.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class MainMenuButton : public engine::Component {
public:
    engine::Ref<engine::Object> popupMoreGame;
    engine::Ref<engine::Object> popupPrivcyPolicy;
    engine::Ref<engine::Object> popupFacebook;
    engine::Ref<engine::Object> popupFreeCash;
    engine::Ref<engine::Object> popupExit;

    // Shows the exit popup, then an interstitial.
    void OnClickExit();
    // Opens the kept rate-us prompt, counted check or not, rated or not.
    void OnClickRateus();
    void OnClickMoreGames();
    void OnClickPrivcyPolicy();
    void OnclickFacebook();
    void OnClickbtnFreeCash();
    // An interstitial, unless the one-shot skip flag is up: then the flag goes down instead.
    void ShowAds();
};

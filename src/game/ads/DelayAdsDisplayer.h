#pragma once
// Warns the player before a full-screen ad: a popup counts down a second at a time, then hides,
// and the ad the ads manager holds is shown.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class DelayAdsDisplayer : public engine::Component {
public:
    enum class AdType : int { interstitial = 0, openApp = 1 };

    // The displayer created last; nothing in the game reads it.
    static engine::Ref<DelayAdsDisplayer> instance;
    engine::Ref<engine::Object> popup;
    engine::Ref<engine::Text> counterText;

    void onCreate() override;
    void ShowDelayAd(AdType adType, float Delay, bool isOndrel);
    engine::Routine showDelayed(AdType adType, float delay, bool isOndrel);

    // The counter as the popup writes it: its shortest decimal text, "." before a fraction.
    static std::string counterTextOf(float counter);

private:
    engine::Wait sec1 = engine::waitSeconds(1.0);  // one wait, reused by every step
    float counter = 0.0f;  // shared by every countdown on this displayer
};

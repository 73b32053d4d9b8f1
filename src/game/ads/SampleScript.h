#pragma once
// The ads demo panel: buttons that exercise an interstitial, a native-ad refresh, the second
// network's rewarded ad, a scene change with an interstitial, and the rate-us prompt.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class SampleScript : public engine::Component {
public:
    void onFirstFrame() override;

    void OnInterstitial();
    // Hides the native-ad view on `nativeAd` (it drops its ad and asks for another) and shows it
    // again 5 s later; a second press within those 5 s starts the wait afresh.
    void OnNAtivveAd(engine::Ref<engine::Object> nativeAd);
    // Called by name 5 s after the refresh.
    void DelayEnableNative();
    void OnRewarded();
    // Logs, shows an interstitial and changes scene at once, past the loading scene.
    void OnSceneSwitch(std::string SceneName);
    void OnRateUs();

    // The view of the last refresh (tests).
    const engine::Ref<engine::Object>& storedNativeAd() const { return _nativeAd; }

private:
    engine::Ref<engine::Object> _nativeAd;
};

#pragma once
// The ads manager: the start-up scene's consent gate, the set-up of both ad networks, the banner,
// the app-open ad, the interstitial slots with their fallback to the second network, the rewarded
// and rewarded-interstitial slots, the native ad, the second network's listeners, and the game's
// reports to the analytics service. The one way into advertising.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdSlot.h"
#include "services/AdValue.h"
#include "services/FirstAdNetwork.h"
#include "services/FirstNetworkAds.h"
#include "services/SecondAdNetwork.h"

using services::AdValue;

class AdsManager : public engine::Component,
                   public services::SecondInitListener,
                   public services::SecondLoadListener,
                   public services::SecondShowListener {
public:
    // The screen orientation the app-open ad was set up for (never read).
    enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

    // --- scene values ---------------------------------------------------------------------------
    bool showLogs = false;
    std::string AppId;
    std::string NativeID;
    std::string BannerID;
    std::string InterstitialID;
    std::string GameOverinterAdUnitId;
    std::string RewardedVideoID;
    engine::List<std::string> DifferentInterstitialIds;
    std::string OndrelId_;               // "_OndrelId"
    std::string OndrelInterstitialId_;   // "_OndrelInterstitialId"
    std::string OndrelRewardedId_;       // "_OndrelRewardedId"
    bool testMode_ = true;               // "_testMode"
    std::string gameId_;                 // "_gameId", copied from _OndrelId at set-up
    bool OndrelInterAdsReady = false;    // second network: main thread only
    bool OndrelRewardedAdsReady = false;
    services::BannerPosition bannerPosition = services::BannerPosition::Bottom;
    services::AdSize bannerAdSize = services::AdSize::smartBanner();
    bool useRewardedInter = false;
    std::string RewardedInterID;
    bool UseAppOpenAd = false;
    std::string AppOpenAdID;
    ScreenOrientation AppOpenPlacement = ScreenOrientation::LandscapeLeft;
    std::string moreGamesLink;
    std::string PrivacyPolicyLink;
    engine::Ref<engine::Text> AgeValue;
    engine::Ref<engine::Slider> AgeSlider;

    // --- the ads, published between the network's thread and the main thread ---------------------
    std::shared_ptr<services::BannerView> bannerView;  // main thread only
    AdSlot<services::InterstitialAd> interstitialAd;
    AdSlot<services::InterstitialAd> GameOverinterstitialAd;
    AdSlot<services::RewardedAd> rewardedAd;
    AdSlot<services::RewardedInterstitialAd> rewardedInterstitialAd;
    AdSlot<services::AppOpenAd> appOpenad;
    AdSlot<services::NativeAd> nativeAd;

    engine::Ref<engine::Object> adsConsentPopup;
    engine::Ref<engine::Object> AgeConsent;
    std::string nextSceneName = "LoadNextScene";
    float timeToLoadNextScene = 3.0f;
    bool loadIntersWithDifferId = false;
    std::atomic<bool> IsBannerAdShowing{false};
    std::atomic<bool> isAppOpenAdShowing{false};
    engine::Ref<engine::Object> adShowingTimer;
    engine::Ref<engine::Text> loadingText;
    int adcounter = 0;
    bool showingAd = false;

    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;

    // --- static members ---------------------------------------------------------------------------
    // The live manager: the cached one, otherwise the first in the loaded scenes (cached, even when
    // there is none). Null when no manager exists; every caller tests for that.
    static AdsManager* Instance();
    static int PlayerAge();  // "PlayerAge", 16 when absent
    static void PlayerAge(int value);
    static int PlayerAcceptConcent();  // "isConsentYes", -1 when absent
    static void PlayerAcceptConcent(int value);
    // The stored reward pair of the last rewarded request (read on the network's thread).
    static std::pair<std::string, int> storedReward();
    static void storeReward(std::string type, int amount);

    // --- lifecycle and start-up -------------------------------------------------------------------
    void onCreate() override;
    void onAppPause(bool pauseStatus) override;
    void AwakeAdsmanager();
    void InitPexalAds();
    void InitializeOndrelAds();
    services::AdRequest CreateAdRequest();
    void OnAgeChange();
    void CheckAge();
    void SetConsent(bool Value);
    void OnPrivacyPolicy();
    // Called by its name after the hand-over delay.
    void DeleyedForNextScane();

    // --- banner and app-open ----------------------------------------------------------------------
    void ShowBanner();
    void RequestBannerAd();
    void HideBanner();
    // The size the banner asks for: the anchored adaptive landscape size across the screen.
    static services::AdSize bannerSize();
    // The height in pixels of the strip that banner takes at the bottom of `world`'s screen. No
    // control may reach into it: a person could not press it there.
    static float bannerStripHeight(engine::World& world);
    void LoadOpenAppAd(bool showWhenLoad);
    void ShowOpenApp(float TimeDelay, bool LoadAd);

    // --- interstitials -----------------------------------------------------------------------------
    // The normal slot's ad, else the second network's interstitial, else a miss that reloads both.
    // `showDelayPopup` is not read.
    void ShowAds(bool showDelayPopup);
    // The game-over slot's ad or a miss that reloads it; never the second network.
    void ShowAdsGameOver(bool showDelayPopup);
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadInterstitialGameOver();
    void LoadOndrelInterstitialAd();
    void LoadOndrelRewardedAd();
    // Shows the second network's interstitial placement without looking at its ready flag.
    void ShowOndrelInterstitialAd();

    // --- rewarded ---------------------------------------------------------------------------------
    // Stores the reward pair, then shows the first ready of: the rewarded slot, the rewarded
    // interstitial, the second network's rewarded placement. False on a miss, which reloads the
    // rewarded slot and placement and opens the "NETWORK ERROR" popup.
    bool ShowRewardedAd(std::string _rewardType, int _reward);
    // The second network's rewarded placement only, with no flag test and no stored pair.
    void ShowRewardedAd();
    bool IsRewardedAd(bool requestAd);
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    // --- native -----------------------------------------------------------------------------------
    // Destroys the held native ad and starts loading a new one.
    void RequestAndLoadNativeAd();
    // The native loader's events, on the network's thread.
    void HandleNativeAdLoaded(services::NativeAdLoader& sender, std::shared_ptr<services::NativeAd> args);
    void HandleAdFailedToLoad(services::NativeAdLoader& sender, const services::AdError& args);

    // --- analytics ----------------------------------------------------------------------------------
    // Sends the event named `Information`, unchanged and without parameters, and logs it.
    void LogEvent(std::string Information);

    // --- the second network's listeners (main thread) ---------------------------------------------
    void OnInitializationComplete() override;
    void OnInitializationFailed(services::SecondInitError error, std::string message) override;
    void OnOndrelAdsAdLoaded(std::string adUnitId) override;
    void OnOndrelAdsFailedToLoad(std::string _adUnitId, services::SecondLoadError error, std::string message) override;
    void OnOndrelAdsShowFailure(std::string adUnitId, services::SecondShowError error, std::string message) override;
    void OnOndrelAdsShowStart(std::string _adUnitId) override;
    void OnOndrelAdsShowClick(std::string _adUnitId) override;
    void OnOndrelAdsShowComplete(std::string _adUnitId, services::ShowCompletionState showCompletionState) override;

protected:
    // The cache behind Instance(); a destroyed manager reads as absent.
    static engine::Ref<AdsManager> instance;

    void RegisterEventHandlers(const std::shared_ptr<services::RewardedInterstitialAd>& ad);

private:
    friend class AdsManagerTest;

    void InitAdsManager();
    void SetRequestConfiguration();
    void HandleInitCompleteAction(services::InitStatus initstatus);
    void LoadNextScene(float delay);
    void ChangedActiveScene();
    engine::Routine _ShowOpenApp(float TimeDelay, bool LoadAd);
    engine::Routine ShowAppOpenTimer();
    void RegisterEventHandlers(const std::shared_ptr<services::AppOpenAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<services::InterstitialAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<services::RewardedAd>& ad);
    void OnBannerAdLoaded();
    void OnBannerAdFailedToLoad(const services::AdError& obj);
    void OnBannerAdOpening();
    void OnBannerAdClosed();
    void InterstitialLoaded(AdSlot<services::InterstitialAd>& slot, std::shared_ptr<services::InterstitialAd> ad,
                            std::optional<services::AdError> error);

    // Reports a paid impression of an ad of type `adType` as "ad_impression". Runs on the ad network's
    // callback thread: it touches only the analytics service and the log.
    void HandleAdPaidEvent(AdValue adValue, std::string adType);

    static std::mutex rewardMutex;
    static std::string rewardType;
    static int rewardAmount;
};

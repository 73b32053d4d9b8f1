// The ads manager: start-up and consent, the networks' set-up, banner and app-open ads, the
// interstitial, rewarded, rewarded-interstitial and native slots, the second network's placements,
// and analytics.

#include "game/ads/AdsManager.h"

#include <charconv>

#include "engine/platform/AppServices.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/ads/MainThreadHandleWork.h"
#include "game/menus/GenericPopup.h"
#include "game/progress/Constants.h"
#include "services/Analytics.h"

using services::AdError;
using services::AdFormat;
using services::FirstAdNetwork;
using services::SecondAdNetwork;

ENGINE_ENUM(services::BannerPosition, "BannerPosition",
            {{"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3}, {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6}});
ENGINE_ENUM(AdsManager::ScreenOrientation, "ScreenOrientation",
            {{"Portrait", 1}, {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4}});

ENGINE_COMPONENT(AdsManager, "AdsManager") {
    d.field("showLogs", &AdsManager::showLogs);
    d.field("AppId", &AdsManager::AppId);
    d.field("NativeID", &AdsManager::NativeID);
    d.field("BannerID", &AdsManager::BannerID);
    d.field("InterstitialID", &AdsManager::InterstitialID);
    d.field("GameOverinterAdUnitId", &AdsManager::GameOverinterAdUnitId);
    d.field("RewardedVideoID", &AdsManager::RewardedVideoID);
    d.field("DifferentInterstitialIds", &AdsManager::DifferentInterstitialIds);
    // The text is the name data and callers use, the pointer is the member behind it. The two may
    // differ, as here, where the registered name has its underscore in front and the member has it
    // at the end, so renaming a member must leave the text alone.
    d.field("_OndrelId", &AdsManager::OndrelId_);
    d.field("_OndrelInterstitialId", &AdsManager::OndrelInterstitialId_);
    d.field("_OndrelRewardedId", &AdsManager::OndrelRewardedId_);
    d.field("_testMode", &AdsManager::testMode_);
    d.field("_gameId", &AdsManager::gameId_);
    d.field("OndrelInterAdsReady", &AdsManager::OndrelInterAdsReady);
    d.field("OndrelRewardedAdsReady", &AdsManager::OndrelRewardedAdsReady);
    d.field("bannerPosition", &AdsManager::bannerPosition);
    d.field("useRewardedInter", &AdsManager::useRewardedInter);
    d.field("RewardedInterID", &AdsManager::RewardedInterID);
    d.field("UseAppOpenAd", &AdsManager::UseAppOpenAd);
    d.field("AppOpenAdID", &AdsManager::AppOpenAdID);
    d.field("AppOpenPlacement", &AdsManager::AppOpenPlacement);
    d.field("moreGamesLink", &AdsManager::moreGamesLink);
    d.field("PrivacyPolicyLink", &AdsManager::PrivacyPolicyLink);
    d.field("AgeValue", &AdsManager::AgeValue);
    d.field("AgeSlider", &AdsManager::AgeSlider);
    d.field("adsConsentPopup", &AdsManager::adsConsentPopup);
    d.field("AgeConsent", &AdsManager::AgeConsent);
    d.field("nextSceneName", &AdsManager::nextSceneName);
    d.field("timeToLoadNextScene", &AdsManager::timeToLoadNextScene);
    d.field("loadIntersWithDifferId", &AdsManager::loadIntersWithDifferId);
    d.field("adShowingTimer", &AdsManager::adShowingTimer);
    d.field("loadingText", &AdsManager::loadingText);
    d.field("adcounter", &AdsManager::adcounter);
    d.field("showingAd", &AdsManager::showingAd);
    d.method("AwakeAdsmanager", &AdsManager::AwakeAdsmanager);
    d.method("InitPexalAds", &AdsManager::InitPexalAds);
    d.method("InitializeOndrelAds", &AdsManager::InitializeOndrelAds);
    d.method("OnAgeChange", &AdsManager::OnAgeChange);
    d.method("CheckAge", &AdsManager::CheckAge);
    d.method("SetConsent", &AdsManager::SetConsent);
    d.method("OnPrivacyPolicy", &AdsManager::OnPrivacyPolicy);
    // LoadNextScene starts this method by its registered text, so the text here and the one given
    // to callLater have to stay the same, spelling included.
    d.method("DeleyedForNextScane", &AdsManager::DeleyedForNextScane);
    d.method("ShowBanner", &AdsManager::ShowBanner);
    d.method("RequestBannerAd", &AdsManager::RequestBannerAd);
    d.method("HideBanner", &AdsManager::HideBanner);
    d.method("LoadOpenAppAd", &AdsManager::LoadOpenAppAd);
    d.method("ShowOpenApp", &AdsManager::ShowOpenApp);
    d.method("ShowAds", &AdsManager::ShowAds);
    d.method("ShowAdsGameOver", &AdsManager::ShowAdsGameOver);
    d.method("RequestAndLoadInterstitialAd", &AdsManager::RequestAndLoadInterstitialAd);
    d.method("RequestAndLoadInterstitialGameOver", &AdsManager::RequestAndLoadInterstitialGameOver);
    d.method("LoadOndrelInterstitialAd", &AdsManager::LoadOndrelInterstitialAd);
    d.method("LoadOndrelRewardedAd", &AdsManager::LoadOndrelRewardedAd);
    d.method("ShowOndrelInterstitialAd", &AdsManager::ShowOndrelInterstitialAd);
    // ShowRewardedAd has two overloads, so its plain address is ambiguous. Each cast picks one,
    // and both are registered under the same name, told apart by their parameters.
    d.method("ShowRewardedAd", static_cast<bool (AdsManager::*)(std::string, int)>(&AdsManager::ShowRewardedAd));
    d.method("ShowRewardedAd", static_cast<void (AdsManager::*)()>(&AdsManager::ShowRewardedAd));
    d.method("IsRewardedAd", &AdsManager::IsRewardedAd);
    d.method("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd);
    d.method("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd);
    d.method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd);
    d.method("RequestAndLoadNativeAd", &AdsManager::RequestAndLoadNativeAd);
    d.method("LogEvent", &AdsManager::LogEvent);
}

// Filled by the first call of Instance(), not by onCreate. Code that reads it directly can find it
// empty while a manager exists.
engine::Ref<AdsManager> AdsManager::instance;
// Guards the two fields below as one pair. They are static because the ads' reward and failure
// handlers read them without holding a manager, and those handlers may run on another thread than
// ShowRewardedAd, which writes them.
std::mutex AdsManager::rewardMutex;
std::string AdsManager::rewardType;
int AdsManager::rewardAmount = 0;

namespace {

// Cuts blanks from both ends and leaves inner ones. For "  ab " the first kept index is 2 and the
// last is 3, so the length is 3 - 2 + 1 = 2 and the result is "ab". A text of blanks alone returns
// early, because npos must not enter that sum.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    std::size_t from = s.find_first_not_of(blanks);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

// A number's shortest decimal text, with "." and no point for a whole value.
template <class F>
std::string shortest(F v) {
    // 64 characters hold the shortest form of a float or a double. to_chars writes no terminator,
    // so the string is built from the end pointer it returns. 16.0 gives "16" and 0.5 gives "0.5";
    // a large round value can take exponent form, as 100000.0 gives "1e+05".
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

// --- static members -------------------------------------------------------------------------------

AdsManager* AdsManager::Instance() {
    // The cached reference answers while its manager lives. Otherwise the current world is
    // searched again and the result, found or not, replaces the cache. The answer is null when
    // there is no world or it holds no manager, so callers have to test it.
    if (AdsManager* live = instance.get()) return live;
    engine::World* world = engine::World::currentOrNull();
    instance = world ? world->findFirst<AdsManager>() : nullptr;
    return instance.get();
}

// A player who never moved the age slider counts as 16, which SetRequestConfiguration treats as
// not a child.
int AdsManager::PlayerAge() { return engine::prefs().readInt("PlayerAge", 16); }
void AdsManager::PlayerAge(int value) { engine::prefs().writeInt("PlayerAge", value); }
// Three states: -1 is no answer yet, 0 is refused and 1 is accepted. InitAdsManager holds
// everything back on -1, so the default must stay distinct from both answers.
int AdsManager::PlayerAcceptConcent() { return engine::prefs().readInt("isConsentYes", -1); }
void AdsManager::PlayerAcceptConcent(int value) { engine::prefs().writeInt("isConsentYes", value); }

std::pair<std::string, int> AdsManager::storedReward() {
    // The pair is copied out under the lock, so a caller cannot get the type of one request with
    // the amount of another, and it keeps its copy whatever is stored later.
    std::lock_guard lock(rewardMutex);
    return {rewardType, rewardAmount};
}

void AdsManager::storeReward(std::string type, int amount) {
    std::lock_guard lock(rewardMutex);
    rewardType = std::move(type);
    rewardAmount = amount;
}

// --- creation and the consent gate ----------------------------------------------------------------

void AdsManager::onCreate() {
    engine::log::setEnabled(showLogs);
    // The manager starts the change to the next scene itself, and the ad handlers capture it by
    // plain pointer. It therefore has to outlive the scene it was created in.
    world().keepAcrossScenes(&object());
    world().time().scale = 1.0;
    FirstAdNetwork::setPauseAppOnFullScreen(true);
    world().service<engine::AppServices>().sleepTimeout = engine::AppServices::kNeverSleep;
    // Held weakly: a destroyed manager hears no later scene change.
    engine::Ref<AdsManager> self(this);
    world().onActiveSceneChanged([self](engine::Scene*, engine::Scene*) {
        if (AdsManager* manager = self.get()) manager->ChangedActiveScene();
    });
    if (PrivacyPolicyLink.empty()) engine::log::error("-------------------------Ad Privacy policy from sheet");
    // A stored 0 is turned into 1 and no app-open ad is asked for. Any other value loads one and
    // shows it as soon as it arrives. The ad thus begins with the creation after the one that
    // wrote the 1.
    if (engine::prefs().readInt("firstSession") != 0)
        LoadOpenAppAd(true);
    else
        engine::prefs().writeInt("firstSession", 1);
    InitAdsManager();
}

void AdsManager::AwakeAdsmanager() { InitAdsManager(); }

void AdsManager::InitAdsManager() {
    // With no answer stored, only the popup opens and start-up ends here: neither network is set
    // up and no scene is loaded. SetConsent and CheckAge continue from there, each storing an
    // answer and then doing the same set-ups and scene change. Once an answer is stored, later
    // starts go straight through.
    if (PlayerAcceptConcent() == -1) {
        adsConsentPopup->setOwnActive(true);
        return;
    }
    InitPexalAds();
    InitializeOndrelAds();
    engine::log::error("LoadNextScene called");
    LoadNextScene(timeToLoadNextScene);
}

void AdsManager::InitPexalAds() {
    LogEvent("Splash_Scene");
    // Set before initialize, so the child tag is in place before the completion handler makes its
    // first requests. It is built from the stored consent and age, which is why SetConsent and
    // CheckAge write the consent before they call InitPexalAds.
    SetRequestConfiguration();
    FirstAdNetwork::initialize([this](services::InitStatus status) { HandleInitCompleteAction(status); });
}

void AdsManager::SetRequestConfiguration() {
    services::RequestConfiguration configuration;
    // The tag follows the age once the consent question has any answer, refusal included: a stored
    // age of 12 gives True, 13 gives False. The answer itself reaches the network separately,
    // through CreateAdRequest.
    if (PlayerAcceptConcent() == -1)
        configuration.childDirected = services::ChildDirectedTag::Unspecified;
    else
        configuration.childDirected = PlayerAge() < 13 ? services::ChildDirectedTag::True : services::ChildDirectedTag::False;
    FirstAdNetwork::setRequestConfiguration(configuration);
}

// On the network's thread: the loads and the banner run on the main thread, through the executor.
void AdsManager::HandleInitCompleteAction(services::InitStatus) {
    // Fills the slots that ShowAds, ShowAdsGameOver and ShowRewardedAd try first, so the first
    // show has a chance of finding an ad. The rewarded interstitial and the native ad are not
    // requested here; they wait for their own request methods.
    FirstAdNetwork::runOnMainThread([this] {
        engine::log::info("Initialization complete");
        RequestAndLoadRewardedAd();
        ShowBanner();
        RequestAndLoadInterstitialAd();
        RequestAndLoadInterstitialGameOver();
    });
}

void AdsManager::InitializeOndrelAds() {
    // Replaces whatever value the registered _gameId field held, so OndrelId_ is the one to set.
    gameId_ = OndrelId_;
    // This can be reached more than once, from InitAdsManager, CheckAge and SetConsent, so a
    // network that is already initialized is left alone. The manager passes itself as the
    // listener, and the placements are first loaded from OnInitializationComplete, not from here.
    if (!SecondAdNetwork::isInitialized() && SecondAdNetwork::isSupported())
        SecondAdNetwork::initialize(gameId_, testMode_, this);
}

void AdsManager::OnInitializationComplete() {
    engine::log::info("-----------Ondrel Ads initialization complete.");
    LoadOndrelInterstitialAd();
    LoadOndrelRewardedAd();
}

void AdsManager::OnInitializationFailed(services::SecondInitError error, std::string message) {
    engine::log::info(std::string("Ondrel Ads Initialization Failed: ") + services::errorName(error) + " - " + message);
}

services::AdRequest AdsManager::CreateAdRequest() {
    // Read from the preferences for every request, so a changed answer takes effect at the next
    // one. Only a stored 1 counts as consent; 0 and the unanswered -1 both pass false.
    FirstAdNetwork::setMediationConsent(PlayerAcceptConcent() == 1);
    FirstAdNetwork::setMediationPrivacyString("1YNN");
    services::AdRequest request;
    request.extras["rdp"] = "1";
    return request;
}

void AdsManager::LoadNextScene(float delay) { callLater("DeleyedForNextScane", delay); }

void AdsManager::DeleyedForNextScane() {
    engine::log::info("comming to change scene ");
    world().loadScene(nextSceneName);
}

void AdsManager::ChangedActiveScene() {
    // The flag turns true only when a banner has loaded, so one still on its way counts as absent
    // and is replaced by a new request. Scene 0 never asks for a banner here.
    if (IsBannerAdShowing) return;
    if (world().activeSceneIndex() != 0) {
        engine::log::info("Loading_Banner_On_Scene_Load");
        ShowBanner();
    }
}

void AdsManager::OnAgeChange() {
    const float value = AgeSlider->value;
    PlayerAge(static_cast<int>(value));
    if (value >= 19.0f)
        AgeValue->text = "I am 18+ Years Old";
    else
        AgeValue->text = "I am " + shortest(value) + " Years Old";
}

void AdsManager::CheckAge() {
    // From 16 on the player answers the consent popup and start-up goes on in SetConsent. Below
    // that, for example at 15, the question is skipped: a refusal is stored and both networks are
    // set up with it at once.
    if (AgeSlider->value >= 16.0f) {
        adsConsentPopup->setOwnActive(true);
        return;
    }
    PlayerAcceptConcent(0);
    InitPexalAds();
    InitializeOndrelAds();
    LoadNextScene(1.0f);
}

void AdsManager::SetConsent(bool Value) {
    // Stored first, because InitPexalAds and the requests that follow read the answer back from
    // the preferences.
    PlayerAcceptConcent(Value ? 1 : 0);
    // This only schedules the scene change for a second later, so both set-ups below still start
    // before it.
    LoadNextScene(1.0f);
    InitPexalAds();
    InitializeOndrelAds();
}

void AdsManager::OnPrivacyPolicy() { world().service<engine::AppServices>().openLink(PrivacyPolicyLink); }

void AdsManager::onAppPause(bool pauseStatus) {
    // Only a return to the app counts, and none does while scene 0 is active. In both excluded
    // cases showingAd keeps its value.
    if (world().activeSceneIndex() == 0 || pauseStatus) return;
    const std::string line = std::string(41, '-') + "onAppPause";
    // ShowAds, ShowAdsGameOver and the app-open countdown raise showingAd before they show an ad,
    // so coming back from that ad is not counted as the player leaving and returning. The flag is
    // cleared at the end of each counted or uncounted return, so it excuses one return only.
    if (!showingAd) {
        ++adcounter;
        engine::log::info(line);
        if (adcounter >= 3) {
            adcounter = 0;
            engine::log::info(line + " Show ads");
        }
    }
    showingAd = false;
}

// --- banner ---------------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    engine::log::info("loading banner normal");
    RequestBannerAd();
}

void AdsManager::RequestBannerAd() {
    engine::log::info("banner normal load request called  " + BannerID);
    const std::string unit = BannerID.empty() ? FirstAdNetwork::sampleUnitId(AdFormat::Banner) : BannerID;
    // The earlier view is destroyed before its replacement is created, so repeated requests, such
    // as one per scene change while nothing has loaded, do not pile up banners.
    if (bannerView) bannerView->destroy();
    bannerAdSize = bannerSize();
    bannerView = services::BannerView::create(unit, bannerAdSize, bannerPosition);
    // The handlers are attached before load is called, so an answer that comes at once still
    // reaches them. They drive IsBannerAdShowing, which decides whether a scene change asks for
    // another banner.
    bannerView->onLoaded.add([this] { OnBannerAdLoaded(); });
    bannerView->onFailedToLoad.add([this](AdError e) { OnBannerAdFailedToLoad(e); });
    bannerView->onOpened.add([this] { OnBannerAdOpening(); });
    bannerView->onClosed.add([this] { OnBannerAdClosed(); });
    bannerView->onPaid.add([this](AdValue v) { HandleAdPaidEvent(v, "banner"); });
    bannerView->load(CreateAdRequest());
}

services::AdSize AdsManager::bannerSize() {
    // RequestBannerAd orders this size and bannerStripHeight measures it. Keeping one source makes
    // the space reserved on screen match the banner that arrives.
    return services::AdSize::anchoredAdaptiveLandscape(services::AdSize::kFullWidth);
}

float AdsManager::bannerStripHeight(engine::World& world) {
    // Worked out from the size and the screen alone, so the height is known before a banner has
    // loaded and also when none is shown.
    return bannerSize().screenPixels(world.service<engine::AppServices>()).y;
}

void AdsManager::HideBanner() {
    // Hiding destroys the view instead of concealing it, so bringing the banner back takes a new
    // request through ShowBanner.
    if (bannerView) bannerView->destroy();
}

void AdsManager::OnBannerAdLoaded() {
    IsBannerAdShowing = true;
    engine::log::info("pexal On_Banner_Ad_Loaded normal");
}
void AdsManager::OnBannerAdFailedToLoad(const AdError& obj) {
    IsBannerAdShowing = false;
    engine::log::info("pexal OnBannerAdFailedToLoad " + obj.message);
}
void AdsManager::OnBannerAdOpening() { engine::log::info("pexal OnBannerAdOpening"); }
void AdsManager::OnBannerAdClosed() {
    IsBannerAdShowing = false;
    engine::log::info("pexal OnBannerAdClosed");
}

// --- app-open -------------------------------------------------------------------------------------

void AdsManager::LoadOpenAppAd(bool showWhenLoad) {
    engine::log::info("Simple open ads load called " + AppOpenAdID);
    // The trimmed text only decides whether an ID is present. With UseAppOpenAd on, a blank ID
    // falls back to the network's sample unit and a given one is used. With it off, both cases end
    // in the error line and nothing is loaded.
    const std::string bare = trimmed(AppOpenAdID);
    std::string unit;
    if (bare.empty() && UseAppOpenAd) {
        unit = FirstAdNetwork::sampleUnitId(AdFormat::AppOpen);
    } else if (bare.empty() || !UseAppOpenAd) {
        engine::log::error("Open App Ad are disabled, ask from lead if need to enable them or not");
        return;
    } else {
        unit = AppOpenAdID;
    }
    services::AppOpenAd::load(unit, {}, [this, showWhenLoad](std::shared_ptr<services::AppOpenAd> ad,
                                                             std::optional<AdError> error) {
        if (error || !ad) return;
        // The slot is filled before the show is queued, because _ShowOpenApp takes the ad from the
        // slot and not from this handler. An error or a null ad leaves the slot as it was.
        appOpenad.set(ad);
        ad->onPaid.add([this](AdValue v) { HandleAdPaidEvent(v, "appOpenAd"); });
        RegisterEventHandlers(ad);
        // ShowOpenApp starts a routine and later steps touch the screen, so the call is handed to
        // the main thread instead of being made from the load's answer.
        if (showWhenLoad) FirstAdNetwork::runOnMainThread([this] { ShowOpenApp(0.0f, true); });
    });
}

void AdsManager::ShowOpenApp(float TimeDelay, bool LoadAd) {
    engine::log::info("showing open app called");
    startRoutine(_ShowOpenApp(TimeDelay, LoadAd), "_ShowOpenApp");
}

engine::Routine AdsManager::_ShowOpenApp(float TimeDelay, bool LoadAd) {
    co_await engine::waitSeconds(TimeDelay);
    // The slot is read after the wait, since an ad can arrive or be destroyed during the delay.
    // LoadAd starts no load here: it only decides whether a miss is reported as an event.
    auto ad = appOpenad.get();
    if (ad && ad->canShow()) {
        engine::log::info("showing Normal open app ");
        startRoutine(ShowAppOpenTimer(), "ShowAppOpenTimer");
    } else if (LoadAd) {
        LogEvent("Add_Miss_OpenApp");
    }
}

engine::Routine AdsManager::ShowAppOpenTimer() {
    adShowingTimer->setOwnActive(true);
    // The label changes after each wait, so it shows 3, 2, 1 and 0 at one-second steps and the
    // loop ends after four seconds. Until the first second is over it keeps the text it had.
    int counter = 4;
    do {
        co_await engine::waitSeconds(1.0);
        --counter;
        engine::log::info("timer . time ==   " + std::to_string(counter));
        loadingText->text = std::to_string(counter);
    } while (counter > 0);
    adShowingTimer->setOwnActive(false);
    showingAd = true;
    // Read from the slot again, because the ad that _ShowOpenApp tested may have been destroyed
    // during the countdown.
    if (auto ad = appOpenad.get()) ad->show();
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<services::AppOpenAd>& ad) {
    ad->onOpened.add([this] {
        engine::log::info("App open ad full screen content opened.");
        isAppOpenAdShowing = true;
    });
    ad->onClosed.add([this] {
        engine::log::info("App open ad full screen content closed.");
        // A closed ad is used up, so it is destroyed and the slot emptied. No new one is requested
        // here; another app-open ad needs a new call of LoadOpenAppAd.
        appOpenad.destroyAndReset();
        isAppOpenAdShowing = false;
    });
    ad->onFailedToOpen.add([this](AdError error) {
        engine::log::error("App open ad failed to open full screen content with error : " + error.toString());
        appOpenad.destroyAndReset();
    });
}

// --- interstitials ---------------------------------------------------------------------------------

void AdsManager::ShowAds(bool) {
    // The local shared pointer keeps the ad alive through the test and the show, even if the slot
    // is emptied on another thread in between. The first network comes first, the second is the
    // fallback, and only when both have nothing does the call count as a miss.
    if (auto ad = interstitialAd.get(); ad && ad->canShow()) {
        engine::log::info("Showing pexal normal interstitial");
        showingAd = true;
        ad->show();
        return;
    }
    if (OndrelInterAdsReady) {
        // Lowered before the show, so a second call right after this one does not ask for the same
        // placement again. OnOndrelAdsAdLoaded raises it once the next ad is there.
        OndrelInterAdsReady = false;
        showingAd = true;
        SecondAdNetwork::show(OndrelInterstitialId_, this);
        return;
    }
    engine::log::info("pexal no avable");
    // Nothing is shown on a miss. Both networks are asked to load, so that a later call can
    // succeed.
    RequestAndLoadInterstitialAd();
    LoadOndrelInterstitialAd();
    LogEvent("Add_Miss_Interstitial");
}

void AdsManager::ShowAdsGameOver(bool) {
    // This slot has no fallback to the second network: without a showable ad the call logs the
    // miss, requests a new ad and returns.
    if (auto ad = GameOverinterstitialAd.get(); ad && ad->canShow()) {
        engine::log::info("Showing_Interstitial_GameOver");
        showingAd = true;
        ad->show();
        return;
    }
    engine::log::info("Add_Miss_Interstitial_GameOver");
    RequestAndLoadInterstitialGameOver();
    LogEvent("Add_Miss_Interstitial_GameOver");
}

void AdsManager::RequestAndLoadInterstitialAd() {
    // A raised loadIntersWithDifferId takes the first entry of DifferentInterstitialIds, so that
    // list must not be empty when the flag is set. The flag is lowered at the end of this method
    // and serves one request.
    const std::string chosen = loadIntersWithDifferId ? DifferentInterstitialIds[0] : InterstitialID;
    engine::log::info("simple Interstitial load request id : " + chosen);
    const std::string unit = InterstitialID.empty() ? FirstAdNetwork::sampleUnitId(AdFormat::Interstitial) : chosen;
    // The held ad is dropped before the answer is known, so until a new one arrives the slot is
    // empty and ShowAds goes to the second network. A failed load leaves it empty.
    interstitialAd.destroyAndReset();
    services::InterstitialAd::load(unit, {}, [this](std::shared_ptr<services::InterstitialAd> ad, std::optional<AdError> error) {
        InterstitialLoaded(interstitialAd, std::move(ad), std::move(error));
    });
    loadIntersWithDifferId = false;
}

void AdsManager::RequestAndLoadInterstitialGameOver() {
    engine::log::info("simple Interstitial load request id : " + GameOverinterAdUnitId);
    const std::string unit =
        GameOverinterAdUnitId.empty() ? FirstAdNetwork::sampleUnitId(AdFormat::Interstitial) : GameOverinterAdUnitId;
    GameOverinterstitialAd.destroyAndReset();
    services::InterstitialAd::load(unit, {}, [this](std::shared_ptr<services::InterstitialAd> ad, std::optional<AdError> error) {
        InterstitialLoaded(GameOverinterstitialAd, std::move(ad), std::move(error));
    });
}

// Both interstitial loads end here; the slot reference tells which one the ad belongs to. The
// references stay valid because the slots are members of the manager that the load handlers
// capture. On an error or a null ad the slot is not touched, and the request had already emptied
// it.
void AdsManager::InterstitialLoaded(AdSlot<services::InterstitialAd>& slot, std::shared_ptr<services::InterstitialAd> ad,
                                    std::optional<AdError> error) {
    if (error) {
        engine::log::info("Interstitial ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        engine::log::info("Interstitial ad failed to load.");
        return;
    }
    engine::log::info("Interstitial ad loaded.");
    slot.set(ad);
    ad->onPaid.add([this](AdValue v) { HandleAdPaidEvent(v, "interstitialAd"); });
    RegisterEventHandlers(ad);
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<services::InterstitialAd>& ad) {
    // Comes in addition to the paid handler from InterstitialLoaded: that one sends the revenue to
    // analytics, this one only writes a log line.
    ad->onPaid.add([](AdValue v) {
        engine::log::info("Interstitial ad paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".");
    });
    ad->onImpression.add([] { engine::log::info("Interstitial ad recorded an impression."); });
    ad->onClicked.add([] { engine::log::info("Interstitial ad was clicked."); });
    ad->onOpened.add([] { engine::log::info("Interstitial ad full screen content opened."); });
    ad->onClosed.add([] {
        // An interstitial serves once, so closing it asks for the next, and so does a failure to
        // open. The request goes through MainThreadHandleWork because these events need not arrive
        // on the main thread.
        MainThreadHandleWork::RequestPexalInterstitial();
        engine::log::info("Interstitial ad full screen content closed.");
    });
    ad->onFailedToOpen.add([](AdError error) {
        MainThreadHandleWork::RequestPexalInterstitial();
        engine::log::error("Interstitial ad failed to open full screen content with error : " + error.toString());
    });
}

void AdsManager::RequestAndLoadRewardedAd() {
    engine::log::info("simple RewardedAd load request id : " + RewardedVideoID);
    const std::string unit = RewardedVideoID.empty() ? FirstAdNetwork::sampleUnitId(AdFormat::Rewarded) : RewardedVideoID;
    rewardedAd.destroyAndReset();
    engine::log::info("Loading the rewarded ad.");
    services::RewardedAd::load(unit, {}, [this](std::shared_ptr<services::RewardedAd> ad, std::optional<AdError> error) {
        // Either sign of failure is enough. A null ad without an error is logged with an empty
        // reason, which is why the error is tested again before its text is read.
        if (!ad || error) {
            engine::log::error("Rewarded ad failed to load an ad with error : " + (error ? error->toString() : std::string()));
            return;
        }
        engine::log::info("Rewarded ad loaded with response : " + ad->responseInfo());
        rewardedAd.set(ad);
        ad->onPaid.add([this](AdValue v) { HandleAdPaidEvent(v, "rewardedAd"); });
        RegisterEventHandlers(ad);
    });
}

// --- rewarded -------------------------------------------------------------------------------------

bool AdsManager::ShowRewardedAd(std::string _rewardType, int _reward) {
    // Stored before any test: a miss replaces the pair too.
    storeReward(std::move(_rewardType), _reward);
    // Tries the rewarded ad, then the rewarded interstitial, then the second network. True means
    // that a show was started, not that a reward was earned: the reward comes later, through
    // GiveReward or, for the second network, through OnOndrelAdsShowComplete.
    if (auto ad = rewardedAd.get(); ad && ad->canShow()) {
        showingAd = true;
        engine::log::info(" Trying showing rewarded video");
        // On the network's thread: the pair is read when the reward comes, not when the ad was shown.
        ad->show([](services::AdReward reward) {
            engine::log::info("Rewarded ad granted a reward: " + shortest(reward.amount) + " " + reward.type);
            auto [type, amount] = storedReward();
            MainThreadHandleWork::GiveReward(type, amount);
        });
        return true;
    }
    if (auto ad = rewardedInterstitialAd.get(); ad && ad->canShow()) {
        showingAd = true;
        engine::log::info(" Trying showing rewarded interstitial");
        ad->show([](services::AdReward reward) {
            engine::log::info("Rewarded interstitial ad rewarded : " + shortest(reward.amount));
            auto [type, amount] = storedReward();
            MainThreadHandleWork::GiveReward(type, amount);
        });
        // Getting here means the rewarded slot had nothing to show, so it is refilled while the
        // rewarded interstitial stands in for it.
        RequestAndLoadRewardedAd();
        return true;
    }
    if (OndrelRewardedAdsReady) {
        engine::log::info("showing ondrel ads");
        OndrelRewardedAdsReady = false;
        engine::log::info("Trying to show ondrel ad ");
        SecondAdNetwork::show(OndrelRewardedId_, this);
        return true;
    }
    // On a miss both networks are asked again for a later try, the player is told through the
    // popup if one exists, and the caller gets false.
    RequestAndLoadRewardedAd();
    LoadOndrelRewardedAd();
    if (GenericPopup* popup = GenericPopup::instance.get())
        popup->ShowPopup("popup", "NETWORK ERROR", "Rewarded ad not available check your internet.", false);
    LogEvent("Add_Miss_Rewarded");
    return false;
}

// Stores no pair, so a completed view pays the pair from the last ShowRewardedAd call that had
// arguments, or an empty type with amount 0 if there was none. It does not look at
// OndrelRewardedAdsReady.
void AdsManager::ShowRewardedAd() { SecondAdNetwork::show(OndrelRewardedId_, this); }

// Answers for the first network's two rewarded slots only, so after a false ShowRewardedAd can
// still find an ad on the second network. With requestAd the rewarded slot is refilled whenever it
// has nothing to show, even if the rewarded interstitial makes the answer true.
bool AdsManager::IsRewardedAd(bool requestAd) {
    if (auto ad = rewardedAd.get(); ad && ad->canShow()) return true;
    if (auto ad = rewardedInterstitialAd.get(); ad && ad->canShow()) {
        if (requestAd) RequestAndLoadRewardedAd();
        return true;
    }
    if (requestAd) {
        RequestAndLoadRewardedAd();
        LogEvent("Add_Miss_IsRewarded_Method");
    }
    return false;
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<services::RewardedAd>& ad) {
    ad->onClosed.add([] {
        MainThreadHandleWork::RequestAndLoadPexalRewardedAd();
        engine::log::info("Rewarded ad full screen content closed.");
    });
    ad->onFailedToOpen.add([](AdError error) {
        engine::log::error("Rewarded ad failed to open full screen content with error : " + error.toString());
        MainThreadHandleWork::RequestAndLoadPexalRewardedAd();
        // The player asked for this reward and saw no ad, so the pair of the request is passed on
        // to the failure handling. The replacement ad has been requested just before.
        auto [type, amount] = storedReward();
        MainThreadHandleWork::RewardedShowFailed(type, amount, false);
    });
}

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
    if (auto held = rewardedInterstitialAd.get()) {
        // An ad that can still be shown is kept and the request ends. One that no longer can is
        // destroyed first, so a stale ad does not block the slot.
        if (held->canShow()) {
            engine::log::info("Already have ad returning");
            return;
        }
        rewardedInterstitialAd.destroyAndReset();
    }
    const std::string bare = trimmed(RewardedInterID);
    std::string unit;
    // Same choice as for the app-open ad: with useRewardedInter on, a blank ID means the sample
    // unit and a given one is used; with it off nothing is loaded.
    if (bare.empty() && useRewardedInter) {
        unit = FirstAdNetwork::sampleUnitId(AdFormat::RewardedInterstitial);
    } else if (bare.empty() || !useRewardedInter) {
        engine::log::error("Rewarded Interstitials are disabled, ask from lead if need to enable them or not");
        return;
    } else {
        unit = RewardedInterID;
    }
    services::RewardedInterstitialAd::load(
        unit, CreateAdRequest(), [this](std::shared_ptr<services::RewardedInterstitialAd> ad, std::optional<AdError> error) {
            if (error) {
                engine::log::error("Rewarded interstitial ad failed to load an ad with error : " + error->toString());
                return;
            }
            if (!ad) {
                engine::log::error("Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            engine::log::info("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
            rewardedInterstitialAd.set(ad);
            ad->onPaid.add([this](AdValue v) { HandleAdPaidEvent(v, "rewardedInterstitial"); });
            RegisterEventHandlers(ad);
        });
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<services::RewardedInterstitialAd>& ad) {
    ad->onOpened.add([] { engine::log::info("Rewarded interstitial ad full screen content opened."); });
    ad->onClosed.add([] { engine::log::info("Rewarded interstitial ad full screen content closed."); });
    ad->onFailedToOpen.add([](AdError error) {
        engine::log::error("Rewarded interstitial ad failed to open full screen content with error : " + error.toString());
        MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        auto [type, amount] = storedReward();
        MainThreadHandleWork::RewardedShowFailed(type, amount, false);
    });
}

void AdsManager::ShowRewardedInterstitialAd() {
    auto ad = rewardedInterstitialAd.get();
    if (!ad) {
        engine::log::info("pexal Rewarded ad is not ready yet.");
        return;
    }
    showingAd = true;
    // The reward only hands an action to the network's executor, which runs it on the main thread.
    ad->show([](services::AdReward) {
        FirstAdNetwork::runOnMainThread([] {
            engine::log::info("pexal Give reward  ");
            // The pair is read when the action runs on the main thread, so a pair stored between
            // the reward and this moment is the one that gets paid.
            auto [type, amount] = storedReward();
            MainThreadHandleWork::GiveReward(type, amount);
            // Asked for after the reward is handed over, so the slot is filled again for the next
            // show.
            MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        });
    });
}

// --- native ---------------------------------------------------------------------------------------

void AdsManager::RequestAndLoadNativeAd() {
    // The old ad goes before the new one is known, so the slot stays empty until
    // HandleNativeAdLoaded fills it, and after a failed load too.
    nativeAd.destroyAndReset();
    auto loader = services::NativeAdLoader::create(NativeID);
    // The loader's answer keeps the loader alive while it calls these, so a plain pointer serves and
    // no handler keeps its own loader.
    services::NativeAdLoader* sender = loader.get();
    loader->onLoaded.add([this, sender](std::shared_ptr<services::NativeAd> ad) { HandleNativeAdLoaded(*sender, std::move(ad)); });
    loader->onFailedToLoad.add([this, sender](AdError error) { HandleAdFailedToLoad(*sender, error); });
    loader->load(services::AdRequest{});
}

void AdsManager::HandleNativeAdLoaded(services::NativeAdLoader&, std::shared_ptr<services::NativeAd> args) {
    engine::log::info("--------------------Native ad loaded.");
    nativeAd.set(std::move(args));
}

void AdsManager::HandleAdFailedToLoad(services::NativeAdLoader&, const AdError& args) {
    engine::log::info("----------------------Native ad failed to load: " + args.toString());
}

// --- the second network's placements --------------------------------------------------------------

void AdsManager::LoadOndrelInterstitialAd() {
    engine::log::info("Loading Ad: " + OndrelInterstitialId_);
    // Returns without a result. The answer comes to this manager as the listener:
    // OnOndrelAdsAdLoaded raises the ready flag for the placement, OnOndrelAdsFailedToLoad lowers
    // it.
    SecondAdNetwork::load(OndrelInterstitialId_, this);
}

void AdsManager::LoadOndrelRewardedAd() {
    engine::log::info("Loading Ad: " + OndrelRewardedId_);
    SecondAdNetwork::load(OndrelRewardedId_, this);
}

void AdsManager::ShowOndrelInterstitialAd() {
    engine::log::info("Showing Ad: " + OndrelInterstitialId_);
    SecondAdNetwork::show(OndrelInterstitialId_, this);
}

// --- the second network's placements --------------------------------------------------------------

void AdsManager::OnOndrelAdsAdLoaded(std::string adUnitId) {
    // Both placements report through the same listener, so the ID decides which flag is meant. An
    // ID matching neither changes nothing, and if both were configured alike the interstitial
    // would take the event.
    if (adUnitId == OndrelInterstitialId_) {
        engine::log::info("----------OnOndrelAdsAdLoaded interstitial");
        OndrelInterAdsReady = true;
    } else if (adUnitId == OndrelRewardedId_) {
        engine::log::info("----------OnOndrelAdsAdLoaded rewarded");
        OndrelRewardedAdsReady = true;
    }
}

void AdsManager::OnOndrelAdsFailedToLoad(std::string _adUnitId, services::SecondLoadError error, std::string message) {
    engine::log::info("Error loading Ad Unit: " + _adUnitId + " - " + services::errorName(error) + " - " + message);
    if (_adUnitId == OndrelInterstitialId_)
        OndrelInterAdsReady = false;
    else if (_adUnitId == OndrelRewardedId_)
        OndrelRewardedAdsReady = false;
}

void AdsManager::OnOndrelAdsShowFailure(std::string adUnitId, services::SecondShowError error, std::string message) {
    engine::log::info("Error showing Ad Unit " + adUnitId + ": " + services::errorName(error) + " - " + message);
    // A failed show asks for a fresh ad for the same placement, and the ready flag rises again
    // only when that one has loaded.
    if (adUnitId == OndrelRewardedId_)
        LoadOndrelRewardedAd();
    else if (adUnitId == OndrelInterstitialId_)
        LoadOndrelInterstitialAd();
}

void AdsManager::OnOndrelAdsShowStart(std::string _adUnitId) {
    // ShowAds and the ShowRewardedAd overload with arguments have lowered the flag already.
    // ShowOndrelInterstitialAd and the overload without arguments have not, so this is where the
    // flag falls for shows started by them.
    if (_adUnitId == OndrelInterstitialId_)
        OndrelInterAdsReady = false;
    else if (_adUnitId == OndrelRewardedId_)
        OndrelRewardedAdsReady = false;
}

void AdsManager::OnOndrelAdsShowClick(std::string) {}

void AdsManager::OnOndrelAdsShowComplete(std::string _adUnitId, services::ShowCompletionState showCompletionState) {
    // Only a view that ran to completion pays, with the pair stored at that moment; a skipped one
    // earns nothing.
    if (_adUnitId == OndrelRewardedId_ && showCompletionState == services::ShowCompletionState::Completed) {
        engine::log::info("Ondrel_ads_Complete");
        auto [type, amount] = storedReward();
        Constants::RewardedAd(type, amount);
    }
    // The placement is loaded again however the show ended, so this stays outside the completion
    // test above.
    if (_adUnitId == OndrelRewardedId_)
        LoadOndrelRewardedAd();
    else if (_adUnitId == OndrelInterstitialId_)
        LoadOndrelInterstitialAd();
}

// --- analytics ------------------------------------------------------------------------------------

void AdsManager::LogEvent(std::string Information) {
    services::Analytics::instance().logEvent(Information);
    engine::log::info("----------------------------Log:" + Information);
}

void AdsManager::HandleAdPaidEvent(AdValue adValue, std::string adType) {
    services::Analytics::Params params;
    // The paid handlers of the different ad kinds all send this one event, so ad_type is what
    // separates them. Both interstitial slots report as "interstitialAd", and the value is passed
    // on as the network gave it, with its currency beside it and no conversion.
    params.emplace_back("ad_value", adValue.Value);
    params.emplace_back("currency_code", adValue.CurrencyCode);
    params.emplace_back("ad_type", adType);
    services::Analytics::instance().logEvent("ad_impression", std::move(params));
    engine::log::info("Ad revenue from " + adType + " sent to Tallyra: " + std::to_string(adValue.Value));
}

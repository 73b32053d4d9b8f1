// The start-up: the consent gate, the request configuration and consent extras, the banner on scene
// changes, the app-open countdown, the resume counter, the hand-off to the main thread and the
// delayed-ad countdown, on the simulated networks with the first network's worker really running.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/core/Json.h"
#include "game/ads/AdsManager.h"
#include "game/ads/DelayAdsDisplayer.h"
#include "game/ads/MainThreadHandleWork.h"
#include "game/progress/Constants.h"
#include "services/AdSimulation.h"
#include "services/Analytics.h"
#include "services/FirstAdNetwork.h"
#include "services/FirstNetworkCore.h"
#include "services/MainThreadDispatcher.h"
#include "services/SecondAdNetwork.h"

using engine::json;
using services::AdFormat;
using services::AdNetworkId;
using services::AdSimulation;
using Kind = services::AdSimulation::Entry::Kind;

namespace {

// Loads a start-up scene with an ads manager, steps it frame by frame and checks the stored
// preferences, the active scene and the requests recorded by the simulated ad networks. The
// simulation and the analytics log are singletons shared by the tests, so the fixture notes their
// sizes at the start and counts only later entries. Preferences such as the consent answer and the
// first-session mark choose the path taken at launch, so they are written before it. The last
// tests cover the hand-off from a worker thread through the dispatcher, the log switch and the
// delayed-ad countdown.
constexpr double kDt = 1.0 / 60;

// Both panels start inactive, so an active one shows that the manager opened it. Their names are
// what find() looks for, and the "..." label is the text seen before the countdown writes its
// first number.
const char* kStartup = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "Canvas"}, {"type": "AdsManager", "showLogs": true, "UseAppOpenAd": true,
    "PrivacyPolicyLink": "https://privacy.example/policy", "_OndrelId": "game-7", "_OndrelInterstitialId": "inter-7",
    "_OndrelRewardedId": "reward-7", "nextSceneName": "MainMenu", "adsConsentPopup": "/AdsManager/Consent",
    "AgeSlider": "/AdsManager/Consent/Slider", "AgeValue": "/AdsManager/Consent/Label",
    "adShowingTimer": "/AdsManager/Countdown", "loadingText": "/AdsManager/Countdown/Label"}],
   "children": [
    {"name": "Consent", "active": false, "children": [
      {"name": "Slider", "components": [{"type": "Slider", "minValue": 5, "maxValue": 20, "value": 16}]},
      {"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Countdown", "active": false, "children": [{"name": "Label", "components": [{"type": "Text", "text": "..."}]}]}]},
  {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
  {"name": "HandleWork", "components": [{"type": "MainThreadHandleWork"}]}
]})";

class StartupTest : public ::testing::Test {
protected:
    // The order matters: a behaviour set by an earlier test is undone first, then the sizes are
    // noted, so entries left by other tests stay out of the counts.
    StartupTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        world.loadBuildList();
        AdSimulation::instance().resetBehaviours();
        mark = AdSimulation::instance().size();
        events = services::Analytics::instance().size();
    }
    // An ads manager loaded without showLogs turns logging off globally; without this, the tests
    // that follow would find no lines.
    ~StartupTest() override { engine::log::setEnabled(true); }
    // The single frame lets the manager's first-frame work run. A test must store its preferences
    // before calling this.
    AdsManager* launch() {
        world.loadSceneNow(json::parse(kStartup), "Startup");
        world.step(kDt);
        return AdsManager::Instance();
    }
    // Follows real time, so it also ends when the time scale is zero. The tiny margin keeps
    // rounding in the summed frame times from costing an extra frame.
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    int count(AdNetworkId n, AdFormat f, Kind k) const { return AdSimulation::instance().count(mark, n, f, k); }
    int eventCount(const std::string& name) const { return services::Analytics::instance().countSince(events, name); }
    // Searches the loaded scenes, because the manager outlives the start-up scene. The argument is
    // the name of a direct child, not a path; an empty one gives the manager's object, and a
    // missing name gives null.
    engine::Object* find(const std::string& path) const {
        engine::Object* o = nullptr;
        for (const auto& scene : world.scenes())
            for (engine::Object* root : scene->roots())
                if (root->name() == "AdsManager") o = root;
        if (!o || path.empty()) return o;
        for (engine::Object* c : o->children())
            if (c->name() == path) return c;
        return nullptr;
    }
    engine::LogCapture log;
    engine::World world;
    // Positions in the shared logs; entries before them belong to earlier tests or, once mark is
    // moved on, to earlier cases.
    std::size_t mark = 0, events = 0;
};

TEST_F(StartupTest, AFirstLaunchWaitsAtTheConsentPopupWithNoNetworkSetUp) {
    AdsManager* m = launch();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(world.prefs().readInt("firstSession"), 1);
    EXPECT_TRUE(find("Consent")->activeInTree());
    // Longer than the 3 s after which a stored answer hands over, so staying in the start-up scene
    // means the gate holds and is not merely slow.
    run(5.0);
    EXPECT_EQ(world.activeSceneName(), "Startup");
    EXPECT_EQ(eventCount("Splash_Scene"), 0);
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::AppOpen, Kind::Request), 0);
    EXPECT_FALSE(services::FirstAdNetwork::initialized());
    EXPECT_FALSE(services::SecondAdNetwork::isInitialized());
}

TEST_F(StartupTest, TheAgeAndConsentAnswersDecideTheGateTheTagAndTheExtras) {
    struct Case {
        float age;
        int consent;  // -1: answer only the age
        int stored;
        const char* tag;
        bool gdpr;
        bool popupAgain;
    };
    // At 15.99 and 12 the age alone opens the gate and consent is stored as 0; at 16 the yes or no
    // is needed as well. The child tag is "true" for 12 and "false" from 15.99 up.
    const std::vector<Case> cases = {
        {15.99f, -1, 0, "false", false, false}, {12.0f, -1, 0, "true", false, false},
        {16.0f, 1, 1, "false", true, true},     {16.0f, 0, 0, "false", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " consent " + std::to_string(c.consent));
        // A new world for each case, so no stored answer carries over and the gate is met again.
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.loadBuildList();
        fresh.loadSceneNow(json::parse(kStartup), "Startup");
        fresh.step(kDt);
        AdsManager* m = fresh.findFirst<AdsManager>();
        ASSERT_NE(m, nullptr);
        m->AgeSlider->setValue(c.age);
        // Called by hand, as the slider's event would be: the age has to be taken over before
        // CheckAge acts on it.
        m->OnAgeChange();
        m->CheckAge();
        EXPECT_EQ(m->adsConsentPopup->activeInTree(), true);
        if (c.consent >= 0) m->SetConsent(c.consent == 1);
        EXPECT_EQ(fresh.prefs().readInt("isConsentYes", -1), c.stored);
        // The age is cut to a whole number, not rounded: 15.99 is stored as 15.
        EXPECT_EQ(fresh.prefs().readInt("PlayerAge"), static_cast<int>(c.age));
        const double answered = fresh.time().realSinceStart;
        while (fresh.activeSceneName() != "MainMenu" && fresh.time().realSinceStart < answered + 3) fresh.step(kDt);
        EXPECT_EQ(fresh.activeSceneName(), "MainMenu");
        // An answer given at the popup hands over after 1 s, not the 3 s of a launch with a stored
        // answer.
        EXPECT_NEAR(fresh.time().realSinceStart - answered, 1.0, 2 * kDt);
        // One more second of frames gives the networks time to be set up and the banner to be
        // requested before the log is read.
        const double until = fresh.time().realSinceStart + 1.0;
        while (fresh.time().realSinceStart < until) fresh.step(kDt);
        bool sawBanner = false;
        for (const auto& e : AdSimulation::instance().since(mark)) {
            if (e.format == AdFormat::Banner) {
                sawBanner = true;
                EXPECT_EQ(e.childDirected, c.tag);
                EXPECT_EQ(e.extras.at("rdp"), "1");
            }
        }
        // Without this the case would pass when no banner was requested at all, since the checks
        // in the loop would not run.
        EXPECT_TRUE(sawBanner);
        EXPECT_EQ(services::FirstAdNetwork::of(fresh)->consent(), c.gdpr);
        // The same string is expected whatever the age or the answer; just the consent flag above
        // follows the case.
        EXPECT_EQ(services::FirstAdNetwork::of(fresh)->privacy(), "1YNN");
        // Moves past this case's entries. Otherwise the next one would read banners carrying the
        // previous tag.
        mark = AdSimulation::instance().size();
    }
}

TEST_F(StartupTest, AgeLabels) {
    AdsManager* m = launch();
    // The label keeps the fraction of 18.99, drops it for a whole 12, and changes to the fixed
    // "18+" text at 19, not at 18.
    const std::vector<std::pair<float, std::string>> cases = {
        {18.99f, "I am 18.99 Years Old"}, {19.0f, "I am 18+ Years Old"}, {12.0f, "I am 12 Years Old"}};
    for (const auto& [age, text] : cases) {
        m->AgeSlider->setValue(age);
        m->OnAgeChange();
        EXPECT_EQ(m->AgeValue->text, text);
    }
}

TEST_F(StartupTest, AStoredAnswerSetsBothNetworksUpAndHandsOverAfterThreeSeconds) {
    // With both values stored the popup is skipped, and the networks are set up during the launch.
    // The age of 12 is what makes the request tag "true" further down.
    world.prefs().writeInt("isConsentYes", 1);
    world.prefs().writeInt("PlayerAge", 12);
    AdsManager* m = launch();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.contains("LoadNextScene called"));
    EXPECT_EQ(eventCount("Splash_Scene"), 1);
    // launch() has run one frame and this adds 178, which is 179 in all and just short of 3 s. The
    // next three frames cross that mark.
    run(3.0 - 2 * kDt);
    EXPECT_EQ(world.activeSceneName(), "Startup");
    run(3 * kDt);
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
    // The set-up loads: rewarded, banner, both interstitial slots; the second network's two placements.
    // The main menu asks for a banner of its own as it is created.
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::Rewarded, Kind::Request), 1);
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::Banner, Kind::Request), 2);
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::Interstitial, Kind::Request), 2);
    EXPECT_EQ(count(AdNetworkId::Second, AdFormat::Interstitial, Kind::Request), 1);
    EXPECT_EQ(count(AdNetworkId::Second, AdFormat::Rewarded, Kind::Request), 1);
    EXPECT_TRUE(m->OndrelInterAdsReady);
    EXPECT_TRUE(m->OndrelRewardedAdsReady);
    EXPECT_TRUE(m->IsBannerAdShowing);
    EXPECT_EQ(AdSimulation::instance().since(mark).front().childDirected, "true");
    // A loaded banner: the scene change requested no second one.
    EXPECT_EQ(eventCount("ad_impression"), 1);
    // The banner's paid event carries its type.
    const auto sent = services::Analytics::instance().since(events);
    for (const auto& e : sent) {
        if (e.name == "ad_impression") {
            // The parameter is found by position, so the type has to stay third in the event.
            EXPECT_EQ(std::get<std::string>(e.params[2].second), "banner");
        }
    }
}

TEST_F(StartupTest, TheSecondNetworksFailedSetUpIsLoggedAndNotRetried) {
    services::SetupBehaviour failing;
    failing.succeed = false;
    // Set before the launch, because set-up begins there. The next fixture's constructor removes
    // it again.
    AdSimulation::instance().setSetup(AdNetworkId::Second, failing);
    world.prefs().writeInt("isConsentYes", 0);
    launch();
    run(4.0);
    EXPECT_TRUE(log.contains("Ondrel Ads Initialization Failed: SETUP_FAILED - "));
    EXPECT_EQ(count(AdNetworkId::Second, AdFormat::Interstitial, Kind::Request), 0);
}

TEST_F(StartupTest, ASecondLaunchCountsThreeTwoOneAndShowsTheAppOpenAd) {
    // The stored mark makes this a later launch, which requests an app-open ad; a first launch
    // requests none.
    world.prefs().writeInt("firstSession", 1);
    world.prefs().writeInt("isConsentYes", 1);
    AdsManager* m = launch();
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::AppOpen, Kind::Request), 1);
    engine::Object* panel = find("Countdown");
    auto* label = panel->children()[0]->get<engine::Text>();
    while (!panel->activeInTree() && world.time().realSinceStart < 2) world.step(kDt);
    ASSERT_TRUE(panel->activeInTree());
    const double shown = world.time().realSinceStart;
    std::vector<std::string> texts;
    // The limit of 6 s turns a countdown that sticks into a failed check instead of an endless
    // loop.
    while (panel->activeInTree() && world.time().realSinceStart < shown + 6) {
        // Notes a text only when it changes, so sixty frames of "3" give one entry.
        if (texts.empty() || texts.back() != label->text) texts.push_back(label->text);
        world.step(kDt);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"...", "3", "2", "1"}));
    // Four texts at one second apiece, counting the "..." that stands before the first number.
    EXPECT_NEAR(world.time().realSinceStart - shown, 4.0, 2 * kDt);
    EXPECT_EQ(count(AdNetworkId::First, AdFormat::AppOpen, Kind::Show), 1);
    EXPECT_TRUE(m->showingAd);
    // Long enough for the simulated ad to close and the main menu to load; the closing is what
    // clears the ad and the showing flag.
    run(2.5);
    EXPECT_FALSE(m->appOpenad);  // destroyed when it closed
    bool appOpenPaid = false;
    for (const auto& e : services::Analytics::instance().since(events))
        if (e.name == "ad_impression" && std::get<std::string>(e.params[2].second) == "appOpenAd") appOpenPaid = true;
    EXPECT_TRUE(appOpenPaid);
    // The resume after the ad (now in the main menu) is not counted.
    EXPECT_EQ(m->adcounter, 0);
    EXPECT_FALSE(m->showingAd);
}

TEST_F(StartupTest, AnAppOpenAdThatCannotShowIsAMiss) {
    world.prefs().writeInt("firstSession", 1);
    world.prefs().writeInt("isConsentYes", 1);
    services::AdBehaviour stale;
    // The ad loads but has already expired, so the attempt to show it fails. The miss event is
    // recorded and the countdown panel does not stay open.
    stale.expiry = 0.0;
    AdSimulation::instance().setBehaviour(AdNetworkId::First, AdFormat::AppOpen, stale);
    launch();
    run(1.0);
    EXPECT_EQ(eventCount("Add_Miss_OpenApp"), 1);
    EXPECT_FALSE(find("Countdown")->activeInTree());
}

TEST_F(StartupTest, ResumesCountInLaterScenesOnly) {
    world.prefs().writeInt("isConsentYes", 1);
    AdsManager* m = launch();
    // Pausing and unpausing makes one resume. The start-up scene ignores it, so the counter still
    // begins from 0 in the main menu.
    world.setPaused(true);
    world.setPaused(false);
    EXPECT_EQ(m->adcounter, 0);  // the start-up scene
    run(3.5);
    ASSERT_EQ(world.activeSceneName(), "MainMenu");
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        world.setPaused(true);
        world.setPaused(false);
        seen.push_back(m->adcounter);
    }
    // The third resume shows an ad and sets the counter back to 0, so the cycle repeats every
    // three resumes.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(log.contains(std::string(41, '-') + "onAppPause Show ads"));
}

TEST_F(StartupTest, TwoStoringHandOffsBeforeOneDispatcherRunApplyTheLastValuesTwice) {
    launch();
    // With the key gone the balance reads as its default of 100, the base of the sums below.
    world.prefs().erase("Coins");
    std::thread network([] {
        MainThreadHandleWork::GiveReward("revive", 1);
        MainThreadHandleWork::RequestPexalInterstitial();  // changes nothing of the pending reward
        MainThreadHandleWork::GiveReward("cash", 5);
    });
    // Joining first makes the queue complete before it is counted, and no frame has run yet, so
    // the three actions are still waiting.
    network.join();
    EXPECT_EQ(services::MainThreadDispatcher::Instance().queued(), 3u);
    world.time().scale = 0.0;
    world.step(kDt);
    // The pending reward is one shared slot: the second call overwrites "revive" with "cash"
    // before either action runs. Both then pay 10000, taking 100 to 10100 and then to 20100.
    EXPECT_EQ(Constants::Coins(), 100 + 2 * 10000);
    EXPECT_TRUE(log.contains("Coins Reward given = 10100"));
    EXPECT_TRUE(log.contains("Set Reward here and uncomment this : Reward = 5"));
    // The dispatcher runs although time stands still, and the reward action sets the scale back to
    // 1, so a game paused for an ad goes on.
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);
    // A type in other letters grants nothing, and still restores the time scale.
    world.time().scale = 0.0;
    MainThreadHandleWork::GiveReward("Cash", 0);
    world.step(kDt);
    EXPECT_EQ(Constants::Coins(), 20100);
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);
}

TEST_F(StartupTest, WithoutADispatcherTheHandOffEndsWithItsErrorAndKeepsThePendingValues) {
    world.loadSceneNow(json::parse(R"({"objects": [{"name": "H", "components": [{"type": "MainThreadHandleWork"}]}]})"), "Startup");
    // The values are stored before the action is queued, so they remain readable when queuing
    // fails for want of a dispatcher.
    MainThreadHandleWork::RewardedShowFailed("Invincible", 3, true);
    EXPECT_TRUE(log.contains("no main-thread dispatcher exists"));
    EXPECT_EQ(MainThreadHandleWork::pending().rewardType, "Invincible");
    EXPECT_TRUE(MainThreadHandleWork::pending().UserClosedAd);
}

TEST_F(StartupTest, ShowLogsFalseSilencesEveryLine) {
    // The scene leaves showLogs out, so its default of false applies. It must take effect before
    // the manager's other start-up checks, or their lines would be captured.
    world.loadSceneNow(json::parse(R"({"objects": [{"name": "A", "components": [{"type": "AdsManager"}]}]})"), "Startup");
    EXPECT_TRUE(log.lines().empty());  // not even the missing privacy link or the missing popup
    EXPECT_FALSE(engine::log::enabled());
}

TEST_F(StartupTest, DelayedAdCountdownTexts) {
    world.loadSceneNow(json::parse(R"({"objects": [{"name": "Delay", "components": [{"type": "DelayAdsDisplayer",
        "popup": "/Delay/Popup", "counterText": "/Delay/Popup/Text"}], "children": [
        {"name": "Popup", "active": false, "children": [{"name": "Text", "components": [{"type": "Text", "text": "-"}]}]}]}]})"),
                       "Startup");
    auto* d = world.findFirst<DelayAdsDisplayer>();
    ASSERT_NE(d, nullptr);
    struct Case {
        float delay;
        std::vector<std::string> texts;
        double seconds;
    };
    // Each text stands for one second and the countdown runs while the remaining value is not
    // negative: 2.5 gives 2.5, 1.5 and 0.5 in 3 s, and 0 still shows for one second. With -1 the
    // popup is closed again by the time the call returns.
    const std::vector<Case> cases = {
        {3.0f, {"3", "2", "1", "0"}, 4.0}, {2.5f, {"2.5", "1.5", "0.5"}, 3.0}, {0.0f, {"0"}, 1.0}, {-1.0f, {}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The first text is read before a frame runs, so a "-" in the list would mean that the
        // call opened the popup without writing its number.
        d->counterText->text = "-";
        const double from = world.time().realSinceStart;
        d->ShowDelayAd(DelayAdsDisplayer::AdType::interstitial, c.delay, false);
        std::vector<std::string> texts;
        while (d->popup->activeInTree() && world.time().realSinceStart < from + 6) {
            if (texts.empty() || texts.back() != d->counterText->text) texts.push_back(d->counterText->text);
            world.step(kDt);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_NEAR(world.time().realSinceStart - from, c.seconds, 2 * kDt);
        EXPECT_FALSE(d->popup->activeInTree());
    }
}

}  // namespace

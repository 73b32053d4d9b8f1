// The ads manager's full-screen and native ads on the simulated networks, the first network's worker
// really running: interstitials with their fallback and miss road, the game-over slot, the second
// network's placements, rewarded ads through their sources and reward roads, the rewarded
// interstitial, the native-ad view and the demo panel.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/core/Json.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MainThreadHandleWork.h"
#include "game/ads/SampleScript.h"
#include "game/progress/Constants.h"
#include "services/AdSimulation.h"
#include "services/Analytics.h"
#include "services/FirstAdNetwork.h"

using engine::json;
using services::AdFormat;
using services::AdNetworkId;
using services::AdSimulation;
using Kind = services::AdSimulation::Entry::Kind;

namespace {

constexpr double kDt = 1.0 / 60;

// The start-up's services with ids of their own, the named popup, and a scene with a native-ad view
// and the demo panel.
json servicesScene(const json& managerValues) {
    // Each id here differs from the others, so a recorded request or show can be traced back to
    // the slot that made it.
    json manager = json::parse(R"({"type": "AdsManager", "showLogs": true, "InterstitialID": "inter-normal",
        "GameOverinterAdUnitId": "inter-over", "RewardedVideoID": "rewarded-1", "RewardedInterID": "ri-1",
        "DifferentInterstitialIds": ["inter-other"], "_OndrelId": "game-7", "_OndrelInterstitialId": "inter-7",
        "_OndrelRewardedId": "reward-7", "NativeID": "native-1"})");
    // Keys given by the test replace the ones above, so a case can blank an id or turn a switch on
    // and leave the rest of the set-up alone.
    manager.update(managerValues);
    json scene = json::parse(R"({"objects": [
      {"name": "AdsManager", "components": []},
      {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
      {"name": "HandleWork", "components": [{"type": "MainThreadHandleWork"}]},
      {"name": "Popups", "components": [{"type": "Canvas"}, {"type": "AudioSource"}, {"type": "GenericPopup",
        "startAudioSource": "/Popups", "popups": [{"popupName": "popup", "panel": "/Popups/Panel",
        "heading": "/Popups/Panel/Heading", "description": "/Popups/Panel/Description", "additionalObjs": []}]}],
       "children": [{"name": "Panel", "children": [
         {"name": "Heading", "components": [{"type": "Text"}]}, {"name": "Description", "components": [{"type": "Text"}]}]}]}
    ]})");
    // The manager goes into the first object by index, so the "AdsManager" entry has to stay at
    // the head of the list.
    scene["objects"][0]["components"].push_back(manager);
    return scene;
}

// The view component sits on NativeView while the part it hides and shows is the child Panel.
// Switching the panel off therefore leaves the view itself enabled, and the tests can drive the
// two apart.
const char* kDemoScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Demo", "components": [{"type": "SampleScript"}]},
  {"name": "NativeView", "components": [{"type": "DisplayNativeAd", "adIcon": "/Canvas/NativeView/Panel/Icon",
    "adChoices": "/Canvas/NativeView/Panel/Choices", "adHeadline": "/Canvas/NativeView/Panel/Headline",
    "adAdvertiser": "/Canvas/NativeView/Panel/Advertiser", "adCallToAction": "/Canvas/NativeView/Panel/Action",
    "NativeAdPanel": "/Canvas/NativeView/Panel"}], "children": [
    {"name": "Panel", "children": [
      {"name": "Icon", "components": [{"type": "RawImage"}]}, {"name": "Choices", "components": [{"type": "RawImage"}]},
      {"name": "Headline", "components": [{"type": "Text"}]}, {"name": "Advertiser", "components": [{"type": "Text"}]},
      {"name": "Action", "components": [{"type": "Text"}]}]}]}]}]})";

// One app on the simulated networks: the services loaded with a stored consent, so both networks
// are set up and every start-up load has answered after `settle` seconds.
struct App {
    explicit App(const json& managerValues = json::object(), double settle = 1.5)
        : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        // The order matters: the analytics record, the stored reward pair and the consent are put
        // in place before the scene loads, because the manager's start-up runs from that load and
        // reads the world as it finds it.
        world.loadBuildList();
        services::Analytics::instance().clear();
        // The pair is kept statically, not in a manager, so one stored by an earlier app would
        // otherwise be granted in this one.
        AdsManager::storeReward({}, 0);
        world.prefs().writeInt("isConsentYes", 1);
        world.loadSceneNow(servicesScene(managerValues), "Startup");
        manager = AdsManager::Instance();
        run(settle);
        // Marking after the settle time keeps the start-up's own loads out of the counts; a test
        // that wants them has to move `record` back itself.
        mark();
    }
    // The log switch is shared by the whole process, so it is turned on again for the next test
    // whatever this app did to it.
    ~App() { engine::log::setEnabled(true); }
    // Waits are measured in real time, so the loop still ends when a test has set the time scale
    // to 0. The small 1e-9 keeps rounding in the summed sixtieths from costing an extra step: a
    // run of 0.1 seconds is meant to be six steps.
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    void mark() {
        // Both marks are positions in records that outlive the app. Nothing is erased here; later
        // counts simply begin at these positions, so a second mark() forgets what came before it.
        record = AdSimulation::instance().size();
        events = services::Analytics::instance().size();
    }
    // Counts from the mark onward, so an expected number is what happened since the last mark(),
    // not since the app began.
    int count(AdNetworkId n, AdFormat f, Kind k) const { return AdSimulation::instance().count(record, n, f, k); }
    int requests(AdNetworkId n, AdFormat f) const { return count(n, f, Kind::Request); }
    int shows(AdNetworkId n, AdFormat f) const { return count(n, f, Kind::Show); }
    // The unit ids of the first network's requests of a format since the mark.
    std::vector<std::string> requested(AdFormat f) const {
        // Ids come back in the order they were asked for, and repeats are kept, so comparing the
        // list checks the number of loads as well as their units.
        std::vector<std::string> ids;
        for (const auto& e : AdSimulation::instance().since(record))
            if (e.network == AdNetworkId::First && e.format == f && e.kind == Kind::Request) ids.push_back(e.unitId);
        return ids;
    }
    int eventCount(const std::string& name) const { return services::Analytics::instance().countSince(events, name); }
    // The ad types of the paid events since the mark.
    std::vector<std::string> paidTypes() const {
        // Relies on the ad type being the third parameter of "ad_impression" and a string; another
        // type in that place makes std::get throw and the test fail.
        std::vector<std::string> types;
        for (const auto& e : services::Analytics::instance().since(events))
            if (e.name == "ad_impression") types.push_back(std::get<std::string>(e.params[2].second));
        return types;
    }
    // Searches the loaded scenes in turn and takes the first match. A wrong path throws with its
    // name, so callers can use the reference without a null test.
    engine::Object& find(const std::string& path) const {
        for (const auto& scene : world.scenes())
            if (engine::Object* o = scene->findPath(path)) return *o;
        throw std::runtime_error("no object " + path);
    }
    bool popupShown() const { return find("/Popups/Panel").ownActive(); }

    // Declared before the world, so it is built first and destroyed last: lines logged while the
    // world is being made or torn down still find the capture in place.
    engine::LogCapture log;
    engine::World world;
    AdsManager* manager = nullptr;
    std::size_t record = 0, events = 0;
};

// Sets one format on one network and leaves the others alone. Called before an App it shapes the
// start-up loads; called later it affects only what is asked for from then on.
void behave(AdNetworkId network, AdFormat format, bool fill, services::ShowOutcome show = services::ShowOutcome::Complete) {
    services::AdBehaviour b;
    b.fill = fill;
    b.show = show;
    AdSimulation::instance().setBehaviour(network, format, b);
}

// The behaviours belong to the shared simulation, so they are reset on both sides of a test: one
// that stops early on a failed ASSERT still leaves the defaults for the next.
class AdShowsTest : public ::testing::Test {
protected:
    AdShowsTest() { AdSimulation::instance().resetBehaviours(); }
    ~AdShowsTest() override { AdSimulation::instance().resetBehaviours(); }
};

// --- interstitials --------------------------------------------------------------------------------

TEST_F(AdShowsTest, ShowAdsTakesTheFirstReadySourceOrMissesAndReloadsBoth) {
    struct Case {
        bool firstReady, secondReady;
        int firstShows, secondShows;
        bool secondFlagAfter, showingAd, miss;
    };
    // Reading the first row: both sources are ready, the first network shows once, the second not
    // at all, and its flag is still true. In the second row the fallback show uses the flag up.
    const std::vector<Case> cases = {
        {true, true, 1, 0, true, true, false},     // the second network's flag stays set for later
        {false, true, 0, 1, false, true, false},
        {false, false, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstReady) + std::to_string(c.secondReady));
        // The fixture resets once per test, not once per case, so the loop clears the previous
        // row's behaviours itself.
        AdSimulation::instance().resetBehaviours();
        behave(AdNetworkId::First, AdFormat::Interstitial, c.firstReady);
        behave(AdNetworkId::Second, AdFormat::Interstitial, c.secondReady);
        App app;
        // Checks that the start-up load has answered as the row assumes; without this, a flag that
        // is false for lack of time would look like a failed fill.
        ASSERT_EQ(app.manager->OndrelInterAdsReady, c.secondReady);
        app.manager->ShowAds(true);
        EXPECT_EQ(app.shows(AdNetworkId::First, AdFormat::Interstitial), c.firstShows);
        EXPECT_EQ(app.shows(AdNetworkId::Second, AdFormat::Interstitial), c.secondShows);
        EXPECT_EQ(app.manager->OndrelInterAdsReady, c.secondFlagAfter);
        EXPECT_EQ(app.manager->showingAd, c.showingAd);
        EXPECT_EQ(app.eventCount("Add_Miss_Interstitial"), c.miss ? 1 : 0);
        EXPECT_EQ(app.log.contains("pexal no avable"), c.miss);
        // No step has run since ShowAds, so these requests were made inside the call itself. A
        // miss asks for the normal unit alone and leaves the game-over slot as it is.
        EXPECT_EQ(app.requested(AdFormat::Interstitial), c.miss ? std::vector<std::string>{"inter-normal"} : std::vector<std::string>{});
        EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Interstitial), c.miss ? 1 : 0);
        // Three seconds are enough for the simulated ad to open, finish and close, so the reloads
        // that hang on its closing have been made.
        app.run(3.0);
        // A shown first-network ad reloads the normal slot when it closes; a second-network one
        // reloads its placement when it completes.
        EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Interstitial), c.secondShows + (c.miss ? 1 : 0));
        // The paid event is tied to the first network: the second row shows an ad too, yet its
        // list is empty.
        EXPECT_EQ(app.paidTypes(), c.firstShows ? std::vector<std::string>{"interstitialAd"} : std::vector<std::string>{});
    }
}

TEST_F(AdShowsTest, TheGameOverSlotNeverFallsBackAndItsCloseReloadsTheNormalSlot) {
    // Leaves both first-network slots empty while the second network fills as usual, so a fallback
    // would be possible and its absence means something.
    behave(AdNetworkId::First, AdFormat::Interstitial, false);
    App app;
    ASSERT_TRUE(app.manager->OndrelInterAdsReady);
    app.manager->ShowAdsGameOver(false);
    EXPECT_EQ(app.shows(AdNetworkId::Second, AdFormat::Interstitial), 0);
    EXPECT_TRUE(app.manager->OndrelInterAdsReady);
    EXPECT_EQ(app.eventCount("Add_Miss_Interstitial_GameOver"), 1);
    // The miss reloads its own slot and not the normal one, unlike the miss in ShowAds.
    EXPECT_EQ(app.requested(AdFormat::Interstitial), std::vector<std::string>{"inter-over"});
    EXPECT_FALSE(app.manager->showingAd);

    // Filled now: the game-over ad shows; its close reloads the normal slot, discarding its ad.
    behave(AdNetworkId::First, AdFormat::Interstitial, true);
    // Both slots must hold an ad before the next show: the game-over one to be shown, the normal
    // one to prove that it is discarded although it was still fit to show.
    app.manager->RequestAndLoadInterstitialAd();
    app.manager->RequestAndLoadInterstitialGameOver();
    app.run(1.0);
    auto normal = app.manager->interstitialAd.get();
    ASSERT_TRUE(normal && normal->canShow());
    // Drops the two loads just made, so the single "inter-normal" request found below can only
    // come from the game-over ad's close.
    app.mark();
    app.manager->ShowAdsGameOver(false);
    EXPECT_TRUE(app.log.contains("Showing_Interstitial_GameOver"));
    EXPECT_TRUE(app.manager->showingAd);
    app.run(3.0);
    EXPECT_TRUE(normal->destroyed());
    EXPECT_EQ(app.requested(AdFormat::Interstitial), std::vector<std::string>{"inter-normal"});
    // The shown game-over ad can no longer show: the next call is a miss that reloads its slot.
    app.mark();
    app.manager->ShowAdsGameOver(false);
    EXPECT_EQ(app.eventCount("Add_Miss_Interstitial_GameOver"), 1);
    EXPECT_EQ(app.requested(AdFormat::Interstitial), std::vector<std::string>{"inter-over"});
}

TEST_F(AdShowsTest, TheDifferentIdServesTheNextNormalLoadOnly) {
    struct Case {
        std::string interstitialId;
        // In the first row the start-up uses "inter-other" and the later load is back to
        // "inter-normal". With an empty InterstitialID both loads use the sample unit, although
        // the log still names "inter-other": the logged id is not proof of the requested one.
        std::vector<std::string> units;  // the start-up's normal load, then a later one
        std::string logged;
    };
    const std::string sample = services::FirstAdNetwork::sampleUnitId(AdFormat::Interstitial);
    const std::vector<Case> cases = {
        {"inter-normal", {"inter-other", "inter-normal"}, "simple Interstitial load request id : inter-other"},
        {"", {sample, sample}, "simple Interstitial load request id : inter-other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interstitialId);
        AdSimulation::instance().resetBehaviours();
        // Taken before the app exists, because the load under test happens during start-up and the
        // constructor's mark would hide it.
        const std::size_t before = AdSimulation::instance().size();
        App app(json::object({{"InterstitialID", c.interstitialId}, {"loadIntersWithDifferId", true}, {"GameOverinterAdUnitId", "inter-over"}}));
        app.record = before;
        app.manager->RequestAndLoadInterstitialAd();
        std::vector<std::string> normal;
        // The game-over slot shares the interstitial format, so its start-up request has to be
        // taken out before the normal loads can be compared in order.
        for (const std::string& id : app.requested(AdFormat::Interstitial))
            if (id != "inter-over") normal.push_back(id);
        EXPECT_EQ(normal, c.units);
        EXPECT_TRUE(app.log.contains(c.logged));
        // The switch is used up by the first load, even where the sample unit was sent in place of
        // the different id.
        EXPECT_FALSE(app.manager->loadIntersWithDifferId);
    }
}

TEST_F(AdShowsTest, TheSecondNetworksPlacementsFollowTheirCallbacks) {
    App app;
    AdsManager& m = *app.manager;
    ASSERT_TRUE(m.OndrelInterAdsReady);
    ASSERT_TRUE(m.OndrelRewardedAdsReady);
    // The direct show looks at no flag and sets no show flag; the show start clears the flag.
    m.ShowOndrelInterstitialAd();
    EXPECT_TRUE(app.log.contains("Showing Ad: inter-7"));
    // The flag is still set right after the call, since the network reports the start later; one
    // step is enough for that callback to arrive and clear it.
    EXPECT_TRUE(m.OndrelInterAdsReady);
    EXPECT_FALSE(m.showingAd);
    app.world.step(kDt);
    EXPECT_FALSE(m.OndrelInterAdsReady);
    app.run(3.0);
    EXPECT_TRUE(m.OndrelInterAdsReady);  // reloaded after it completed
    // A click changes nothing; an unknown id changes nothing.
    m.OnOndrelAdsShowClick("inter-7");
    // Ids are compared with their case: "Inter-7" is not "inter-7", so this start does not clear
    // the interstitial's flag.
    m.OnOndrelAdsShowStart("Inter-7");
    m.OnOndrelAdsAdLoaded("other");
    EXPECT_TRUE(m.OndrelInterAdsReady);
    EXPECT_TRUE(m.OndrelRewardedAdsReady);
    // A failed load is logged with the error's name, clears the flag and is not retried.
    app.mark();
    m.OnOndrelAdsFailedToLoad("reward-7", services::SecondLoadError::NoFill, "none");
    EXPECT_TRUE(app.log.contains("Error loading Ad Unit: reward-7 - NO_FILL - none"));
    EXPECT_FALSE(m.OndrelRewardedAdsReady);
    // A second is enough for a delayed retry to appear; the count of 0 afterwards covers the
    // failed call and this wait together.
    app.run(1.0);
    EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Rewarded), 0);
    // A failed show reloads its placement and leaves the flag.
    m.OnOndrelAdsShowFailure("inter-7", services::SecondShowError::PlaybackFailed, "bad");
    EXPECT_TRUE(app.log.contains("Error showing Ad Unit inter-7: PLAYBACK_FAILED - bad"));
    EXPECT_TRUE(m.OndrelInterAdsReady);
    // Counted from the mark set before the failed load, so the one request is the reload that the
    // failed show asked for.
    EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Interstitial), 1);
}

TEST_F(AdShowsTest, WithOneIdForBothPlacementsLoadsCountForTheInterstitialAndCompletionsGrant) {
    // With equal ids the branch that is tested first takes the callback. The next checks show
    // which that is: load and start events reach the interstitial flag, and the rewarded flag
    // stays false.
    App app(json::object({{"_OndrelInterstitialId", "house-7"}, {"_OndrelRewardedId", "house-7"}}));
    AdsManager& m = *app.manager;
    EXPECT_TRUE(m.OndrelInterAdsReady);
    EXPECT_FALSE(m.OndrelRewardedAdsReady);
    m.OnOndrelAdsShowStart("house-7");
    EXPECT_FALSE(m.OndrelInterAdsReady);
    // With no stored value Coins() falls back to 100, which makes the later 10100 that default
    // plus a grant of 10000.
    app.world.prefs().erase("Coins");
    AdsManager::storeReward("cash", 0);
    // The game is paused on purpose, so that the scale of 1 found afterwards must have been set by
    // the completion.
    app.world.time().scale = 0.0;
    m.OnOndrelAdsShowComplete("house-7", services::ShowCompletionState::Completed);
    EXPECT_TRUE(app.log.contains("Ondrel_ads_Complete"));
    EXPECT_EQ(Constants::Coins(), 10100);
    EXPECT_DOUBLE_EQ(app.world.time().scale, 1.0);
    EXPECT_TRUE(app.log.contains("Loading Ad: house-7"));
}

TEST_F(AdShowsTest, ASecondNetworkShowThatIsNotCompletedGrantsNothingAndIsReloaded) {
    // The callbacks are called directly, with no ad on screen: the outcome depends on the id and
    // the state passed in, not on a show having come before.
    for (auto state : {services::ShowCompletionState::Skipped, services::ShowCompletionState::Unknown}) {
        SCOPED_TRACE(static_cast<int>(state));
        App app;
        app.world.prefs().erase("Coins");
        AdsManager::storeReward("cash", 0);
        app.manager->OnOndrelAdsShowComplete("reward-7", state);
        app.manager->OnOndrelAdsShowComplete("inter-7", state);
        // A grant needs Completed. Here the stored "cash" pair is left waiting and the count stays
        // at its default of 100, while each placement still gets one reload.
        EXPECT_EQ(Constants::Coins(), 100);
        EXPECT_FALSE(app.log.contains("Ondrel_ads_Complete"));
        EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Rewarded), 1);
        EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Interstitial), 1);
    }
}

// --- rewarded -------------------------------------------------------------------------------------

TEST_F(AdShowsTest, ARewardedRequestTriesTheRewardedSlotThenTheRewardedInterstitialThenTheSecondNetwork) {
    struct Case {
        bool rewarded, rewardedInter, second;
        AdFormat shownFormat;
        AdNetworkId shownBy;
        // Requests for the first network's rewarded slot over the whole case: one after its own
        // ad, one when the rewarded interstitial stands in for it, none when the second network
        // answers.
        int rewardedReloads;
        bool showingAd;
        const char* paid;  // the paid event's ad type; null: none
    };
    const std::vector<Case> cases = {
        {true, true, true, AdFormat::Rewarded, AdNetworkId::First, 1, true, "rewardedAd"},
        {false, true, true, AdFormat::RewardedInterstitial, AdNetworkId::First, 1, true, "rewardedInterstitial"},
        {false, false, true, AdFormat::Rewarded, AdNetworkId::Second, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewarded) + std::to_string(c.rewardedInter) + std::to_string(c.second));
        AdSimulation::instance().resetBehaviours();
        behave(AdNetworkId::First, AdFormat::Rewarded, c.rewarded);
        behave(AdNetworkId::First, AdFormat::RewardedInterstitial, c.rewardedInter);
        behave(AdNetworkId::Second, AdFormat::Rewarded, c.second);
        App app(json::object({{"useRewardedInter", true}}));
        // Start-up does not load this format even with the switch on, so it is asked for here and
        // given a second to answer before the mark.
        app.manager->RequestAndLoadRewardedInterstitialAd();
        app.run(1.0);
        app.mark();
        app.world.prefs().erase("Coins");
        app.world.time().scale = 0.0;
        // The network's own reward (10 "coins") is only logged: the stored pair is what is granted.
        EXPECT_TRUE(app.manager->ShowRewardedAd("cash", 5));
        EXPECT_EQ(app.shows(c.shownBy, c.shownFormat), 1);
        // The request clears the second network's flag when it picks that source; a first-network
        // show leaves it set for a later request.
        EXPECT_EQ(app.manager->OndrelRewardedAdsReady, c.shownBy == AdNetworkId::First);
        EXPECT_EQ(app.manager->showingAd, c.showingAd);
        if (c.shownFormat == AdFormat::RewardedInterstitial) {  // the rewarded slot refilled at once
            EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Rewarded), 1);
        }
        app.run(3.0);
        // The amount passed was 5, but "cash" is worth 10000 whatever the amount, as the other
        // tests show by storing 0. The 5 turns up only in the logged line.
        EXPECT_EQ(Constants::Coins(), 100 + 10000);
        EXPECT_TRUE(app.log.contains("Set Reward here and uncomment this : Reward = 5"));
        EXPECT_DOUBLE_EQ(app.world.time().scale, 1.0);
        // Checked again after the ad has closed: for the rewarded interstitial the total is still
        // 1, so its close adds no second load to the one made at the show.
        EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Rewarded), c.rewardedReloads);
        EXPECT_EQ(app.eventCount("Add_Miss_Rewarded"), 0);
        EXPECT_FALSE(app.popupShown());
        EXPECT_EQ(app.paidTypes(), c.paid ? std::vector<std::string>{c.paid} : std::vector<std::string>{});
    }
}

TEST_F(AdShowsTest, AMissReloadsBothRewardedSourcesOpensTheNetworkErrorPopupAndSendsItsEventForEveryType) {
    behave(AdNetworkId::First, AdFormat::Rewarded, false);
    behave(AdNetworkId::Second, AdFormat::Rewarded, false);
    // Three types are tried because the miss must not depend on what was asked for: the same
    // reloads, event and popup follow for each.
    for (const std::string type : {"cash", "revive", "Invincible"}) {
        SCOPED_TRACE(type);
        App app;
        app.world.time().scale = 0.0;
        EXPECT_FALSE(app.manager->ShowRewardedAd(type, 0));
        // The pair is stored before any source is tried, so it is there even when the request
        // fails; a reward arriving later from another ad would carry it.
        EXPECT_EQ(AdsManager::storedReward().first, type);
        EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Rewarded), 1);
        EXPECT_EQ(app.requests(AdNetworkId::Second, AdFormat::Rewarded), 1);
        EXPECT_EQ(app.eventCount("Add_Miss_Rewarded"), 1);
        ASSERT_TRUE(app.popupShown());
        EXPECT_EQ(app.find("/Popups/Panel/Heading").get<engine::Text>()->text, "NETWORK ERROR");
        EXPECT_EQ(app.find("/Popups/Panel/Description").get<engine::Text>()->text,
                  "Rewarded ad not available check your internet.");
        EXPECT_FALSE(app.manager->showingAd);
        // The run counts real seconds and so passes even at a time scale of 0, which would give a
        // timed closing of the popup the chance to happen.
        app.run(4.0);  // the popup stays up, and the paused game stays paused
        EXPECT_TRUE(app.popupShown());
        EXPECT_DOUBLE_EQ(app.world.time().scale, 0.0);
    }
}

TEST_F(AdShowsTest, ASecondRequestBeforeTheFirstRewardArrivesReplacesThePair) {
    App app;
    // The default of 100 is the baseline: had the first ad granted its "cash", the count would be
    // 10100.
    app.world.prefs().erase("Coins");
    ASSERT_TRUE(app.manager->ShowRewardedAd("cash", 1));
    // Under the first ad the rewarded slot can no longer show: this one goes to the second network.
    ASSERT_TRUE(app.manager->ShowRewardedAd("revive", 2));
    app.run(3.0);
    // Both rewards carry the second request's pair: no coins, and no level to revive.
    EXPECT_EQ(Constants::Coins(), 100);
    // The pending work is read after both ads have finished and holds "revive" with 2. A reward
    // takes the pair as it stands when it arrives, not as it was when its ad was shown.
    EXPECT_EQ(MainThreadHandleWork::pending().rewardType, "revive");
    EXPECT_EQ(MainThreadHandleWork::pending().reward, 2);
}

TEST_F(AdShowsTest, AFailedFirstNetworkShowReloadsAndRunsTheFailureStepWithTheStoredPair) {
    // The ad loads but fails to open, which is a different road from a miss: ShowRewardedAd has
    // already answered true by the time the failure is reported.
    behave(AdNetworkId::First, AdFormat::Rewarded, true, services::ShowOutcome::Fail);
    App app;
    app.world.time().scale = 0.0;
    ASSERT_TRUE(app.manager->ShowRewardedAd("cash", 3));
    // A few steps are enough here, as the failure comes instead of the ad and there is nothing to
    // wait out.
    app.run(0.1);
    EXPECT_TRUE(app.log.contains("Rewarded ad failed to open full screen content with error : Code: 2"));
    EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Rewarded), 1);
    EXPECT_TRUE(app.popupShown());
    // Unlike a miss, which leaves a paused game paused, the failure step sets the time scale back
    // to 1 while the popup is open.
    EXPECT_DOUBLE_EQ(app.world.time().scale, 1.0);
}

TEST_F(AdShowsTest, IsRewardedAdAsksOnlyTheFirstNetwork) {
    struct Case {
        bool rewarded, rewardedInter, request;
        bool result;
        int reloads;
        bool missEvent;
    };
    // The answer is true if either first-network format is ready. The reload needs `request` and
    // an empty rewarded slot, so it also happens in the second row, where the answer is true; the
    // event needs `request` and both formats missing.
    const std::vector<Case> cases = {
        {true, false, true, true, 0, false},  {false, true, true, true, 1, false}, {false, true, false, true, 0, false},
        {false, false, true, false, 1, true}, {false, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewarded) + std::to_string(c.rewardedInter) + std::to_string(c.request));
        AdSimulation::instance().resetBehaviours();
        behave(AdNetworkId::First, AdFormat::Rewarded, c.rewarded);
        behave(AdNetworkId::First, AdFormat::RewardedInterstitial, c.rewardedInter);
        App app(json::object({{"useRewardedInter", true}}));
        app.manager->RequestAndLoadRewardedInterstitialAd();
        app.run(1.0);
        // Makes the false rows meaningful: the second network does hold a rewarded ad at that
        // moment, and the answer is still no.
        ASSERT_TRUE(app.manager->OndrelRewardedAdsReady);  // the second network is never asked
        app.mark();
        EXPECT_EQ(app.manager->IsRewardedAd(c.request), c.result);
        EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Rewarded), c.reloads);
        EXPECT_EQ(app.eventCount("Add_Miss_IsRewarded_Method"), c.missEvent ? 1 : 0);
    }
}

TEST_F(AdShowsTest, TheRewardedInterstitialsOwnShowRewardsThroughTheNetworksExecutorAndReloads) {
    App app(json::object({{"useRewardedInter", true}}));
    AdsManager& m = *app.manager;
    // Called before any load of this format, so the slot is empty: the call logs a line and
    // returns without setting the show flag.
    m.ShowRewardedInterstitialAd();
    EXPECT_TRUE(app.log.contains("pexal Rewarded ad is not ready yet."));
    EXPECT_FALSE(m.showingAd);
    m.RequestAndLoadRewardedInterstitialAd();
    EXPECT_EQ(app.requested(AdFormat::RewardedInterstitial), std::vector<std::string>{"ri-1"});
    // It carries the consent extras, unlike the other full-screen loads.
    EXPECT_EQ(AdSimulation::instance().since(app.record).back().extras.at("rdp"), "1");
    app.run(1.0);
    // With an ad already held the load returns early, which keeps repeated calls from throwing
    // away an ad that can still be shown.
    m.RequestAndLoadRewardedInterstitialAd();
    EXPECT_TRUE(app.log.contains("Already have ad returning"));
    app.mark();
    app.world.prefs().erase("Coins");
    // This show takes no type or amount, so the pair has to be stored by hand for the reward to
    // find something to grant.
    AdsManager::storeReward("cash", 0);
    m.ShowRewardedInterstitialAd();
    EXPECT_TRUE(m.showingAd);
    app.run(3.0);
    EXPECT_TRUE(app.log.contains("pexal Give reward  "));
    EXPECT_EQ(Constants::Coins(), 10100);
    // The reward's reload found the shown ad unable to show: destroyed, and a new one asked for.
    EXPECT_EQ(app.requested(AdFormat::RewardedInterstitial), std::vector<std::string>{"ri-1"});
    // There is no can-show test: an ad asked to show twice fails to open the second time, which
    // reloads the slot and answers the failure with the stored pair ("cash": the popup).
    app.run(1.0);
    // The double show needs a held ad to start from; the second of waiting above lets the reload
    // made by the first reward arrive.
    ASSERT_TRUE(m.rewardedInterstitialAd);
    app.mark();
    m.ShowRewardedInterstitialAd();
    m.ShowRewardedInterstitialAd();
    app.run(3.0);
    EXPECT_TRUE(app.log.contains("Rewarded interstitial ad failed to open full screen content with error : Code: 1"));
    EXPECT_TRUE(app.popupShown());
    // Both attempts are recorded as shows, including the one that failed to open, so this counts
    // calls to the network and not ads that were seen.
    EXPECT_EQ(app.shows(AdNetworkId::First, AdFormat::RewardedInterstitial), 2);
}

TEST_F(AdShowsTest, TheRewardedInterstitialLoadsOnlyWhenSwitchedOnWithAnId) {
    struct Case {
        bool on;
        std::string id;
        std::vector<std::string> units;
    };
    const std::string sample = services::FirstAdNetwork::sampleUnitId(AdFormat::RewardedInterstitial);
    // An id of blanks counts as no id and gives the sample unit, yet " ri-1 " is sent with its
    // spaces: the id is tested for blankness but not trimmed. With the switch off the id makes no
    // difference.
    const std::vector<Case> cases = {{false, "ri-1", {}}, {true, "  ", {sample}}, {false, "", {}}, {true, " ri-1 ", {" ri-1 "}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.id + "'");
        App app(json::object({{"useRewardedInter", c.on}, {"RewardedInterID", c.id}}));
        app.manager->RequestAndLoadRewardedInterstitialAd();
        // Start-up makes no load of this format, so the list after the mark holds just the call
        // above.
        EXPECT_EQ(app.requested(AdFormat::RewardedInterstitial), c.units);
        EXPECT_EQ(app.log.contains("Rewarded Interstitials are disabled, ask from lead if need to enable them or not"),
                  c.units.empty());
    }
}

TEST_F(AdShowsTest, TheArgumentlessRewardedShowGrantsOnlyWhatATypedRequestStored) {
    App app;
    app.world.prefs().erase("Coins");
    app.world.time().scale = 0.0;
    // Goes straight to the second network without trying the first, which is why the line logged
    // at completion is that network's.
    app.manager->ShowRewardedAd();  // before any typed request: nothing stored
    EXPECT_FALSE(app.manager->showingAd);
    EXPECT_TRUE(app.manager->OndrelRewardedAdsReady);  // not tested, not cleared
    app.run(3.0);
    EXPECT_TRUE(app.log.contains("Ondrel_ads_Complete"));
    // A completion with the empty pair grants no coins but still runs its remaining steps, so the
    // time scale returns to 1.
    EXPECT_EQ(Constants::Coins(), 100);
    EXPECT_DOUBLE_EQ(app.world.time().scale, 1.0);
    // After a typed request, its pair is granted.
    AdsManager::storeReward("cash", 0);
    app.manager->ShowRewardedAd();
    app.run(3.0);
    EXPECT_EQ(Constants::Coins(), 10100);
}

// --- native ad view and demo panel ----------------------------------------------------------------

TEST_F(AdShowsTest, TheNativeViewFillsFromTheHeldAdAndAsksAgainWhenDisabled) {
    App app;
    // Loading the scene enables the view, and enabling is what makes it look for an ad: finding
    // none, it hides the panel and sends the one request checked below.
    app.world.loadSceneNow(json::parse(kDemoScene), "Demo");  // enabled with no ad held
    engine::Object& view = app.find("/Canvas/NativeView");
    engine::Object& panel = app.find("/Canvas/NativeView/Panel");
    EXPECT_FALSE(panel.ownActive());
    EXPECT_TRUE(app.log.contains("--------------------------native ad not aviable requesting native ad again"));
    EXPECT_EQ(app.requested(AdFormat::Native), std::vector<std::string>{"native-1"});
    app.run(1.0);
    ASSERT_TRUE(app.manager->nativeAd);
    EXPECT_FALSE(panel.ownActive());  // it does not fill itself later

    // Disabled: the held ad is destroyed and one load starts; enabled before it arrives: a second.
    auto first = app.manager->nativeAd.get();
    // The view's first request is dropped from the count, so the 2 below is made up of one load
    // from the disabling and one from the enabling.
    app.mark();
    view.setOwnActive(false);
    EXPECT_TRUE(first->destroyed());
    // The slot is emptied at once, not when the new ad arrives, so a view enabled in between finds
    // nothing to show.
    EXPECT_FALSE(app.manager->nativeAd);
    view.setOwnActive(true);
    EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Native), 2);
    EXPECT_FALSE(panel.ownActive());
    app.run(1.0);

    // Enabled with an ad held: the panel is hidden first, then filled, registered and shown.
    view.setOwnActive(false);
    // Disabling has thrown away the held ad and asked for another; this second lets it arrive, so
    // that enabling finds an ad ready.
    app.run(1.0);
    auto ad = app.manager->nativeAd.get();
    ASSERT_TRUE(ad);
    view.setOwnActive(true);
    EXPECT_TRUE(panel.ownActive());
    EXPECT_TRUE(app.log.contains("--------------------------displaying native ad "));
    EXPECT_EQ(app.find("/Canvas/NativeView/Panel/Headline").get<engine::Text>()->text, ad->headline());
    EXPECT_EQ(app.find("/Canvas/NativeView/Panel/Advertiser").get<engine::Text>()->text, ad->advertiser());
    EXPECT_EQ(app.find("/Canvas/NativeView/Panel/Action").get<engine::Text>()->text, ad->callToAction());
    EXPECT_EQ(app.find("/Canvas/NativeView/Panel/Icon").get<engine::RawImage>()->texture->path, ad->iconImage());
    EXPECT_EQ(app.find("/Canvas/NativeView/Panel/Choices").get<engine::RawImage>()->texture->path, ad->adChoicesImage());
    // The path comparison alone would pass for a texture with no image behind it; a width above 0
    // shows that pixels were really loaded.
    EXPECT_GT(app.find("/Canvas/NativeView/Panel/Icon").get<engine::RawImage>()->texture->width(), 0);
    EXPECT_GT(app.find("/Canvas/NativeView/Panel/Choices").get<engine::RawImage>()->texture->width(), 0);
    // Compared by address: the object registered with the ad must be the very one in the scene,
    // not merely one of the same name.
    EXPECT_EQ(ad->registeredView("icon").get(), &app.find("/Canvas/NativeView/Panel/Icon"));
    EXPECT_EQ(ad->registeredView("callToAction").get(), &app.find("/Canvas/NativeView/Panel/Action"));
    EXPECT_EQ(ad->registeredView("advertiser").get(), &app.find("/Canvas/NativeView/Panel/Advertiser"));
    EXPECT_TRUE(app.log.contains("--------------------Native ad loaded."));
    // A native ad sends no paid event.
    EXPECT_TRUE(app.paidTypes().empty());
}

TEST_F(AdShowsTest, AFailedNativeLoadIsOneLineAndNoRetry) {
    // Set before the app, though start-up loads no native ad: the request that fails is the one
    // sent when the demo scene enables the view.
    behave(AdNetworkId::First, AdFormat::Native, false);
    App app;
    app.world.loadSceneNow(json::parse(kDemoScene), "Demo");
    app.run(2.0);
    EXPECT_TRUE(app.log.contains("----------------------Native ad failed to load: Code: 3, Message: No fill."));
    // After two seconds the count is still the view's own request, so the failure did not start
    // another.
    EXPECT_EQ(app.requests(AdNetworkId::First, AdFormat::Native), 1);
}

TEST_F(AdShowsTest, TheDemoPanelsNativeRefreshShowsTheViewFiveScaledSecondsAfterTheLastPress) {
    App app;
    app.world.loadSceneNow(json::parse(kDemoScene), "Demo");
    app.world.step(kDt);
    EXPECT_TRUE(app.log.contains("Next Scene Awake : "));
    auto& demo = *app.world.findFirst<SampleScript>();
    engine::Object& view = app.find("/Canvas/NativeView");
    demo.OnNAtivveAd(engine::Ref<engine::Object>(&view));
    // The press hides the view at once; showing it again is what waits for the five seconds.
    EXPECT_FALSE(view.ownActive());
    app.run(3.0);
    demo.OnNAtivveAd(engine::Ref<engine::Object>(&view));  // the first wait is cancelled
    // This is 7.9 seconds after the first press and 4.9 after the second. Had the first wait
    // survived, the view would have been back 5 seconds after that press.
    app.run(4.9);
    EXPECT_FALSE(view.ownActive());
    app.run(0.2);
    EXPECT_TRUE(view.ownActive());
    // While the time scale is 0 the wait stands still.
    demo.OnNAtivveAd(engine::Ref<engine::Object>(&view));
    app.world.time().scale = 0.0;
    // Six real seconds pass, more than the wait, but none of them count at scale 0; afterwards the
    // full five still have to run.
    app.run(6.0);
    EXPECT_FALSE(view.ownActive());
    app.world.time().scale = 1.0;
    app.run(5.1);
    EXPECT_TRUE(view.ownActive());
    // No object: stored empty, nothing else happens.
    demo.OnNAtivveAd(nullptr);
    // Called directly to stand for a wait that ends with no object stored: it must cope with the
    // empty reference and leave it empty.
    demo.DelayEnableNative();
    EXPECT_FALSE(demo.storedNativeAd());
}

TEST_F(AdShowsTest, TheDemoPanelsSceneSwitchShowsAnInterstitialAndChangesSceneAtOnce) {
    App app;
    app.world.loadSceneNow(json::parse(kDemoScene), "Demo");
    auto& demo = *app.world.findFirst<SampleScript>();
    demo.OnSceneSwitch("MainMenu");
    EXPECT_TRUE(app.log.contains("Time switching Scene : "));
    // Counted before any step has run, so the show was asked for inside OnSceneSwitch and not by
    // the scene that follows.
    EXPECT_EQ(app.shows(AdNetworkId::First, AdFormat::Interstitial), 1);
    app.world.step(kDt);
    // Runs past the end of the ad, so its closing and the reload it causes also happen after the
    // scene has changed, and the active scene must still be the new one.
    app.run(3.0);
    EXPECT_EQ(app.world.activeSceneName(), "MainMenu");
}

}  // namespace

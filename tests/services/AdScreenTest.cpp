// The simulated ads on the screen: banner strips at their position and size, full-screen overlays on
// top of the game's UI across scene changes, and their close button reached by pointer input while
// the app is paused: an early close grants nothing, a close after the end grants the reward.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/Text.h"
#include "services/AdScreen.h"
#include "services/AdSimulation.h"
#include "services/FirstAdNetwork.h"
#include "services/FirstNetworkAds.h"
#include "services/SecondAdNetwork.h"

using namespace services;

namespace {

constexpr double kDt = 1.0 / 60;

// A game scene whose full-screen button counts the clicks it hears, under its own event system.
const char* kGameScene = R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectArea", "size": [1280, 720]}], "children": [
        {"name": "Cover", "components": [{"type": "RectArea", "size": [1280, 720]}, {"type": "Button"}]}]}]})";

class AdScreenTest : public ::testing::Test {
protected:
    AdScreenTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        AdSimulation::instance().resetBehaviours();
        AdSimulation::instance().clearRecord();
        world.loadSceneNow(engine::json::parse(kGameScene), "Game");
        world.findFirst<engine::Button>()->onClick.addListener([this](const engine::json&) { ++gameClicks; });
    }
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    engine::Object* at(const std::string& path) const {
        const engine::Scene* top = world.findScene("Top");
        return top ? top->findPath(path) : nullptr;
    }
    // A mouse click at the middle of `target`, as the window hands it on.
    void clickAt(const engine::Object& target) {
        const glm::vec2 p = target.get<engine::RectArea>()->screenCenter();
        auto& input = world.service<engine::TouchInput>();
        input.pointerDown(engine::TouchInput::kMouse, p);
        input.pointerUp(engine::TouchInput::kMouse, p);
        world.step(kDt);
    }
    std::shared_ptr<RewardedAd> loadRewarded(std::vector<std::string>& heard) {
        std::shared_ptr<RewardedAd> ad;
        RewardedAd::load("r", {}, [&](std::shared_ptr<RewardedAd> loaded, std::optional<AdError>) {
            loaded->onClosed.add([&heard] { heard.push_back("closed"); });
            std::atomic_store(&ad, loaded);
        });
        run(0.6);
        return std::atomic_load(&ad);
    }
    engine::World world;
    int gameClicks = 0;
};

TEST_F(AdScreenTest, BannerStripsSitAtTheirPositionAndSizeWhileOnScreen) {
    struct Case {
        BannerPosition position;
        AdSize size;
        glm::vec2 centre, pixels;
    };
    const std::vector<Case> cases = {
        {BannerPosition::Bottom, AdSize::anchoredAdaptiveLandscape(AdSize::kFullWidth), {640, 45}, {1280, 90}},
        {BannerPosition::Top, AdSize{320, 50}, {640, 695}, {320, 50}},
        {BannerPosition::TopLeft, AdSize{320, 50}, {160, 695}, {320, 50}},
        {BannerPosition::BottomRight, AdSize{300, 60}, {1130, 30}, {300, 60}},
        {BannerPosition::Center, AdSize::smartBanner(), {640, 360}, {1280, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto banner = BannerView::create("b", c.size, c.position);
        banner->load({});
        world.step(kDt);
        engine::Object* banners = at("/SimulatedAds/Banners");
        engine::Object* strip = banners ? banners->children().back() : nullptr;
        ASSERT_TRUE(strip);
        EXPECT_FALSE(strip->activeInTree());  // not before the load fills
        run(0.6);
        ASSERT_TRUE(strip->activeInTree());
        const auto* rect = strip->get<engine::RectArea>();
        EXPECT_FLOAT_EQ(rect->screenCenter().x, c.centre.x);
        EXPECT_FLOAT_EQ(rect->screenCenter().y, c.centre.y);
        EXPECT_FLOAT_EQ(rect->screenSize().x, c.pixels.x);
        EXPECT_FLOAT_EQ(rect->screenSize().y, c.pixels.y);
        EXPECT_EQ(strip->children().front()->get<engine::Text>()->text, "Simulated banner - test network");
        // Drawn and hit over the game's UI.
        EXPECT_EQ(world.findFirst<engine::EventSystem>()->elementAt(c.centre), strip);
        // The strip goes with its view.
        engine::Ref<engine::Object> held(strip);
        banner->destroy();
        world.step(kDt);
        EXPECT_FALSE(held);
    }
}

TEST_F(AdScreenTest, TheOverlayStaysOnTopAcrossSceneChangesAndSaysWhatItIs) {
    AdScreen::of(world).openShow(AdNetworkId::First, AdFormat::Rewarded, 2.0, nullptr);
    // A scene loaded after the overlay was made still comes before it.
    world.loadSceneNow(engine::json::parse(kGameScene), "Game");
    ASSERT_EQ(world.scenes().back()->name(), "Top");
    world.step(kDt);
    engine::Object* full = at("/SimulatedAds/FullScreen");
    ASSERT_TRUE(full && full->activeInTree());
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Title")->get<engine::Text>()->text, "Simulated ad - test network");
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Format")->get<engine::Text>()->text, "Rewarded ad - first network");
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Countdown")->get<engine::Text>()->text, "Reward in 2 s");
    run(1.5);
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Countdown")->get<engine::Text>()->text, "Reward in 1 s");
    run(0.6);
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Countdown")->get<engine::Text>()->text, "Reward earned - close the ad");
    engine::EventSystem* events = world.findFirst<engine::EventSystem>();
    EXPECT_EQ(events->elementAt({640, 360}), full);
    EXPECT_EQ(events->elementAt(at("/SimulatedAds/FullScreen/CloseButton")->get<engine::RectArea>()->screenCenter()),
              at("/SimulatedAds/FullScreen/CloseButton"));
}

// A person closes a rewarded show with a real pointer click while the app is paused: before the
// end it ends with no reward, after it with the reward; the game's UI under it hears nothing.
TEST_F(AdScreenTest, APersonsClickOnCloseEndsTheShowWithTheRewardOnlyWhenWatched) {
    struct Case {
        double watch;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {{0.5, {"closed"}}, {2.2, {"reward", "closed"}}, {30.0, {"reward", "closed"}}};
    AdBehaviour person;
    person.personCloses = true;
    AdSimulation::instance().setBehaviour(AdNetworkId::First, AdFormat::Rewarded, person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        std::vector<std::string> heard;  // written on the worker, read after a frame's hand-shake
        auto ad = loadRewarded(heard);
        ASSERT_TRUE(ad);
        ad->show([&heard](AdReward) { heard.push_back("reward"); });
        run(c.watch);
        ASSERT_TRUE(world.paused());  // a person's show waits for the person
        EXPECT_TRUE(heard.empty());
        // A click on the overlay away from its close button closes nothing.
        clickAt(*at("/SimulatedAds/FullScreen/Title"));
        ASSERT_TRUE(world.paused());
        clickAt(*at("/SimulatedAds/FullScreen/CloseButton"));
        EXPECT_FALSE(world.paused());
        EXPECT_FALSE(at("/SimulatedAds/FullScreen")->activeInTree());
        world.step(kDt);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(gameClicks, 0);
    }
    // Once the overlay is gone, the game's UI hears the pointer again.
    clickAt(*world.findObject("Cover"));
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdScreenTest, AClickOnCloseBeforeTheViewerWouldEndsTheShowEarlyOnBothNetworks) {
    // The first network: closed without the reward, and the viewer's own end later does nothing more.
    std::vector<std::string> heard;
    auto ad = loadRewarded(heard);
    ASSERT_TRUE(ad);
    ad->show([&heard](AdReward) { heard.push_back("reward"); });
    run(0.5);
    ASSERT_TRUE(at("/SimulatedAds/FullScreen/CloseButton")->get<engine::Button>()->click());
    run(3.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(world.paused());
    // Closed before the frame that would pause the app: it is not left paused.
    heard.clear();
    ad = loadRewarded(heard);
    ASSERT_TRUE(ad);
    ad->show([&heard](AdReward) { heard.push_back("reward"); });
    ASSERT_TRUE(at("/SimulatedAds/FullScreen/CloseButton")->get<engine::Button>()->click());
    run(3.0);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));

    // The second network: skipped, whatever its table says.
    class Listener : public SecondInitListener, public SecondLoadListener, public SecondShowListener {
    public:
        std::vector<std::string> heard;
        void OnInitializationComplete() override {}
        void OnInitializationFailed(SecondInitError, std::string) override {}
        void OnOndrelAdsAdLoaded(std::string) override {}
        void OnOndrelAdsFailedToLoad(std::string, SecondLoadError, std::string) override {}
        void OnOndrelAdsShowFailure(std::string, SecondShowError, std::string) override { heard.push_back("failed"); }
        void OnOndrelAdsShowStart(std::string) override { heard.push_back("start"); }
        void OnOndrelAdsShowClick(std::string) override {}
        void OnOndrelAdsShowComplete(std::string, ShowCompletionState s) override {
            heard.push_back("complete " + std::to_string(static_cast<int>(s)));
        }
    } listener;
    SecondAdNetwork::initialize("game-1", true, &listener);
    SecondAdNetwork::load("reward-y", &listener);
    run(0.6);
    SecondAdNetwork::show("reward-y", &listener);
    run(0.5);
    ASSERT_TRUE(world.paused());
    EXPECT_EQ(at("/SimulatedAds/FullScreen/Format")->get<engine::Text>()->text, "Rewarded ad - second network");
    clickAt(*at("/SimulatedAds/FullScreen/CloseButton"));
    EXPECT_FALSE(world.paused());
    run(3.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start", "complete 0"}));
    SecondAdNetwork::load("reward-y", &listener);
    run(0.6);
    SecondAdNetwork::show("reward-y", &listener);
    ASSERT_TRUE(at("/SimulatedAds/FullScreen/CloseButton")->get<engine::Button>()->click());
    run(3.0);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start", "complete 0", "start", "complete 0"}));
}

}  // namespace

// The scene hand-off through "Loading" and the loading bar, on the game's real build list and scenes.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"
#include "game/menus/LoadScene.h"
#include "game/menus/Loading.h"

using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

class HandOffTest : public ::testing::Test {
protected:
    HandOffTest() : world(engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR}) {
        world.loadBuildList();
        world.onActiveSceneChanged([this](engine::Scene*, engine::Scene* next) { visited.push_back(next->name()); });
    }

    // Starts the game at `scene` as if the player were there.
    void startAt(const std::string& scene) {
        ASSERT_TRUE(world.loadScene(scene));
        world.step(kDt);
        ASSERT_EQ(world.activeSceneName(), scene);
        visited.clear();
    }
    // What every sender does: name the target, then load "Loading" at once.
    void send(const std::string& target) {
        world.prefs().writeString("LoadScene", target);
        ASSERT_TRUE(world.loadScene("Loading"));
    }
    // Steps until `done` holds; the number of frames it took, or -1 after `limit` frames.
    int stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frames = 1; frames <= limit; ++frames) {
            world.step(kDt);
            if (done()) return frames;
        }
        return -1;
    }
    int stepUntilLeft(const std::string& scene) {
        return stepUntil([&] { return world.activeSceneName() != scene; });
    }

    engine::LogCapture log;
    World world;
    std::vector<std::string> visited;
};

TEST_F(HandOffTest, APausedSenderReachesItsTargetThroughLoadingWithTimeRunning) {
    for (const std::string target : {"MainMenu", "Gameplay"}) {
        SCOPED_TRACE(target);
        startAt(target == "MainMenu" ? "Gameplay" : "MainMenu");
        world.time().scale = 0.0;  // a level left from its pause panel
        send(target);
        world.step(kDt);
        EXPECT_EQ(world.activeSceneName(), "Loading");
        EXPECT_EQ(world.time().scale, 1.0);
        ASSERT_GT(stepUntilLeft("Loading"), 0);
        EXPECT_EQ(visited, (std::vector<std::string>{"Loading", target}));
        EXPECT_EQ(world.time().scale, 1.0);
        EXPECT_EQ(world.findFirst<LoadScene>(), nullptr);
        // The key stays until the next sender overwrites it.
        EXPECT_EQ(world.prefs().readString("LoadScene"), target);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(HandOffTest, ActivationIsAllowedInTheFrameTheLoadReachesNinetyPercent) {
    // Frame 1 builds "Loading", frame 2 reads the key and begins the load. A scene parsed before is at
    // 0.9 at once and must replace "Loading" at the start of frame 3; a fresh parse reaches 0.9 at the
    // end of frame 2, is released in frame 3 and replaces "Loading" in frame 4.
    struct Case {
        bool parsedBefore;
        int frames;
    };
    for (Case c : {Case{true, 3}, Case{false, 4}}) {
        SCOPED_TRACE(c.parsedBefore ? "parsed before" : "fresh parse");
        World fresh(engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR});
        fresh.loadBuildList();
        fresh.loadScene(c.parsedBefore ? "MainMenu" : "Gameplay");
        fresh.step(kDt);
        fresh.prefs().writeString("LoadScene", "MainMenu");
        fresh.loadScene("Loading");
        fresh.step(kDt);
        ASSERT_EQ(fresh.activeSceneName(), "Loading");
        int frames = 1;
        while (fresh.activeSceneName() != "MainMenu" && frames < 60) {
            fresh.step(kDt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(HandOffTest, TheKeyIsReadOneFrameAfterLoadingStarts) {
    // A second write before the read decides; one after it comes too late.
    struct Case {
        int framesBeforeSecondWrite;
        std::string expected;
    };
    for (const Case& c : {Case{0, "MainMenu"}, Case{1, "MainMenu"}, Case{2, "Gameplay"}}) {
        SCOPED_TRACE(c.framesBeforeSecondWrite);
        startAt("Gameplay");
        send("Gameplay");
        for (int i = 0; i < c.framesBeforeSecondWrite; ++i) world.step(kDt);
        world.prefs().writeString("LoadScene", "MainMenu");
        ASSERT_GT(stepUntil([&] { return world.activeSceneName() != "Loading" && visited.size() >= 2; }), 0);
        EXPECT_EQ(world.activeSceneName(), c.expected);
    }
}

TEST_F(HandOffTest, WithoutAKnownTargetLoadingStaysOnScreen) {
    struct Case {
        const char* what;
        bool write;
        std::string value;
    };
    for (const Case& c : {Case{"absent", false, ""}, Case{"empty", true, ""}, Case{"unknown", true, "Level7"},
                          Case{"wrong case", true, "mainmenu"}}) {
        SCOPED_TRACE(c.what);
        engine::log::clearLines();
        startAt("Gameplay");
        world.prefs().erase("LoadScene");
        if (c.write) world.prefs().writeString("LoadScene", c.value);
        ASSERT_TRUE(world.loadScene("Loading"));
        EXPECT_EQ(stepUntilLeft("Loading"), -1);
        EXPECT_EQ(world.activeSceneName(), "Loading");
        EXPECT_NE(world.findFirst<LoadScene>(), nullptr);
        // The routine gave up once: one refusal, not one per frame, and nothing left running.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_EQ(world.routineCount(), 0u);
    }
}

TEST_F(HandOffTest, TheLoadingSceneBarDoesNotShowTheHandOffsProgress) {
    startAt("Gameplay");
    send("MainMenu");
    world.step(kDt);
    int framesInLoading = 0;
    while (world.activeSceneName() == "Loading" && framesInLoading < 60) {
        auto* bar = world.findFirst<Loading>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->loadingBar->fillAmount.value(), 0.0f);
        EXPECT_EQ(bar->LoadingCounter->text, "0 %");
        world.step(kDt);
        ++framesInLoading;
    }
    EXPECT_GT(framesInLoading, 1);
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
}

TEST(LoadingPercentText, IsThePercentageCutToFourCharacters) {
    struct Case {
        float progress;
        const char* text;
    };
    for (Case c : {Case{0.0f, "0 %"}, Case{0.5f, "50 %"}, Case{0.9f, "90 %"}, Case{1.0f, "100 %"},
                   Case{0.123456f, "12.3 %"}, Case{0.05f, "5 %"}, Case{0.999999f, "99.9 %"},
                   // Tiny progress early in a parse reads as a plain decimal, never as an exponent.
                   Case{1e-7f, "0.00 %"}}) {
        EXPECT_EQ(Loading::percentText(c.progress), c.text) << c.progress;
    }
}

// A loading bar in a scene of its own, its image and text on separate objects.
class LoadingBarTest : public HandOffTest {
protected:
    void SetUp() override {
        startAt("Gameplay");
        world.loadSceneNow(engine::json::parse(R"({"objects": [
            {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0.5}]},
            {"name": "Counter", "components": [{"type": "Text", "text": "50 %"}]},
            {"name": "Bar", "active": false, "components": [
                {"type": "Loading", "loadingBar": "/Fill", "LoadingCounter": "/Counter"}]}
        ]})"),
                           "Gameplay");
        visited.clear();
        Object* barObject = world.activeScene()->findPath("/Bar");
        bar = barObject->get<Loading>();
        fill = world.activeScene()->findPath("/Fill")->get<engine::Image>();
        counter = world.activeScene()->findPath("/Counter")->get<engine::Text>();
    }
    void keepEverything() {
        std::vector<Object*> roots = world.activeScene()->roots();
        for (Object* root : roots) world.keepAcrossScenes(root);
    }

    Loading* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* counter = nullptr;
};

TEST_F(LoadingBarTest, WithoutALoadItStaysAtZeroAndStays) {
    world.activeScene()->findPath("/Bar")->setOwnActive(true);
    EXPECT_EQ(fill->fillAmount.value(), 0.0f);
    EXPECT_EQ(counter->text, "0 %");
    engine::Ref<Object> barObject(&bar->object());
    for (int i = 0; i < 300; ++i) world.step(kDt);
    ASSERT_TRUE(barObject);
    EXPECT_EQ(fill->fillAmount.value(), 0.0f);
    EXPECT_EQ(counter->text, "0 %");
}

TEST_F(LoadingBarTest, ItsLoadWaitsForScaledTimeThenFollowsTheLoadAndRemovesItselfWhenDone) {
    // Both registered overloads: by name and by build index.
    for (const engine::json& level : {engine::json("MainMenu"), engine::json(1)}) {
        SCOPED_TRACE(level.dump());
        SetUp();
        keepEverything();
        engine::Ref<Object> barObject(&bar->object());
        world.time().scale = 0.0;
        ASSERT_TRUE(engine::callByName(*bar, "LoadLevel", {level, 2.0}));
        // Shown, and its enabling step has emptied the bar.
        EXPECT_TRUE(bar->object().activeInTree());
        EXPECT_EQ(fill->fillAmount.value(), 0.0f);
        EXPECT_EQ(counter->text, "0 %");

        for (int i = 0; i < 600; ++i) world.step(kDt);
        EXPECT_EQ(bar->a, nullptr);
        world.time().scale = 1.0;
        // 1.9 s of running time: not yet.
        for (int i = 0; i < 114; ++i) world.step(kDt);
        EXPECT_EQ(bar->a, nullptr);
        ASSERT_GT(stepUntil([&] { return bar->a != nullptr; }, 12), 0);
        EXPECT_EQ(world.activeSceneName(), "Gameplay");

        ASSERT_GT(stepUntil([&] { return world.activeSceneName() == "MainMenu"; }, 10), 0);
        // The frame the load is done shows it whole, and the bar's object is gone at its end.
        EXPECT_EQ(fill->fillAmount.value(), 1.0f);
        EXPECT_EQ(counter->text, "100 %");
        EXPECT_FALSE(barObject);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        world.destroy(&fill->object());
        world.destroy(&counter->object());
        world.step(kDt);
    }
}

TEST_F(LoadingBarTest, APartMissingDuringTheLoadIsLeftOut) {
    keepEverything();
    engine::Ref<Object> barObject(&bar->object());
    bar->LoadLevel("MainMenu", 0.0f);
    world.destroy(&counter->object());
    ASSERT_GT(stepUntil([&] { return world.activeSceneName() == "MainMenu"; }), 0);
    EXPECT_EQ(fill->fillAmount.value(), 1.0f);
    EXPECT_FALSE(barObject);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(LoadingBarTest, ShowingItWithoutItsTextIsASceneDataErrorThatEndsOnlyThatStep) {
    world.destroy(&counter->object());
    world.step(kDt);
    world.activeScene()->findPath("/Bar")->setOwnActive(true);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_EQ(fill->fillAmount.value(), 0.0f);
    // It still works as a bar: its load runs and the bar follows it.
    keepEverything();
    bar->LoadLevel("MainMenu", 0.0f);
    ASSERT_GT(stepUntil([&] { return world.activeSceneName() == "MainMenu"; }), 0);
    EXPECT_EQ(fill->fillAmount.value(), 1.0f);
}

}  // namespace

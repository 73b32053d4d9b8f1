// The win and fail roads: their timelines, rotating texts, level events, unlock rule, rate-us check, layers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/RotatingCounter.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"
#include "game/menus/RateUS_Popup.h"

using leveltest::LevelFixture;
using leveltest::SceneOptions;

namespace {

// Plays single levels through their win and fail roads on a stepped clock and checks scene
// visibility, stored prefs, events and sound history at chosen moments. Most tests start a level
// through the fixture, call the level controller directly, then run time in slices that stop just
// short of a deadline and just past it. Where a case needs prefs of its own, the test builds a
// separate world, writes the prefs before loading the scene, steps one frame, and reaches the
// level through GameManager::Instance().
class WinFailTest : public LevelFixture {
protected:
    void startLevel(int level, SceneOptions options = {}) {
        playLevel(level, options);
    }
    LevelController& current() const { return gm().currentLevelController(); }
    engine::NavAgent& agent() const { return level::componentOn<engine::NavAgent>(*gm().Enemy); }
    std::string text(const std::string& path) const { return find(path)->get<engine::Text>()->text; }
    // One-shots of `clip` on the sound manager's effects player.
    int effects(const std::string& clip) const {
        // The play history is shared by every audio source, so the count matches the object path
        // as well as the clip; each matching one-shot adds one.
        int n = 0;
        for (const auto& play : engine::AudioSource::history())
            n += play.once && play.clip == clip && play.object == "Kept:/SoundManager/Effects";
        return n;
    }
    bool musicPlaying() const { return SoundManager::Instance()->musicPlayer->playing(); }
    // Runs until the enemy has fired "idle" `times` times; false when it did not within 20 s.
    bool untilIdle(int times) {
        // The triggers are counted before each frame is stepped, so an idle that has already fired
        // returns without moving the clock. The count covers the enemy's whole history, which is
        // why a second arrival is awaited with 2, not 1.
        for (int i = 0; i < 1200; ++i) {
            int n = 0;
            for (const auto& t : level::componentOn<engine::Animator>(*gm().Enemy).firedTriggers()) n += t == "idle";
            if (n >= times) return true;
            frames(1);
        }
        return false;
    }
};

TEST_F(WinFailTest, TheFailRoadRunsItsTimelineFromTheCatch) {
    // Written before the level starts, because the choice of player decides which model the fail
    // stage shows: Player1 here, with Player0 hidden.
    world.prefs().writeInt("CurrentPlayer", 1);
    SceneOptions options;
    // Needed for the event counts below; the test without the services leaves this unset and sees
    // no level events.
    options.ads = true;
    startLevel(2, options);
    ASSERT_TRUE(musicPlaying());
    // Calling the cutscene directly skips the catch, so the fade has to be raised by hand for its
    // later hiding to mean anything.
    gm().FadePanel->setOwnActive(true);  // as the catch leaves it
    current().callFailCutscene();

    // Stops at 0.45 s, and the next slice ends at 0.55 s, so the two sets of checks bracket the
    // step due at 0.5 s. The later pairs do the same: 3.45 and 3.55 s, then 6.45 and 6.55 s.
    run(0.45);
    EXPECT_TRUE(gm().CurrentPlayer->ownActive());
    EXPECT_FALSE(shown("/FailStage"));
    run(0.1);  // 0.5 s: the cutscene replaces player and enemy
    EXPECT_FALSE(gm().CurrentPlayer->ownActive());
    EXPECT_FALSE(gm().Enemy->ownActive());
    EXPECT_TRUE(shown("/Templates/Player1/Rig"));  // the template keeps its rig
    EXPECT_TRUE(shown("/FailStage"));
    EXPECT_TRUE(shown("/FailStage/Enemy0"));
    EXPECT_FALSE(shown("/FailStage/Enemy1"));
    EXPECT_TRUE(shown("/FailStage/Player1"));
    EXPECT_FALSE(shown("/FailStage/Player0"));
    EXPECT_EQ(effects("audio/caught.wav"), 1);
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(shown("/UI/Fade"));
    // The failure is reported when the panel opens, not when the cutscene starts, and the count
    // must still be one after the retry menu appears.
    EXPECT_EQ(events("level_2_failed"), 0);

    run(2.9);
    EXPECT_FALSE(shown("/UI/FailPanel"));
    run(0.1);  // 3.5 s: the fail panel
    EXPECT_FALSE(shown("/UI/Fade"));
    EXPECT_TRUE(shown("/UI/FailPanel"));
    // An absent counter steps before it is used, so the first text shown is entry 1 and entry 0
    // comes round last.
    EXPECT_EQ(text("/UI/FailPanel/Message"), "fail 1");
    EXPECT_EQ(text("/UI/FailPanel/Tip"), "tip 1");
    EXPECT_EQ(events("level_2_failed"), 1);
    EXPECT_FALSE(shown("/UI/FailPanel/RetryMenu"));

    run(2.9);
    EXPECT_FALSE(shown("/UI/FailPanel/RetryMenu"));
    run(0.1);  // 6.5 s: retry and menu
    EXPECT_TRUE(shown("/UI/FailPanel/RetryMenu"));
    EXPECT_EQ(events("level_2_failed"), 1);
}

TEST_F(WinFailTest, TheCaughtPlayersCameraRigIsHiddenByTheFailCutscene) {
    startLevel(1);
    // The rig is looked up while the player is still active and held by reference, so the same
    // object can be checked after the cutscene has hidden the player.
    engine::Object& rig = *level::componentOn<PlayerController>(*gm().CurrentPlayer).Camera;
    ASSERT_TRUE(rig.ownActive());
    current().callFailCutscene();
    run(0.6);
    EXPECT_FALSE(rig.ownActive());
}

TEST_F(WinFailTest, TheFailCutsceneShowsTheEnemyModelOfTheLevelRange) {
    // Levels 6 and 7 sit on either side of the change of model: 6 still shows Enemy0 and 7 is the
    // first to show Enemy1.
    for (int level : {6, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("CurrentLevel", level);
        engine::Scene* scene = fresh.loadSceneNow(leveltest::gameplayScene({}), "Gameplay");
        fresh.step(leveltest::kDt);
        GameManager::Instance()->currentLevelController().callFailCutscene();
        // Forty frames at sixty a second make about 0.67 s, enough to pass the 0.5 s start of the
        // cutscene.
        for (int i = 0; i < 40; ++i) fresh.step(leveltest::kDt);
        EXPECT_EQ(scene->findPath("/FailStage/Enemy0")->ownActive(), level == 6);
        EXPECT_EQ(scene->findPath("/FailStage/Enemy1")->ownActive(), level == 7);
    }
}

TEST_F(WinFailTest, AWinRunsTheEndRunAndOpensTheWinPanelTwoSecondsAfterTheEnemyArrives) {
    // Makes level 1 the highest unlocked level, so that winning it has something to unlock and the
    // stored value ends at 2.
    world.prefs().writeInt("TotalLevel", 1);
    SceneOptions options;
    options.ads = true;
    startLevel(1, options);
    agent().speed = 40.0f;
    // The enemy reaches the end of its path before any win: it idles and asks for nothing.
    ASSERT_TRUE(untilIdle(1));
    // Longer than the two seconds between an arrival and the win panel, so a panel triggered by
    // this arrival would have shown by now.
    run(5.0);
    EXPECT_FALSE(shown("/UI/WinPanel"));

    // The flag goes up before Win() is called, since the earlier arrival without it must have
    // opened nothing.
    gm().win = true;
    current().Win();
    EXPECT_FALSE(gm().Enemy->ownActive());
    EXPECT_FALSE(shown("/UI/Controls"));
    EXPECT_TRUE(shown("/UI/Fade"));
    EXPECT_EQ(world.prefs().readInt("isTutorial"), 1);
    run(0.45);
    EXPECT_FALSE(shown("/Level1/End"));
    run(0.1);  // 0.5 s: the end cutscene and the end run from the second-to-last waypoint
    EXPECT_TRUE(shown("/Level1/End"));
    EXPECT_FALSE(gm().CurrentPlayer->ownActive());
    EXPECT_FALSE(level::componentOn<PlayerController>(*gm().CurrentPlayer).Camera->ownActive());
    EXPECT_TRUE(gm().Enemy->ownActive());

    agent().speed = 2.0f;  // 4 units to the last waypoint, arriving within its radius after 1.5 s
    // The idle from before the win is still in the trigger history, so the arrival that ends this
    // run is the second one.
    ASSERT_TRUE(untilIdle(2));
    const glm::vec3 look = find("/Level1/End/Look")->position() - gm().Enemy->position();
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
    // the enemy to be about 2.5 degrees off the marker.
    EXPECT_GT(glm::dot(gm().Enemy->forward(), glm::normalize(look)), 0.999f);
    // The wait is measured from the arrival, not from the win: 1.95 s is just short of the two
    // seconds and the next slice reaches 2.05 s.
    run(1.95);
    EXPECT_FALSE(shown("/UI/WinPanel"));
    // Unlike the fail road, which silences the music as its cutscene starts, the win road keeps it
    // until the panel opens.
    EXPECT_TRUE(musicPlaying());
    run(0.1);
    EXPECT_TRUE(shown("/UI/WinPanel"));
    EXPECT_FALSE(shown("/UI/Fade"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(text("/UI/WinPanel/Message"), "win 1");
    EXPECT_EQ(text("/UI/WinPanel/Tip"), "tip 1");
    EXPECT_EQ(events("level_1_completed"), 1);
    frames(1);  // the effect plays when its routine resumes
    EXPECT_EQ(effects("audio/win.wav"), 1);
    EXPECT_EQ(world.prefs().readInt("TotalLevel"), 2);
    run(5.0);
    EXPECT_EQ(events("level_1_completed"), 1);  // asked for once
}

TEST_F(WinFailTest, PanelsShareTheTipCounterAndEachTextListRotatesOnItsOwn) {
    startLevel(1);
    // The three panels opened in turn take tips 1, 2 and 0 from one shared counter, while the win
    // texts go 1 then 2 and the fail text starts at 1 on its own counter.
    current().WinPanel();
    EXPECT_EQ(text("/UI/WinPanel/Message"), "win 1");
    EXPECT_EQ(text("/UI/WinPanel/Tip"), "tip 1");
    current().callFailCutscene();
    run(3.6);
    EXPECT_EQ(text("/UI/FailPanel/Message"), "fail 1");
    EXPECT_EQ(text("/UI/FailPanel/Tip"), "tip 2");
    current().WinPanel();
    EXPECT_EQ(text("/UI/WinPanel/Message"), "win 2");
    EXPECT_EQ(text("/UI/WinPanel/Tip"), "tip 0");
    // A stored value past a list that got shorter starts it again.
    world.prefs().writeInt("WinCount", 7);
    current().WinPanel();
    EXPECT_EQ(text("/UI/WinPanel/Message"), "win 0");
    // The restarted index is written back, so the next win goes on from 0 and not from the stale
    // 7.
    EXPECT_EQ(world.prefs().readInt("WinCount"), 0);
}

TEST(RotatingCounterTest, StepsThroughTheListAndWrapsAtItsLength) {
    struct Case {
        const char* name;
        // Left empty, the key is not written at all. The case at 2147483647 matters because adding
        // one to it would overflow an int; the list must simply restart at 0.
        std::optional<int> stored;
        int length;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"absent key, three texts", {}, 3, {1, 2, 0, 1, 2, 0}},
        {"one text", {}, 1, {0, 0, 0}},
        {"stored past the list", 7, 3, {0, 1, 2, 0}},
        {"stored at the last entry", 2, 3, {0, 1}},
        {"stored at the largest integer", 2147483647, 3, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs prefs;
        if (c.stored) prefs.writeInt("WinCount", *c.stored);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.shown.size(); ++i) seen.push_back(RotatingCounter::advance(prefs, "WinCount", c.length));
        EXPECT_EQ(seen, c.shown);
        // What is stored is the index just shown, not the next one: after 1, 2, 0 the pref holds
        // 0.
        EXPECT_EQ(prefs.readInt("WinCount"), c.shown.back());
    }
}

TEST_F(WinFailTest, TheWinPanelUnlocksTheNextLevelAndAsksForRatingOnceForTheStoredData) {
    struct Case {
        const char* name;
        // A win raises totalLevel only when the level played is the highest unlocked and is not
        // the last: 2 of 2 gives 3, 1 of 2 stays 2, and 9 of 9 stays 9.
        int level, totalLevel;
        bool rateUs;
        int gameComplete;
        int totalAfter, gameCompleteAfter, checks;
    };
    const Case cases[] = {
        {"the highest unlocked level", 2, 2, true, 0, 3, 1, 1},
        {"a level below it", 1, 2, true, 0, 2, 1, 1},
        {"the last level", 9, 9, true, 0, 9, 0, 0},
        {"no rate-us popup", 2, 2, false, 0, 3, 0, 0},
        {"rate-us already checked", 3, 3, true, 1, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        engine::Prefs& prefs = fresh.prefs();
        prefs.writeInt("StoryCutscene", 1);
        prefs.writeInt("CurrentLevel", c.level);
        prefs.writeInt("TotalLevel", c.totalLevel);
        prefs.writeInt("GameComplete", c.gameComplete);
        SceneOptions options;
        options.rateUs = c.rateUs;
        fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
        fresh.step(leveltest::kDt);
        LevelController& level = GameManager::Instance()->currentLevelController();
        level.WinPanel();
        EXPECT_EQ(prefs.readInt("TotalLevel"), c.totalAfter);
        EXPECT_EQ(prefs.readInt("GameComplete"), c.gameCompleteAfter);
        // The popup's instance is read only in the cases whose scene was built with one.
        if (c.rateUs) {
            EXPECT_EQ(RateUS_Popup::instance->rateUScount, c.checks);
            level.WinPanel();  // a later win never asks again
            EXPECT_EQ(RateUS_Popup::instance->rateUScount, c.checks);
        }
    }
}

// The level roads put the progress they store on disk at once: a kill or a crash on the win panel,
// or before the skipped level loads, keeps it.
TEST_F(WinFailTest, TheLevelRoadsPutTheProgressTheyStoreOnDiskAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they find the
        // level through GameManager::Instance() when called, after the case's own world has
        // loaded.
        void (*road)();
        const char* key;
        int stored;
    };
    const Case cases[] = {
        {"the win", [] { GameManager::Instance()->currentLevelController().Win(); }, "isTutorial", 1},
        {"the win panel's unlock", [] { GameManager::Instance()->currentLevelController().WinPanel(); }, "TotalLevel",
         3},
        {"the win panel's rate-us check", [] { GameManager::Instance()->currentLevelController().WinPanel(); },
         "GameComplete", 1},
        {"the skip", [] { GameManager::Instance()->SkipLevel(); }, "TotalLevel", 3},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("level-roads-on-disk-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored, so that a value found on disk can only come from
        // the road being tried.
        std::filesystem::remove_all(folder);
        {
            // Declared before the world that is given its raw pointer, so it is destroyed after
            // that world.
            std::unique_ptr<engine::Prefs> store = engine::Prefs::inFolder(folder);
            engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, store.get(), true});
            fresh.loadBuildList();
            store->writeInt("StoryCutscene", 1);
            store->writeInt("CurrentLevel", 2);
            store->writeInt("TotalLevel", 2);
            SceneOptions options;
            options.rateUs = true;
            fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
            fresh.step(leveltest::kDt);
            c.road();
            EXPECT_EQ(store->readInt(c.key), c.stored);
            // What a process started now would read, while this one still runs.
            EXPECT_EQ(engine::Prefs::inFolder(folder)->readInt(c.key), c.stored);
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(WinFailTest, WithoutTheServicesBothRoadsStillReachTheirPanelsSilently) {
    SceneOptions options;
    options.sound = false;
    startLevel(4, options);
    // The history outlives a test and may already hold plays, so it is emptied before the roads
    // are run.
    engine::AudioSource::clearHistory();
    current().callFailCutscene();
    run(3.6);
    EXPECT_TRUE(shown("/UI/FailPanel"));
    current().WinPanel();
    EXPECT_TRUE(shown("/UI/WinPanel"));
    EXPECT_EQ(events("level_4_failed"), 0);
    EXPECT_EQ(events("level_4_completed"), 0);
    // Leaves time for a sound started by a resumed routine, as the win effect is, to show up in
    // the history.
    run(1.0);
    EXPECT_TRUE(engine::AudioSource::history().empty());
}

TEST_F(WinFailTest, InvincibilityMovesEveryHurdleBelowTheParentToLayerThirty) {
    startLevel(3);
    ASSERT_EQ(LevelController::instance.get(), &levelAt(3));
    LevelController::instance->MakePlayerInvincible();
    // The parent keeps its own layer; only the objects below it move, at whatever depth. The
    // same-named hurdle of another level must stay as it was.
    EXPECT_EQ(find("/Level3/Hurdles")->layer, 5);
    for (const char* path : {"/Level3/Hurdles/Saw", "/Level3/Hurdles/Saw/Blade", "/Level3/Hurdles/Saw/Blade/Tip",
                             "/Level3/Hurdles/Spikes"})
        EXPECT_EQ(find(path)->layer, 30) << path;
    EXPECT_EQ(find("/Level2/Hurdles/Saw")->layer, 2);
}

}  // namespace

// The level start and set-up: what each level builds, the story intro, quality, sliders and the offer.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/physics/Character.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Slider.h"
#include "engine/core/Json.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/SceneLookup.h"

using engine::json;
using leveltest::LevelFixture;
using leveltest::SceneOptions;

namespace {

// Loads the fixture's small scene under chosen stored keys and options, then checks what the level
// start left behind. The table-driven tests give each case a World of its own and reach its
// manager through GameManager::Instance(); the other two use the fixture's world through
// startLevel or load. Keys and options must be in place before the scene loads, because the
// creation hooks read them during the load. Checks made straight after a load therefore see the
// state before the first frame, and tests that need frames step the world themselves.
class LevelSetupTest : public LevelFixture {
protected:
    // A level started directly, the story intro already seen.
    void startLevel(int level, SceneOptions options = {}) { loadLevel(level, options); }
};

// Each row is one level with the set-up expected of it. The values come in ranges: the second
// enemy template and the doubled player speeds start at level 7, while the stage facings belong to
// single levels.
TEST_F(LevelSetupTest, EachLevelSpawnsItsEnemyAndPlacesTheFailCutsceneByItsRow) {
    struct Case {
        int level;
        int enemyTemplate;
        float speed;
        // The index counts the template's own entry too, so for levels 7 and above it is one
        // higher than the index within the level's waypoints.
        int stageAt;  // entry of the enemy's path, -1: not moved
        bool lowered;
        // Degrees about the vertical axis. An empty value means the set-up leaves the rotation it
        // started from: the stage's own, the spawn point's for the player, the first waypoint's
        // for the enemy.
        std::optional<float> stageFacing, playerFacing, enemyFacing;
        bool doubledSpeeds;
        bool nextHidden;
        // Null means that neither of the two marker lines may be logged for this level.
        const char* logLine;
    };
    // The first and last rows both leave the stage where the scene put it, yet they differ in
    // enemy template, speeds and log line, so they cover both ends of the level range.
    const Case cases[] = {
        {0, 0, 1.0f, -1, false, {}, {}, {}, false, false, "here"},
        {1, 0, 1.5f, 2, false, {}, {}, {}, false, false, nullptr},
        {2, 0, 1.5f, 3, false, {}, {}, {}, false, false, nullptr},
        {3, 0, 2.0f, 4, true, {}, -90.0f, -90.0f, false, false, nullptr},
        {4, 0, 2.0f, 5, true, 90.0f, {}, {}, false, false, nullptr},
        {5, 0, 2.0f, 9, true, 0.0f, {}, {}, false, false, nullptr},
        {6, 0, 2.0f, 5, true, -90.0f, 90.0f, {}, false, false, nullptr},
        {7, 1, 3.0f, 7, true, {}, {}, {}, true, false, nullptr},
        {8, 1, 3.0f, 16, true, {}, {}, {}, true, false, nullptr},
        {9, 1, 3.0f, 6, true, {}, {}, {}, true, true, nullptr},
        {10, 1, 2.0f, -1, false, {}, {}, {}, true, false, "here_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        // The captured lines are not tied to a World, so without this the "here" of level 0 would
        // still be found when level 1 is checked.
        engine::log::clearLines();
        // With the story unseen the load would start the intro, and CurrentPlayer and Enemy would
        // still be empty below.
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("CurrentLevel", c.level);
        // Picks the second character, so a set-up that ignored the key and took the first would
        // fail the name check.
        fresh.prefs().writeInt("CurrentPlayer", 1);
        SceneOptions options;
        // The default of 10 levels ends at index 9; the last row needs index 10.
        options.levels = 11;
        fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
        GameManager& manager = *GameManager::Instance();

        // The chosen character at the spawn point; the enemy of its level range at the first waypoint.
        engine::Object& player = *manager.CurrentPlayer;
        engine::Object& spawned = *manager.Enemy;
        EXPECT_EQ(player.name(), "Player1");
        EXPECT_EQ(spawned.name(), c.enemyTemplate == 0 ? "Enemy0" : "Enemy1");
        EXPECT_TRUE(spawned.ownActive());
        EXPECT_FALSE(player.ownActive());  // shown by the enemy's intro end
        EXPECT_NEAR(glm::distance(player.position(), leveltest::spawnPosition()), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(spawned.position(), leveltest::waypointAt(0)), 0.0f, 1e-4f);
        EXPECT_TRUE(leveltest::sameRotation(player.rotation(),
                                            c.playerFacing ? leveltest::yaw(*c.playerFacing) : leveltest::spawnRotation()));
        EXPECT_TRUE(leveltest::sameRotation(
            spawned.rotation(), c.enemyFacing ? leveltest::yaw(*c.enemyFacing) : leveltest::firstWaypointRotation()));

        // The level's waypoints follow the template's own entries.
        AI_Controller& ai = level::componentOn<AI_Controller>(spawned);
        // The enemy template for levels 7 and above brings one waypoint of its own, which shifts
        // the level's waypoints up by one: waypointAt(0) is then entry 1 of 18 instead of entry 0
        // of 17.
        const int own = c.enemyTemplate == 1 ? 1 : 0;
        ASSERT_EQ(ai.waypoints.length(), 17 + own);
        if (own) {
            EXPECT_NEAR(glm::distance(ai.waypoints[0]->position(), leveltest::extraWaypoint()), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::distance(ai.waypoints[own]->position(), leveltest::waypointAt(0)), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(level::componentOn<engine::NavAgent>(spawned).speed, c.speed);

        engine::Object& stage = *manager.FailCutscene;
        glm::vec3 expected = leveltest::stagePosition();
        if (c.stageAt >= 0) {
            // Turns the path entry back into a level waypoint. Level 7 has stageAt 7 and own 1, so
            // the stage belongs at waypointAt(6), 24 units along +x from the first, and 0.2 lower.
            // Level 3 has no own entry, so its 4 stays waypointAt(4).
            const int levelIndex = c.stageAt - own;
            expected = levelIndex < 0 ? leveltest::extraWaypoint() : leveltest::waypointAt(levelIndex);
            if (c.lowered) expected.y -= 0.2f;
        }
        EXPECT_NEAR(glm::distance(stage.position(), expected), 0.0f, 1e-4f);
        EXPECT_TRUE(leveltest::sameRotation(
            stage.rotation(), c.stageFacing ? leveltest::yaw(*c.stageFacing) : leveltest::stageRotation()));

        const auto& motor = level::componentOn<engine::Character>(player);
        // The fixture's player has speeds 2, 4 and 6; a doubled level expects 4, 8 and 12.
        const float factor = c.doubledSpeeds ? 2.0f : 1.0f;
        EXPECT_FLOAT_EQ(motor.walkSpeed, 2.0f * factor);
        EXPECT_FLOAT_EQ(motor.runSpeed, 4.0f * factor);
        EXPECT_FLOAT_EQ(motor.sprintSpeed, 6.0f * factor);
        // The template must keep its speed even on the doubled levels: the change belongs to the
        // spawned player alone.
        EXPECT_FLOAT_EQ(level::componentOn<engine::Character>(*manager.Player[1]).walkSpeed, 2.0f);

        EXPECT_EQ(manager.nextButton->ownActive(), !c.nextHidden);
        // Only the first level shows its start cutscene here; the others keep theirs as the scene has it.
        EXPECT_EQ(level::componentOn<LevelController>(*manager.Levels[0]).StartCutscene->ownActive(), c.level == 0);
        EXPECT_TRUE(manager.Levels[c.level]->ownActive());
        // Whole lines are compared, so "here_2" does not count as "here". Level 0 must give the
        // first alone, level 10 the second alone, and the others neither.
        bool here = false, here2 = false;
        for (const auto& line : engine::log::lines()) {
            here |= line.text == "here";
            here2 |= line.text == "here_2";
        }
        // The null test has to come first, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(here, c.logLine && std::string(c.logLine) == "here");
        EXPECT_EQ(here2, c.logLine && std::string(c.logLine) == "here_2");
    }
}

// Covers the keys that the start reads and those it rewrites: a Retry of 1 brings up the skip
// button, and isTutorial decides both the two action buttons and whether firstT is reset.
TEST_F(LevelSetupTest, TheLevelStartFollowsTheStoredKeys) {
    struct Case {
        const char* name;
        int retry;
        int tutorial;
        bool skipShown;
        bool tutorialButtonsShown;
        // The case stores 7 beforehand, so 0 shows that a pending tutorial reset it and 7 that a
        // finished one left it alone.
        int firstT;  // stored afterwards
    };
    const Case cases[] = {
        {"a retry, tutorial pending", 1, 0, true, false, 0},
        {"no retry, tutorial done", 0, 1, false, true, 7},
        {"another retry value leaves the button alone", 2, 1, false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        engine::Prefs& prefs = fresh.prefs();
        prefs.writeInt("StoryCutscene", 1);
        // Stored as 5 so that the 0 expected later must have been written by the start. The
        // fallback of -1 in that check also tells a stored 0 from an erased key.
        prefs.writeInt("IsFirstTime", 5);
        prefs.writeInt("Retry", c.retry);
        prefs.writeInt("isTutorial", c.tutorial);
        prefs.writeInt("firstT", 7);
        // A scale other than 1 shows that the level start itself sets time running again.
        fresh.time().scale = 0.25;
        fresh.loadSceneNow(leveltest::gameplayScene({}), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        EXPECT_EQ(prefs.readInt("IsFirstTime", -1), 0);
        EXPECT_EQ(manager.SkipLevelBtn->ownActive(), c.skipShown);
        EXPECT_EQ(manager.SprintButton->ownActive(), c.tutorialButtonsShown);
        EXPECT_EQ(manager.jumpButton->ownActive(), c.tutorialButtonsShown);
        EXPECT_EQ(prefs.readInt("firstT"), c.firstT);
        EXPECT_DOUBLE_EQ(fresh.time().scale, 1.0);
    }
}

TEST_F(LevelSetupTest, SelectedLevelKeepsTheSceneLevelOverTheStoredOne) {
    SceneOptions options;
    // The scene's own fields say level 4 while the store says 2; with selectedLevel set, the
    // scene's value must win.
    options.manager = {{"selectedLevel", true}, {"currentLevel", 4}};
    startLevel(2, options);
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_TRUE(shown("/Level4"));
    EXPECT_FALSE(shown("/Level2"));
    // Level 4 gives the enemy speed 2.0 and level 2 gives 1.5, so this proves that the enemy
    // set-up used the kept level too, not just the choice of the visible root.
    EXPECT_FLOAT_EQ(level::componentOn<engine::NavAgent>(*gm().Enemy).speed, 2.0f);
}

TEST_F(LevelSetupTest, TheInvincibilityOfferFreezesEveryLevelButTheFirstWhenTheAdsManagerExists) {
    struct Case {
        int level;
        bool ads;
        bool offer;
    };
    // The offer needs both conditions: level 0 has the ads manager but is the first level, level 5
    // is late enough but has no ads manager, and level 1 meets both.
    for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{5, false, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.ads ? " with ads" : " without ads"));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("CurrentLevel", c.level);
        SceneOptions options;
        options.ads = c.ads;
        fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
        EXPECT_EQ(GameManager::Instance()->InvinciblePanel->ownActive(), c.offer);
        // The panel and the stopped clock go together; without the offer, time must run at normal
        // speed.
        EXPECT_DOUBLE_EQ(fresh.time().scale, c.offer ? 0.0 : 1.0);
    }
}

TEST_F(LevelSetupTest, AFirstLaunchShowsTheIntroWhichStandsStillUnderTheOfferAndThenBuildsTheLevel) {
    // StoryCutscene is left unwritten here, which is what makes this a first launch.
    world.prefs().writeInt("CurrentLevel", 2);
    SceneOptions options;
    options.ads = true;
    load(options);
    EXPECT_TRUE(shown("/Story"));
    EXPECT_TRUE(shown("/Level2"));
    // The level root is already visible, but the player and enemy are not created until the intro
    // ends.
    EXPECT_FALSE(gm().CurrentPlayer);
    EXPECT_FALSE(gm().Enemy);
    ASSERT_FALSE(engine::AudioSource::history().empty());
    EXPECT_EQ(engine::AudioSource::history().back().clip, "audio/gameplay_music.wav");
    EXPECT_TRUE(shown("/UI/Offer"));
    EXPECT_DOUBLE_EQ(world.time().scale, 0.0);

    // Longer than the whole intro, yet at scale 0 nothing may advance: no trigger has fired and no
    // enemy exists, so the intro counts scaled time.
    run(5.0);
    EXPECT_TRUE(shown("/Story"));
    EXPECT_FALSE(gm().Enemy);
    EXPECT_TRUE(level::componentOn<engine::Animator>(*find("/Story/Character")).firedTriggers().empty());

    world.time().scale = 1.0;  // the offer's answer
    // Together with the next run this brackets the end of the intro: still going after 2.9 s of
    // running time, over by 3.1 s.
    run(2.9);
    EXPECT_FALSE(gm().Enemy);
    run(0.2);
    EXPECT_EQ(world.prefs().readInt("StoryCutscene"), 1);
    EXPECT_FALSE(shown("/Story"));
    // Asserted, not just expected, because the lines below dereference both.
    ASSERT_TRUE(gm().Enemy);
    ASSERT_TRUE(gm().CurrentPlayer);
    EXPECT_EQ(level::componentOn<AI_Controller>(*gm().Enemy).waypoints.length(), 17);
    // The exact list checks order and count, so a trigger fired twice or out of turn fails as
    // well.
    EXPECT_EQ(level::componentOn<engine::Animator>(*find("/Story/Character")).firedTriggers(),
              (std::vector<std::string>{"walk", "idle", "stab", "run"}));
    EXPECT_EQ(level::componentOn<engine::Animator>(*find("/Story/Enemy")).firedTriggers(),
              (std::vector<std::string>{"yelling", "run"}));
}

TEST_F(LevelSetupTest, QualityChoiceSetsTheCameraFarClipsAndTheButtonLooks) {
    struct Case {
        int index;
        float back, front;
        std::vector<bool> looks;  // Low0, Low1, Medium0, Medium1, High0, High1
    };
    // For indices 0 to 2 the chosen quality has its first look off and its second on, and the
    // other two the reverse. Index 3 matches no choice, so the looks and the far clips stay as the
    // scene has them.
    const Case cases[] = {
        {0, 10.0f, 15.0f, {false, true, true, false, true, false}},
        {1, 15.0f, 25.0f, {true, false, false, true, true, false}},
        {2, 25.0f, 35.0f, {true, false, true, false, false, true}},
        {3, 1000.0f, 1000.0f, {true, true, true, true, true, true}},  // nothing but the store and the engine
    };
    const char* looks[] = {"/UI/Low0", "/UI/Low1", "/UI/Medium0", "/UI/Medium1", "/UI/High0", "/UI/High1"};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("QualityIndex", c.index);
        engine::Scene* scene = fresh.loadSceneNow(leveltest::gameplayScene({}), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        // The level start applied the stored index, and a later choice of the same index changes nothing more.
        for (int pass = 0; pass < 2; ++pass) {
            // Fetched in each pass: the first checks what the load applied, the second what the
            // explicit QualityManager call at the end of the first pass left.
            const auto& rig = level::componentOn<PlayerController>(*manager.CurrentPlayer);
            EXPECT_FLOAT_EQ(rig.backCamera->farClip, c.back);
            EXPECT_FLOAT_EQ(rig.frontCamera->farClip, c.front);
            for (int i = 0; i < 6; ++i) EXPECT_EQ(scene->findPath(looks[i])->ownActive(), c.looks[i]) << looks[i];
            EXPECT_EQ(fresh.prefs().readInt("QualityIndex"), c.index);
            if (c.index <= 2) {
                EXPECT_EQ(fresh.service<engine::AppServices>().qualityLevel(), c.index);
            }
            manager.QualityManager(c.index);
        }
        // The template's cameras keep their own distances.
        EXPECT_FLOAT_EQ(level::componentOn<PlayerController>(*manager.Player[0]).backCamera->farClip, 1000.0f);
    }
}

TEST_F(LevelSetupTest, TheFirstFrameGivesTheSlidersTheStoredVolumesAndAbsentOnesAsZero) {
    struct Case {
        // Empty means the key is never written, which differs from a stored 0 even though the
        // slider ends at 0 either way.
        std::optional<float> music, sound;
    };
    for (const Case& c : {Case{0.25f, 0.75f}, Case{{}, 0.5f}, Case{0.5f, {}}}) {
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        if (c.music) fresh.prefs().writeFloat("music", *c.music);
        if (c.sound) fresh.prefs().writeFloat("sound", *c.sound);
        fresh.prefs().writeInt("StoryCutscene", 1);
        SceneOptions options;
        options.sound = false;  // a sound manager would store default volumes
        fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        EXPECT_FLOAT_EQ(manager.musicSlider->value, 0.5f);  // the scene's value until the first frame
        fresh.step(leveltest::kDt);
        // An absent music key must pull the slider from the scene's 0.5 down to 0, so the scene's
        // value does not serve as the default.
        EXPECT_FLOAT_EQ(manager.musicSlider->value, c.music.value_or(0.0f));
        EXPECT_FLOAT_EQ(manager.soundSlider->value, c.sound.value_or(0.0f));
    }
}

TEST_F(LevelSetupTest, WhileTheTutorialIsPendingJumpAndSprintAnswerTheirHints) {
    struct Case {
        int tutorial;
        const char* press;
        // The state after the press. The rows with isTutorial 1 show the untouched state: both
        // hints on and the move area off. While it is 0, Jump hides its own hint, and Sprint hides
        // its own and opens the move area.
        bool jumpHint, sprintHint, moveArea;
    };
    const Case cases[] = {
        {0, "Jump", false, true, false},
        {0, "Sprint", true, false, true},
        {1, "Jump", true, true, false},
        {1, "Sprint", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " with isTutorial " + std::to_string(c.tutorial));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("isTutorial", c.tutorial);
        fresh.loadSceneNow(leveltest::gameplayScene({}), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        // Turned on by hand so that Sprint has a visible hint to take away; the other three rows
        // expect it still on.
        manager.handTutorialSprint->setOwnActive(true);
        // Lets the manager have its first frame before the press, so the press is handled in an
        // ordinary later frame.
        fresh.step(leveltest::kDt);
        fresh.service<engine::TouchInput>().press(c.press);
        fresh.step(leveltest::kDt);
        EXPECT_EQ(manager.handTutorialjump->ownActive(), c.jumpHint);
        EXPECT_EQ(manager.handTutorialSprint->ownActive(), c.sprintHint);
        EXPECT_EQ(manager.moveTouchArea->ownActive(), c.moveArea);
    }
}

}  // namespace

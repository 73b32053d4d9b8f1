// The enemy on its waypoints: the arrival rule, the intro run and its end, the catch and the end run.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Character.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/SceneLookup.h"

using leveltest::LevelFixture;
using leveltest::SceneOptions;
using leveltest::waypointAt;

namespace {

// Tests start a level, let time pass, then judge the enemy by its agent's destination and the
// triggers its animator has fired. The helpers look the components up through gm() on each call;
// tests that build a world of their own fetch them from that world's manager instead.
class EnemyTest : public LevelFixture {
protected:
    // Level `level` built directly; the enemy runs its intro unless told not to.
    void startLevel(int level, bool intro, float speed = 12.0f) {
        SceneOptions options;
        options.manager = {{"playCutscene", intro}};
        loadLevel(level, options);
        // Set on the live agent once the load has created it. At the default of 12 a 4-unit step
        // between waypoints takes about a third of a second, at 4 about a full second.
        agent().speed = speed;
    }
    engine::NavAgent& agent() const { return level::componentOn<engine::NavAgent>(*gm().Enemy); }
    engine::Animator& animator() const { return level::componentOn<engine::Animator>(*gm().Enemy); }
    // The waypoint index the agent heads for (the level's own path of 4-unit steps), or -1.
    int heading() const {
        const engine::NavAgent& a = agent();
        if (!a.hasDestination) return -1;
        for (int i = 0; i < 17; ++i)
            if (glm::distance(a.destination, waypointAt(i)) < 1e-4f) return i;
        // A destination on none of the 17 waypoints, kept apart from -1, which means no
        // destination at all. headings() drops both.
        return -2;
    }
    // Every distinct destination in order while `seconds` pass.
    std::vector<int> headings(double seconds) {
        std::vector<int> seen;
        for (int i = 0; i < static_cast<int>(seconds / leveltest::kDt); ++i) {
            world.step(leveltest::kDt);
            const int h = heading();
            // Compared with the last entry only, so a waypoint headed for again later is listed
            // again: 1, 1, 2, 1 gives {1, 2, 1}. Sampling comes after each step, so a destination
            // replaced within one step does not appear.
            if (h >= 0 && (seen.empty() || seen.back() != h)) seen.push_back(h);
        }
        return seen;
    }
    int count(const std::string& trigger) const {
        int n = 0;
        for (const auto& t : animator().firedTriggers()) n += t == trigger;
        return n;
    }
};

TEST_F(EnemyTest, ArrivalNeedsADistanceStrictlyBelowTheRadiusInThreeDimensions) {
    startLevel(1, false);
    frames(2);  // placed at waypoint 0, then on to waypoint 1
    ASSERT_EQ(heading(), 1);
    // Stopped, the agent does not walk away from the places it is put at, so each offset is the
    // distance the rule sees.
    agent().stopped = true;
    struct Case {
        glm::vec3 offset;
        int heading;  // afterwards
    };
    // The order matters: the first three rows rely on the heading still being 1, and the last one
    // moves it on to 2.
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 1},    // exactly the radius: no arrival
        {{0.0f, 1.0f, 0.0f}, 1},    // the same straight above
        {{0.0f, 1.5f, 0.0f}, 1},    // above, outside the radius though on the spot across the ground
        {{0.0f, 0.999f, 0.0f}, 2},  // just inside
    };
    for (const Case& c : cases) {
        gm().Enemy->setPosition(waypointAt(1) + c.offset);
        frames(1);
        EXPECT_EQ(heading(), c.heading) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST_F(EnemyTest, TheIntroRunEndsOnTheArrivalAtWaypointTwoAndTheWalkResumesFromWaypointOne) {
    world.prefs().writeInt("isTutorial", 0);
    startLevel(2, true, 4.0f);
    EXPECT_FALSE(gm().startCutscene);
    // Intro: waypoint 0 (where it stands, so at once 1), then 2; its arrival there ends the intro.
    std::vector<int> intro;
    // Unlike headings(), this keeps negative results too, so the exact match with {1, 2} also
    // shows that the agent had a waypoint as its destination after every frame. The limit of 300
    // turns an intro that never ends into a failed assertion rather than an endless loop.
    for (int i = 0; i < 300 && !gm().startCutscene; ++i) {
        frames(1);
        if (intro.empty() || intro.back() != heading()) intro.push_back(heading());
    }
    ASSERT_TRUE(gm().startCutscene);
    EXPECT_EQ(intro, (std::vector<int>{1, 2}));
    EXPECT_EQ(animator().firedTriggers(), (std::vector<std::string>{"run", "run", "run", "idle"}));
    EXPECT_TRUE(shown("/UI/Fade"));
    EXPECT_FALSE(gm().CurrentPlayer->ownActive());

    // The waits bracket each delay, counted from the fade: 0.45 and 0.55 s lie around the player's
    // entry at 0.5 s, the controls are in by 1.05 s, and 1.95 and 2.15 s lie around the sprint
    // hint, due about 1 s after the controls.
    run(0.45);
    EXPECT_EQ(heading(), 2);  // never sent towards waypoint 3 during the intro
    EXPECT_FALSE(gm().CurrentPlayer->ownActive());
    run(0.1);  // 0.5 s after the fade: back at waypoint 0, the player is in
    EXPECT_TRUE(gm().CurrentPlayer->ownActive());
    EXPECT_FALSE(shown("/Level2/Start"));
    EXPECT_TRUE(shown("/UI/Fade"));
    EXPECT_FALSE(shown("/UI/Controls"));
    EXPECT_EQ(heading(), 1);  // the arrival rule of the next frame moved it on from waypoint 0
    run(0.5);
    EXPECT_FALSE(shown("/UI/Fade"));
    EXPECT_TRUE(shown("/UI/Controls"));
    EXPECT_FALSE(shown("/UI/Sprint"));  // the tutorial's sprint hint comes 1 s later
    run(0.9);
    EXPECT_FALSE(shown("/UI/Sprint"));
    run(0.2);
    EXPECT_TRUE(shown("/UI/Sprint"));
    EXPECT_TRUE(shown("/UI/SprintHint"));
    // After the intro the advance to index 3 is an ordinary one.
    std::vector<int> walk = headings(1.5);
    // Guards the slice below, which would run past the end of a shorter list. The walk begins with
    // 2 because about 1.65 s have passed since the return to waypoint 0: at speed 4 that is some
    // 6.6 units, short of the 7 that bring the enemy within 1 unit of waypoint 2.
    ASSERT_GE(walk.size(), 2u);
    EXPECT_EQ(std::vector<int>(walk.begin(), walk.begin() + 2), (std::vector<int>{2, 3}));
    // Still the one from the intro: passing waypoint 2 a second time does not end it again.
    EXPECT_EQ(count("idle"), 1);
}

TEST_F(EnemyTest, TheIntroEndStartsNoTutorialOnceItIsDone) {
    world.prefs().writeInt("isTutorial", 1);
    startLevel(2, true);
    // Switched off by hand, so that finding it shown later could only mean the tutorial had run.
    find("/UI/Sprint")->setOwnActive(false);
    run(4.0);
    EXPECT_TRUE(shown("/UI/Controls"));
    EXPECT_FALSE(shown("/UI/Sprint"));
    EXPECT_FALSE(shown("/UI/SprintHint"));
}

TEST_F(EnemyTest, WithoutTheIntroThePlayerComesInAtOnceAndTheEnemyWalksFromWaypointOne) {
    startLevel(1, false);
    // Switched on by hand, so that finding it hidden after the frame proves the start without the
    // intro hides it.
    find("/Level1/Start")->setOwnActive(true);
    frames(1);
    EXPECT_TRUE(gm().startCutscene);
    EXPECT_TRUE(gm().CurrentPlayer->ownActive());
    EXPECT_TRUE(shown("/UI/Controls"));
    EXPECT_FALSE(shown("/Level1/Start"));
    EXPECT_FALSE(shown("/UI/Fade"));
    EXPECT_EQ(headings(1.0).front(), 1);
    run(3.0);
    EXPECT_FALSE(shown("/UI/SprintHint"));  // no tutorial on this road
}

TEST_F(EnemyTest, APlayerTaggedObjectIsCaughtOnEveryEntryEvenWhenInvincibleAndNothingElseIs) {
    struct Case {
        const char* name;
        bool player;
        bool invincible;
        bool caught;
    };
    const Case cases[] = {
        {"the player", true, false, true},
        {"an invincible player", true, true, true},
        {"another moving body", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case, since a catch leaves gameFail, the stopped agent and the fired
        // triggers behind.
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("CurrentLevel", 1);
        SceneOptions options;
        options.manager = {{"playCutscene", false}};
        fresh.loadSceneNow(leveltest::gameplayScene(options), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        manager.Invincible = c.invincible;
        manager.takeDamage = !c.invincible;
        // This step brings the player in, as there is no intro; only afterwards is it moved into
        // the enemy's path.
        fresh.step(leveltest::kDt);
        engine::Object* body = manager.CurrentPlayer.get();
        if (c.player) {
            level::componentOn<engine::Character>(*body).warp(waypointAt(3));
        } else {
            // It moves and collides as a body on the path would, but is not tagged as the player.
            // The real player stays where the level put it, away from waypoint 3.
            body = fresh.create("Crate");
            body->add<engine::NavAgent>();
            body->add<engine::SphereCollider>()->radius = 0.5f;
            body->setPosition(waypointAt(3));
        }
        auto& ai = level::componentOn<AI_Controller>(*manager.Enemy);
        auto& agent = level::componentOn<engine::NavAgent>(*manager.Enemy);
        agent.speed = 12.0f;
        // Waypoint 3 is 12 units along the path, about one second at speed 12. These steps have to
        // cover that and still end before the fail panel opens; the 240 further down carry the
        // case past it.
        for (int i = 0; i < 120; ++i) fresh.step(leveltest::kDt);
        const auto& fired = level::componentOn<engine::Animator>(*manager.Enemy).firedTriggers();
        const bool attacked = std::find(fired.begin(), fired.end(), "attack") != fired.end();
        EXPECT_EQ(ai.gameFail, c.caught);
        EXPECT_EQ(agent.stopped, c.caught);
        EXPECT_EQ(attacked, c.caught);
        EXPECT_EQ(manager.PlayerControls->ownActive(), !c.caught);
        EXPECT_EQ(manager.FadePanel->ownActive(), c.caught);  // until the fail panel opens at 3.5 s
        if (!c.caught) {
            EXPECT_GT(glm::distance(manager.Enemy->position(), waypointAt(3)), 1.0f);  // it went by
        }
        for (int i = 0; i < 240; ++i) fresh.step(leveltest::kDt);
        EXPECT_EQ(manager.Fail_Panel->ownActive(), c.caught);  // the catch handed over to the fail road
    }
}

TEST_F(EnemyTest, WhileTheGameIsFailedTheEnemyDoesNotAdvanceButStillFacesTheEndOnceWon) {
    startLevel(1, false);
    frames(2);
    enemy().gameFail = true;
    agent().stopped = true;
    gm().Enemy->setPosition(waypointAt(1));  // inside the radius
    // One frame inside the radius is enough for an advance in normal play, so five without one
    // show that gameFail holds it back.
    frames(5);
    EXPECT_EQ(heading(), 1);
    gm().win = true;
    frames(1);
    const glm::vec3 look = find("/Level1/End/Look")->position() - gm().Enemy->position();
    // Above 0.999 means within about 2.6 degrees. The height difference counts as well, since
    // `look` is not flattened.
    EXPECT_GT(glm::dot(gm().Enemy->forward(), glm::normalize(look)), 0.999f);
    EXPECT_EQ(heading(), 1);
}

TEST_F(EnemyTest, TheEndRunStartsAtTheSecondToLastWaypointTurnedStraightOnlyInLevelThree) {
    for (int level : {3, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::World fresh(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        fresh.prefs().writeInt("StoryCutscene", 1);
        fresh.prefs().writeInt("CurrentLevel", level);
        fresh.loadSceneNow(leveltest::gameplayScene({}), "Gameplay");
        GameManager& manager = *GameManager::Instance();
        fresh.step(leveltest::kDt);
        // Inactive and turned by 70 degrees beforehand, so that both the activation and the reset
        // of the rotation are visible as the work of WinIndex(). Level 3 ends at the identity
        // rotation, level 4 keeps the 70 degrees.
        manager.Enemy->setOwnActive(false);
        manager.Enemy->setRotation(leveltest::yaw(70.0f));
        level::componentOn<AI_Controller>(*manager.Enemy).WinIndex();
        EXPECT_TRUE(manager.Enemy->ownActive());
        EXPECT_NEAR(glm::distance(manager.Enemy->position(), waypointAt(15)), 0.0f, 1e-4f);
        EXPECT_TRUE(leveltest::sameRotation(manager.Enemy->rotation(),
                                            level == 3 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : leveltest::yaw(70.0f)));
        const auto& agent = level::componentOn<engine::NavAgent>(*manager.Enemy);
        EXPECT_NEAR(glm::distance(agent.destination, waypointAt(15)), 0.0f, 1e-4f);
        EXPECT_EQ(level::componentOn<engine::Animator>(*manager.Enemy).firedTriggers().back(), "run");
        // The enemy stands on its own destination, waypoint 15, so the arrival rule sends it on to
        // 16, the last one, in the very next step.
        fresh.step(leveltest::kDt);
        EXPECT_NEAR(glm::distance(agent.destination, waypointAt(16)), 0.0f, 1e-4f);
    }
}

}  // namespace

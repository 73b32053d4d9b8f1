// The revive and the invincibility offer on the real "Gameplay" data: the revive after a trap death
// and after a catch, the 5-s grace before the enemy comes back, and the invincibility reward on a
// level reached with the ads manager, the first network's worker really running.

#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Character.h"
#include "engine/physics/NavAgent.h"
#include "engine/ui/Button.h"
#include "engine/core/Json.h"
#include "game/ads/AdsManager.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/level/SceneLookup.h"
#include "game/level/SpwanEffect.h"
#include "game/progress/Constants.h"
#include "services/AdSimulation.h"
#include "services/Analytics.h"

using engine::json;

namespace {

// Steps the Gameplay scene in frames of a sixtieth of a second through failing, reviving and the
// invincibility offer. The play helper writes the keys of a level, loads the scene and returns
// once the player has the controls, or with the offer up when the services came first. The tests
// then put the character on traps or waypoints, wait with run or runUntil, and call the game
// manager directly. A revive opens a grace of 5 seconds in which takeDamage is off, so checks on
// harm depend on when they run.
constexpr double kDt = 1.0 / 60;

// The start-up's services in a few objects: the ads manager, the dispatcher and the hand-off.
const char* kServices = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "AdsManager", "showLogs": true, "_OndrelId": "game-7",
    "_OndrelInterstitialId": "inter-7", "_OndrelRewardedId": "reward-7"}]},
  {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
  {"name": "HandleWork", "components": [{"type": "MainThreadHandleWork"}]}
]})";

class ReviveTest : public ::testing::Test {
protected:
    ReviveTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        world.loadBuildList();
        services::AdSimulation::instance().resetBehaviours();
        // The analytics log outlives a test, so events are counted from its size at this point.
        events = services::Analytics::instance().size();
    }
    ~ReviveTest() override { engine::log::setEnabled(true); }

    // Level `level` with the intro seen and the tutorial done, played from the moment the player
    // has the controls; with `ads`, reached from the services, which have loaded their ads by then.
    void play(int level, bool ads) {
        // The keys go in before the scene is loaded, because the level takes its number and its
        // skipped introductions from them.
        engine::Prefs& prefs = world.prefs();
        prefs.writeInt("CurrentLevel", level);
        prefs.writeInt("StoryCutscene", 1);
        prefs.writeInt("isTutorial", 1);
        if (ads) {
            prefs.writeInt("isConsentYes", 1);
            world.loadSceneNow(json::parse(kServices), "Startup");
            run(1.5);
        }
        world.loadScene("Gameplay");
        world.step(kDt);
        // The offer opens with the level and stops the scaled time, so the wait for the controls
        // below would never be met. Level 0 and play without ads go on to that wait.
        if (ads && level != 0) {
            ASSERT_TRUE(gm().InvinciblePanel->ownActive());
            return;
        }
        // At most 900 frames, 15 simulated seconds, before the assertion reports that the controls
        // never came.
        for (int i = 0; i < 900 && !gm().PlayerControls->activeInTree(); ++i) world.step(kDt);
        ASSERT_TRUE(gm().PlayerControls->activeInTree());
    }
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    // Asks the condition before each step, so one that already holds costs no frame. When the time
    // runs out the result is its last answer, which the callers assert.
    template <class P>
    bool runUntil(P done, double seconds) {
        const double target = world.time().realSinceStart + seconds;
        while (!done() && world.time().realSinceStart < target) world.step(kDt);
        return done();
    }
    GameManager& gm() const { return *engine::Ref<GameManager>(GameManager::Instance()); }
    // Searches all loaded scenes and throws when the path is in none, so a wrong path is reported
    // by name instead of ending in a null reference.
    engine::Object& find(const std::string& path) const {
        for (const auto& scene : world.scenes())
            if (engine::Object* o = scene->findPath(path)) return *o;
        throw std::runtime_error("no object " + path);
    }
    engine::Character& character() const { return level::componentOn<engine::Character>(*gm().CurrentPlayer); }
    AI_Controller& enemy() const { return level::componentOn<AI_Controller>(*gm().Enemy); }
    // The frame after the move lets the world react to the new place: a trap under the character
    // has already killed it when this returns.
    void place(const glm::vec3& at) {
        character().warp(at);
        world.step(kDt);
    }
    int eventCount(const std::string& name) const { return services::Analytics::instance().countSince(events, name); }

    engine::LogCapture log;
    engine::World world;
    std::size_t events = 0;
};

TEST_F(ReviveTest, ARevivedPlayerComesBackWhereItDiedAndTheEnemyFiveSecondsLater) {
    enum class Death { Trap, Catch };
    for (Death how : {Death::Trap, Death::Catch}) {
        SCOPED_TRACE(how == Death::Trap ? "trap" : "catch");
        // The first pass leaves a failure counted in the store, which would make the second start
        // from a different state.
        engine::World::current().prefs().erase("FailedCount");
        play(2, false);
        if (how == Death::Trap)
            place(find("/Level2/Hurdles/Trap2").position());
        else
            place(enemy().waypoints[2]->position());
        ASSERT_TRUE(runUntil([&] { return gm().Fail_Panel->ownActive(); }, 10));
        // Taken after the failure and before the revive, as the marks for where both must be found
        // again.
        const glm::vec3 diedAt = gm().CurrentPlayer->position();
        const glm::vec3 enemyAt = gm().Enemy->position();
        if (how == Death::Catch) {
            // After a catch a cutscene plays with its own enemy, and the real one is hidden; after
            // a trap the real one stays in view.
            EXPECT_TRUE(gm().FailCutscene->ownActive());
            EXPECT_TRUE(level::componentOn<SpwanEffect>(*gm().FailEnemy[0]).Death);
            EXPECT_FALSE(gm().Enemy->ownActive());
        } else {
            EXPECT_TRUE(gm().Enemy->ownActive());  // it stood still in view
        }

        // Hands over the reward directly, without an ad, so the revive can be tested with no ads
        // manager in the scene.
        Constants::RewardedAd("revive", 0);
        EXPECT_FALSE(gm().FailCutscene->ownActive());
        EXPECT_FALSE(gm().Fail_Panel->ownActive());
        EXPECT_TRUE(gm().PlayerControls->ownActive());
        EXPECT_TRUE(gm().CurrentPlayer->ownActive());
        EXPECT_FALSE(character().dead);
        EXPECT_TRUE(level::componentOn<PlayerController>(*gm().CurrentPlayer).Camera->ownActive());
        EXPECT_FALSE(level::componentOn<SpwanEffect>(*gm().FailEnemy[0]).Death);
        EXPECT_FALSE(enemy().gameFail);
        EXPECT_FALSE(gm().takeDamage);
        EXPECT_EQ(gm().CurrentPlayer->position(), diedAt);

        // The character can move at once (out of the enemy's reach, or it is caught again when the
        // enemy reappears); the enemy stays where it stood for 5 s.
        place(enemy().waypoints[4]->position());
        // With the frame spent on the move this is just under 5 seconds after the revive, and the
        // 0.2 seconds further down go just past it, so the two groups of checks enclose the end of
        // the grace.
        run(4.9);
        // After a trap the enemy stays visible through the grace, while after a catch it stays
        // hidden until the end.
        EXPECT_EQ(gm().Enemy->ownActive(), how == Death::Trap);
        EXPECT_EQ(gm().Enemy->position(), enemyAt);
        EXPECT_FALSE(gm().takeDamage);
        run(0.2);
        EXPECT_TRUE(gm().Enemy->ownActive());
        EXPECT_TRUE(gm().takeDamage);
        auto& agent = level::componentOn<engine::NavAgent>(*gm().Enemy);
        EXPECT_FALSE(agent.stopped);
        EXPECT_EQ(enemy().animator->firedTriggers().back(), "run");
        run(0.5);
        EXPECT_NE(gm().Enemy->position(), enemyAt);  // heading for its waypoint again
    }
}

TEST_F(ReviveTest, ATrapDuringTheGraceDoesNotKillAndOneAfterItDoes) {
    play(2, false);
    const glm::vec3 trap = find("/Level2/Hurdles/Trap2").position();
    const glm::vec3 aside = enemy().waypoints[4]->position();
    place(trap);
    ASSERT_TRUE(character().dead);
    ASSERT_TRUE(runUntil([&] { return gm().Fail_Panel->ownActive(); }, 4));
    gm().RevivePlayer();
    // The player is revived on top of the trap, so it is moved off and on again to make a new
    // contact during the grace.
    place(aside);
    place(trap);
    run(0.5);
    EXPECT_FALSE(character().dead);
    EXPECT_FALSE(gm().Fail_Panel->ownActive());
    // Off the trap again before the grace runs out, so that the death below comes from a new
    // contact and not from still standing there.
    place(aside);
    run(5.0);
    ASSERT_TRUE(gm().takeDamage);
    place(trap);
    EXPECT_TRUE(character().dead);
}

TEST_F(ReviveTest, TheInvincibilityOfferOnLevelFourSendsItsEventAndItsRewardMakesTheHurdlesHarmless) {
    play(4, true);
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_DOUBLE_EQ(world.time().scale, 0.0);
    gm().OnClickInvincible();
    EXPECT_EQ(eventCount("invincible_4"), 1);
    EXPECT_TRUE(ads.showingAd);  // the first network's rewarded ad shows
    // The reward is remembered while the ad is up, since it can be given only when the ad is
    // through.
    EXPECT_EQ(AdsManager::storedReward(), (std::pair<std::string, int>{"Invincible", 0}));
    // Under the ad the offer stays up and the level paused; the reward closes it.
    EXPECT_TRUE(gm().InvinciblePanel->ownActive());
    // The time limit counts real time, because the scaled time stands still under the offer.
    ASSERT_TRUE(runUntil([&] { return gm().Invincible; }, 3));
    EXPECT_FALSE(gm().InvinciblePanel->ownActive());
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);

    engine::Object& hurdles = find("/Level4/Hurdles");
    // Only the objects below the container change layer, two levels deep; the container keeps its
    // own.
    EXPECT_NE(hurdles.layer, 30);
    // An empty container would let the loop pass without checking anything.
    ASSERT_FALSE(hurdles.children().empty());
    for (engine::Object* child : hurdles.children()) {
        EXPECT_EQ(child->layer, 30) << child->path();
        for (engine::Object* grandchild : child->children()) EXPECT_EQ(grandchild->layer, 30) << grandchild->path();
    }
    const auto& looks = level::componentOn<PlayerController>(*gm().CurrentPlayer);
    EXPECT_FALSE(looks.SimpleMesh->ownActive());
    EXPECT_TRUE(looks.InvincibleMesh->ownActive());
    EXPECT_TRUE(looks.InvincibleObj->ownActive());
}

TEST_F(ReviveTest, TheOffersButtons) {
    play(3, true);
    // The method only resumes; the no-thanks button's binding hides the offer.
    gm().OnNoThanks();
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);
    EXPECT_TRUE(gm().InvinciblePanel->ownActive());
    // Stops the time again, because the call above had already set it going and the button has to
    // be seen doing that itself.
    world.time().scale = 0.0;
    find("/UI/InvinciblePanel/NoThanksButton").get<engine::Button>()->click();
    EXPECT_FALSE(gm().InvinciblePanel->ownActive());
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);
    EXPECT_FALSE(gm().Invincible);
    EXPECT_EQ(eventCount("invincible_3"), 0);
}

TEST_F(ReviveTest, WithoutTheAdsManagerTheOffersAskForNothing) {
    play(2, false);
    // The ad log may hold entries from earlier tests, so its size is compared before and after
    // instead of being expected to be zero.
    const std::size_t requests = services::AdSimulation::instance().size();
    gm().OnClickInvincible();
    gm().OnClickRevive();
    EXPECT_EQ(eventCount("invincible_2"), 0);
    EXPECT_EQ(services::AdSimulation::instance().size(), requests);
    EXPECT_FALSE(log.contains("error"));
}

}  // namespace

// The scare mover, the fail cutscene's hit effect, the fire, the smoke and the path overlay's points.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Log.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/fx/VisualEffect.h"
#include "engine/core/World.h"
#include "engine/core/Json.h"
#include "game/level/FlameControl.h"
#include "game/level/JumpScareRunController.h"
#include "game/level/SceneLookup.h"
#include "game/level/SmokeControl.h"
#include "game/level/SpwanEffect.h"
#include "game/level/WaypointPathGizmo.h"

using engine::json;

namespace {

// Tests run in a scene called "Gameplay" that load replaces, so objects must be looked up again
// after each load.
class HazardTest : public ::testing::Test {
protected:
    HazardTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {}
    // Makes a quiet log part of every test here: one captured line of level Error fails the test
    // even if its own checks pass.
    void TearDown() override {
        for (const engine::LogLine& line : log.lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error line: " << line.text;
    }
    void load(const json& objects) { world.loadSceneNow(json{{"objects", objects}}, "Gameplay"); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::Object* find(const std::string& path) const { return world.findScene("Gameplay")->findPath(path); }
    // Looks at roots only, so the "Hit" template, a child of "Templates", is not counted and the
    // number is that of the spawned copies.
    int rootsNamed(const std::string& name) const {
        int n = 0;
        for (engine::Object* o : world.findScene("Gameplay")->roots()) n += o->name() == name;
        return n;
    }
    // The list keeps repeated triggers, so the result is a running total since the scene was
    // loaded and the checks compare growing numbers.
    static int count(const engine::Animator& a, const std::string& trigger) {
        int n = 0;
        for (const auto& t : a.firedTriggers()) n += t == trigger;
        return n;
    }

    engine::LogCapture log;
    engine::World world;
};

// The mover has no position and so starts at the origin, with the target on the x axis at the
// given distance. By default Parent is the mover itself, so arriving destroys it; "/Holder" gives
// it something else to destroy.
json mover(float distance, float speed, float reach, const std::string& parent = "/Mover") {
    return json::array({
        {{"name", "Mover"},
         {"components", json::array({{{"type", "JumpScareRunController"},
                                      {"Parent", parent},
                                      {"target", "/Target"},
                                      {"speed", speed},
                                      {"reach", reach}}})}},
        {{"name", "Target"}, {"position", {distance, 0.0, 0.0}}},
        {{"name", "Holder"}},
    });
}

TEST_F(HazardTest, TheMoverRunsStraightAtItsTargetAndGoesWithinReach) {
    struct Case {
        const char* name;
        float distance, speed, reach;
        double dt;
        int frames;
        float x;          // where the mover stands after them
        bool destroyed;   // Parent gone after them
    };
    // A frame moves the mover by speed times dt, 5 * 0.02 = 0.1, and the reach is tested before
    // the move. At distance 2 with reach 2 it is destroyed without a step. At distance 0.05 the
    // step is cut to 0.05, and the arrival is noticed one frame later, which is why the same setup
    // appears with one frame and with two.
    const Case cases[] = {
        {"exactly within reach", 2.0f, 5.0f, 2.0f, 0.02, 1, 0.0f, true},
        {"0.1 per frame", 2.5f, 5.0f, 2.0f, 0.02, 1, 0.1f, false},
        {"0.1 per frame, three frames", 2.5f, 5.0f, 2.0f, 0.02, 3, 0.3f, false},
        {"the last step ends on the target", 0.05f, 5.0f, 0.0f, 0.02, 1, 0.05f, false},
        {"and then it arrives", 0.05f, 5.0f, 0.0f, 0.02, 2, 0.05f, true},
        {"time stands still", 2.5f, 5.0f, 2.0f, 0.0, 10, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(mover(c.distance, c.speed, c.reach));
        frames(c.frames, c.dt);
        engine::Object* m = find("/Mover");
        EXPECT_EQ(m == nullptr, c.destroyed);
        // A destroyed mover has no position to read, so x in those rows is not compared.
        if (m && !c.destroyed) {
            EXPECT_NEAR(m->position().x, c.x, 1e-5f);
            EXPECT_EQ(m->position().y, 0.0f);
            EXPECT_EQ(m->position().z, 0.0f);
        }
    }
    // Exactly on the target, not past it.
    load(mover(0.05f, 5.0f, 0.0f));
    frames(1, 0.02);
    // Exact equality on purpose: a step cut short must land on the target's own position, with no
    // rounding left over.
    EXPECT_EQ(find("/Mover")->position(), find("/Target")->position());
}

// Distance 1 lies within reach 2, so the first frame already destroys Parent. As that is
// "/Holder", the mover survives and must not try again in later frames; an error line logged by
// such a try would fail in TearDown.
TEST_F(HazardTest, AMoverThatDestroysAnotherParentEndsItsRun) {
    load(mover(1.0f, 5.0f, 2.0f, "/Holder"));
    frames(1, 0.02);
    EXPECT_EQ(find("/Holder"), nullptr);
    ASSERT_NE(find("/Mover"), nullptr);
    frames(10, 0.02);  // no further step asks for the gone Parent
    EXPECT_EQ(find("/Mover")->position(), glm::vec3(0.0f));
}

// The enemy stands at the origin, so the hand's local position is also its world position. The
// effect template sits under an inactive parent, out of sight until it is copied. Two players
// exist so that a test can tell the chosen one from the other.
json hitScene() {
    json animator = json::array({{{"type", "Animator"}}});
    return json::array({
        {{"name", "FailEnemy"},
         {"components", json::array({{{"type", "Animator"}},
                                     {{"type", "SpwanEffect"},
                                      {"spwanPoint", "/FailEnemy/Hand"},
                                      {"Effect", "/Templates/Hit"},
                                      {"playerAnimator", {"/Player0", "/Player1"}}}})},
         {"children", json::array({{{"name", "Hand"}, {"position", {1.0, 2.0, 3.0}}}})}},
        {{"name", "Player0"}, {"components", animator}},
        {{"name", "Player1"}, {"components", animator}},
        {{"name", "Templates"}, {"active", false}, {"children", json::array({{{"name", "Hit"}}})}},
    });
}

// While Death is false, a strike fires "death" at once and schedules playerDeath 0.3 s later,
// which sets Death, fires "death" again and fires "idle" on the enemy. Strikes at 0 and 0.1 s
// therefore give "death" counts of 1, 2, 3 and 4 at 0, 0.1, 0.3 and 0.4 s.
TEST_F(HazardTest, HitEffectPlaysTheDeathUntilPlayerDeathHasRun) {
    // Selects the second entry of playerAnimator. It is stored before the load so that it is in
    // place whenever the component reads it.
    world.prefs().writeInt("CurrentPlayer", 1);
    load(hitScene());
    auto& hit = level::componentOn<SpwanEffect>(*find("/FailEnemy"));
    const auto& player = level::componentOn<engine::Animator>(*find("/Player1"));
    const auto& other = level::componentOn<engine::Animator>(*find("/Player0"));
    const auto& own = level::componentOn<engine::Animator>(*find("/FailEnemy"));
    constexpr double dt = 0.01;
    frames(1, dt);

    hit.enableEffect();  // t = 0
    EXPECT_EQ(rootsNamed("Hit"), 1);
    for (engine::Object* o : world.findScene("Gameplay")->roots()) {
        if (o->name() != "Hit") continue;
        EXPECT_LT(glm::distance(o->position(), glm::vec3(1.0f, 2.0f, 3.0f)), 1e-5f);
        // The template's parent is inactive, so a copy left under it would stay invisible; as a
        // root it is active.
        EXPECT_TRUE(o->activeInTree());
    }
    EXPECT_EQ(count(player, "death"), 1);
    frames(10, dt);
    hit.enableEffect();  // t = 0.1
    EXPECT_EQ(rootsNamed("Hit"), 2);
    EXPECT_EQ(count(player, "death"), 2);

    // The checks sit one frame before and one after the 0.3 s mark, because summed steps of 0.01
    // need not hit it exactly.
    frames(19, dt);  // 0.29 s
    EXPECT_FALSE(hit.Death);
    frames(2, dt);  // 0.31 s: the first playerDeath
    EXPECT_TRUE(hit.Death);
    EXPECT_EQ(count(player, "death"), 3);
    EXPECT_EQ(count(own, "idle"), 1);
    frames(10, dt);  // 0.41 s: the second one
    EXPECT_EQ(count(player, "death"), 4);
    EXPECT_EQ(count(own, "idle"), 2);

    // This is the strike at 0.41 s. Death is already set, so it adds a copy but no trigger,
    // neither now nor after the delay.
    hit.enableEffect();  // only the effect now
    frames(50, dt);
    EXPECT_EQ(rootsNamed("Hit"), 3);
    EXPECT_EQ(count(player, "death"), 4);
    EXPECT_EQ(count(own, "idle"), 2);
    EXPECT_TRUE(other.firedTriggers().empty());

    // Each copy goes 2 s after it came.
    frames(110, dt);  // 2.01 s after the first
    // The copies came at 0, 0.1 and 0.41 s and are due to go at 2, 2.1 and 2.41 s, so at 2.01 s
    // two remain.
    EXPECT_EQ(rootsNamed("Hit"), 2);
    frames(200, dt);
    EXPECT_EQ(rootsNamed("Hit"), 0);

    // A revive clears Death: the next strike plays the death again.
    hit.Death = false;
    hit.enableEffect();
    EXPECT_EQ(count(player, "death"), 5);
}

TEST_F(HazardTest, HitEffectDelayStandsStillWithTime) {
    load(hitScene());
    auto& hit = level::componentOn<SpwanEffect>(*find("/FailEnemy"));
    frames(1, 0.01);
    hit.enableEffect();
    world.time().scale = 0.0;
    // One second of unscaled frames, over three times the delay. After that, 31 frames at normal
    // scale are enough to pass 0.3 s.
    frames(100, 0.01);
    EXPECT_FALSE(hit.Death);
    world.time().scale = 1.0;
    frames(31, 0.01);
    EXPECT_TRUE(hit.Death);
}

// The effects argument sets how deep the effects go: 1 puts one on the fire, 2 adds a child, 3 a
// grandchild. An inactive child with an effect is present in every case, so even with 0 there is
// one that must not be picked up.
json fireScene(int effects, bool colliderEnabled) {
    json fire = {{"name", "Fire"},
                 {"components", json::array({{{"type", "FlameControl"}, {"capsuleCollider", "/Fire"}},
                                             {{"type", "CapsuleCollider"}, {"enabled", colliderEnabled},
                                              {"isTrigger", true}}})}};
    json vfx = json::array({{{"type", "VisualEffect"}}});
    if (effects >= 1) fire["components"].push_back({{"type", "VisualEffect"}});
    json children = json::array();
    if (effects >= 2) {
        json flames = {{"name", "Flames"}, {"components", vfx}};
        if (effects >= 3) flames["children"] = json::array({{{"name", "Embers"}, {"components", vfx}}});
        children.push_back(flames);
    }
    children.push_back({{"name", "Hidden"}, {"active", false}, {"components", vfx}});
    fire["children"] = children;
    return json::array({fire});
}

TEST_F(HazardTest, TheFireTurnsOverEveryTwoSecondsFromOneSecond) {
    load(fireScene(3, false));
    auto& flame = level::componentOn<FlameControl>(*find("/Fire"));
    const auto& collider = level::componentOn<engine::CapsuleCollider>(*find("/Fire"));
    constexpr double dt = 0.01;
    frames(1, dt);  // the first frame at t = 0
    ASSERT_EQ(flame.flameSpawners.length(), 3);  // own, child, grandchild; not the hidden one
    // The order is fixed too: the fire's own effect first, then down through the hierarchy.
    EXPECT_EQ(&flame.flameSpawners[0]->object(), find("/Fire"));
    EXPECT_EQ(&flame.flameSpawners[1]->object(), find("/Fire/Flames"));
    EXPECT_EQ(&flame.flameSpawners[2]->object(), find("/Fire/Flames/Embers"));

    struct Step {
        double at;  // seconds after the first frame
        bool on;
    };
    // The fire starts off and turns over at 1, 3, 5, 7 and 9 s. The times lie 0.05 s, or five
    // frames, from a change, so rounding in the summed steps cannot alter the result.
    const Step steps[] = {{0.95, false}, {1.05, true}, {2.95, true}, {3.05, false},
                          {4.95, false}, {5.05, true}, {7.05, false}, {9.05, true}};
    double now = 0.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Steps on from the previous check instead of from the start: 0.95 to 1.05 is 10 frames.
        // Adding 0.5 before the cast keeps 9.999 from becoming 9.
        frames(static_cast<int>((s.at - now) / dt + 0.5), dt);
        now = s.at;
        for (const auto& effect : flame.flameSpawners) EXPECT_EQ(effect->playing(), s.on);
        EXPECT_EQ(collider.enabled(), s.on);
    }
    EXPECT_FALSE(find("/Fire/Hidden")->get<engine::VisualEffect>()->playing());

    // A paused game holds the fire as it is.
    world.time().scale = 0.0;
    frames(500, dt);
    EXPECT_TRUE(collider.enabled());
    world.time().scale = 1.0;
    // The fire was on at 9.05 s when time stopped. Two scaled seconds later it is 11.05 s, just
    // past the change at 11, so the collider is off.
    frames(200, dt);
    EXPECT_FALSE(collider.enabled());
}

TEST_F(HazardTest, AFireWithoutEffectsLeavesItsColliderAlone) {
    // Both starting states are needed, since a collider forced to one value would pass with the
    // other. The 600 frames make 6 s, which covers the changes due at 1, 3 and 5 s.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        load(fireScene(0, enabled));
        const auto& collider = level::componentOn<engine::CapsuleCollider>(*find("/Fire"));
        frames(600, 0.01);
        EXPECT_EQ(collider.enabled(), enabled);
    }
}

TEST_F(HazardTest, SmokeRisesOnlyForTheExactTagGround) {
    const char* tags[] = {"Ground", "ground", "GROUND", "Ground ", "Untagged"};
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        load(json::array({
            {{"name", "Dust"},
             {"components", json::array({{{"type", "NavAgent"}},
                                         {{"type", "SphereCollider"}, {"radius", 0.3}},
                                         {{"type", "SmokeControl"}},
                                         {{"type", "VisualEffect"}, {"loop", false}, {"duration", 3.0}}})}},
            {{"name", "Floor"},
             {"tag", tag},
             {"position", {0.0, -5.0, 0.0}},
             {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2.0, 0.2, 2.0}}}})}},
        }));
        engine::Object& dust = *find("/Dust");
        // The dust begins 5 units above the floor and touches nothing in these frames, so the move
        // below starts a new contact.
        frames(2, 0.01);
        dust.setPosition({0.0f, -5.0f, 0.0f});  // it lands on the floor
        frames(1, 0.01);
        // The zero for the other tags also shows that the effect does not play by itself when the
        // scene loads.
        EXPECT_EQ(dust.get<engine::VisualEffect>()->playCount(), std::string(tag) == "Ground" ? 1 : 0);
    }
}

// The parent comes first, then each active child followed by its own children. "Under" is at (1,
// 1, 0) + (1, 0, 0) + (0, 0, -1) = (2, 1, -1) and precedes "W1", while the inactive "Off" adds no
// point.
TEST_F(HazardTest, ThePathPointsFollowTheHierarchyFromTheParent) {
    load(json::array({{{"name", "Waypoints"},
                       {"position", {0.0, 0.0, -1.0}},
                       {"components", json::array({{{"type", "WaypointPathGizmo"}}})},
                       {"children", json::array({
                                        {{"name", "W0"}, {"position", {1.0, 0.0, 0.0}},
                                         {"children", json::array({{{"name", "Under"}, {"position", {1.0, 1.0, 0.0}}}})}},
                                        {{"name", "Off"}, {"active", false}, {"position", {9.0, 0.0, 0.0}}},
                                        {{"name", "W1"}, {"position", {2.0, 0.0, 0.0}}},
                                    })}}}));
    const auto& gizmo = level::componentOn<WaypointPathGizmo>(*find("/Waypoints"));
    // Children are placed relative to their parent.
    const std::vector<glm::vec3> expected = {{0, 0, -1}, {1, 0, -1}, {2, 1, -1}, {2, 0, -1}};
    EXPECT_EQ(gizmo.pathPoints(), expected);
    // The scene sets no colour, so this is the component's default.
    EXPECT_EQ(gizmo.gizmoColor, (engine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
}

}  // namespace

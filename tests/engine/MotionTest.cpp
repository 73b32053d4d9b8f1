// Movement and animation in scaled time: the navigation agent, the character and the animator.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Character.h"
#include "engine/core/Log.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using engine::Animator;
using engine::NavAgent;
using engine::Object;
using engine::World;

namespace motiontest {

// Takes animation events by name and notes each with the clip time it heard it at.
class ClipProbe : public engine::Component {
public:
    struct Heard {
        std::string what;
        double realTime;  // unscaled seconds since the world started
    };
    // Kept in order of arrival. Tests clear it between rounds, as it otherwise grows for as long
    // as the scene lives.
    std::vector<Heard> heard;

    void Hit() { note("Hit"); }
    void Mark(std::string word) { note(word); }
    void HideSelf() { object().setOwnActive(false); }

private:
    // Real time is noted, not scaled time, so a test can check that half the time scale makes an
    // event come twice as late.
    void note(const std::string& what) { heard.push_back({what, world().time().realSinceStart}); }
};

// Drops the times, so that a test can compare what was heard, and in what order, with a plain
// list.
std::vector<std::string> names(const ClipProbe& p) {
    std::vector<std::string> out;
    for (const auto& h : p.heard) out.push_back(h.what);
    return out;
}

}  // namespace motiontest

using motiontest::ClipProbe;

// Clip events in the scene data find a method by these strings, so a string changed here must be
// changed in the data too. Mark takes the event's argument; Hit takes none.
ENGINE_COMPONENT(motiontest::ClipProbe, "ClipProbe") {
    d.method("Hit", &ClipProbe::Hit);
    d.method("Mark", &ClipProbe::Mark);
    d.method("HideSelf", &ClipProbe::HideSelf);
}

namespace {

constexpr double kDt = 1.0 / 60.0;

class MotionTest : public ::testing::Test {
public:
    // Advances n/60 seconds of real time. How much of it reaches agents and clips depends on the
    // world's time scale, which stays as the last test line set it.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    // The agent has no destination yet, so it stands until the caller sets one. The world owns it.
    NavAgent* agentAt(const glm::vec3& at, float speed) {
        Object* o = world.create("Agent");
        o->setPosition(at);
        auto* agent = o->add<NavAgent>();
        agent->speed = speed;
        return agent;
    }

    // Declared before the world and so destroyed after it, which keeps the capture in place
    // through the whole life of the world.
    engine::LogCapture log;
    World world;
};

// --- navigation agent -----------------------------------------------------------------------------

TEST_F(MotionTest, AgentCoversSpeedTimesScaledTimeAndFacesWhereItGoes) {
    struct Case {
        double scale;
        float expectedX;  // after one second of real time at speed 2
    };
    for (Case c : {Case{1.0, 2.0f}, Case{0.5, 1.0f}, Case{0.0, 0.0f}}) {
        SCOPED_TRACE(c.scale);
        NavAgent* agent = agentAt({0, 0, 0}, 2.0f);
        agent->setDestination({100, 0, 0});
        world.time().scale = c.scale;
        // Sixty steps are one real second: at scale 0.5 the agent covers 2 * 0.5 = 1 unit and has
        // 99 left to go.
        steps(60);
        EXPECT_NEAR(agent->object().position().x, c.expectedX, 1e-4);
        EXPECT_NEAR(agent->remainingDistance(), 100.0f - c.expectedX, 1e-3);
        // At scale 0 the agent has not moved, so there is no direction of travel to check its
        // facing against.
        if (c.scale > 0.0) {
            glm::vec3 f = agent->object().forward();
            EXPECT_NEAR(f.x, 1.0f, 1e-5);
            EXPECT_NEAR(f.y, 0.0f, 1e-5);
        }
        // Removes this case's agent, so that the next case starts with a new one at the origin.
        world.destroy(&agent->object());
        world.step(kDt);
    }
}

TEST_F(MotionTest, AgentLandsOnItsDestinationWithoutOvershooting) {
    // At speed 50 one step could cover 50/60 = 0.83 units, well past a target 0.5 away.
    NavAgent* agent = agentAt({1, 2, 3}, 50.0f);
    const glm::vec3 target(1.3f, 2.4f, 3.0f);  // 0.5 away, less than one step
    agent->setDestination(target);
    steps(1);
    // Compared exactly, without a tolerance: the last step must put the agent on the destination
    // itself, not merely near it.
    EXPECT_EQ(agent->object().position(), target);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    steps(5);
    EXPECT_EQ(agent->object().position(), target);

    // Turning back passes through the same rule: several steps, then exactly on the point.
    agent->speed = 6.0f;  // 0.1 per step
    // From z = 3 the way is 0.55 long. Five steps of 0.1 reach 2.5, and the sixth has just 0.05
    // left, so it must be cut short to end on 2.45.
    agent->setDestination({1.3f, 2.4f, 2.45f});
    steps(5);
    EXPECT_NEAR(agent->object().position().z, 2.5f, 1e-5);
    steps(1);
    EXPECT_EQ(agent->object().position(), glm::vec3(1.3f, 2.4f, 2.45f));
    EXPECT_NEAR(agent->object().forward().z, -1.0f, 1e-5);
}

TEST_F(MotionTest, AgentHeldByStopDisableOrHiddenObjectStandsStillAndThenGoesOn) {
    // Each hold is switched on with true and off with false, so the loop below can treat the three
    // ways alike.
    struct Case {
        const char* name;
        void (*hold)(NavAgent&, bool);
    };
    const Case cases[] = {
        {"stopped", [](NavAgent& a, bool on) { a.stopped = on; }},
        {"disabled", [](NavAgent& a, bool on) { a.setEnabled(!on); }},
        {"hidden", [](NavAgent& a, bool on) { a.object().setOwnActive(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent* agent = agentAt({0, 0, 0}, 6.0f);
        agent->setDestination({0, 0, 10});
        steps(1);
        c.hold(*agent, true);
        steps(30);
        EXPECT_NEAR(agent->object().position().z, 0.1f, 1e-5);
        c.hold(*agent, false);
        steps(1);
        // One step after the release it has gone 0.1 further. The destination outlived the hold,
        // and the 30 held steps, worth 3 units, are not made up.
        EXPECT_NEAR(agent->object().position().z, 0.2f, 1e-5);
        world.destroy(&agent->object());
        world.step(kDt);
    }
}

TEST_F(MotionTest, WarpPlacesAtOnceAndTheAgentWaitsForANewDestination) {
    NavAgent* agent = agentAt({0, 0, 0}, 6.0f);
    agent->setDestination({10, 0, 0});
    steps(2);
    // The old destination at x = 10 is dropped along with the move. Were it kept, the next ten
    // steps would carry the agent one unit back towards it.
    agent->warp({-5, 1, 4});
    EXPECT_EQ(agent->object().position(), glm::vec3(-5, 1, 4));
    steps(10);
    EXPECT_EQ(agent->object().position(), glm::vec3(-5, 1, 4));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    agent->setDestination({-5, 1, 5});
    steps(1);
    // A new destination sets it going again from the warped place: 4 plus one step of 0.1.
    EXPECT_NEAR(agent->object().position().z, 4.1f, 1e-5);
}

// The child starts at the parent's origin, (10, 0, 0) in the world, with a quarter turn and a
// scale of 2 above it. A step worked out in local space would go in the wrong direction and cover
// two units instead of one.
TEST_F(MotionTest, AgentUnderAMovedAndTurnedParentHeadsForTheWorldDestination) {
    Object* parent = world.create("Rig");
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->localScale = glm::vec3(2.0f);
    Object* child = world.create("Agent", parent);
    auto* agent = child->add<NavAgent>();
    agent->speed = 60.0f;  // one unit per step in world space
    agent->setDestination({10, 0, 5});
    steps(3);
    glm::vec3 p = child->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.z, 3.0f, 1e-4);
    // Three more steps would reach z = 6, so this also checks that the agent stops on its
    // destination at z = 5 under a scaled parent.
    steps(3);
    EXPECT_NEAR(glm::distance(child->position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4);
}

// --- character ------------------------------------------------------------------------------------

TEST_F(MotionTest, CharacterAppliesEachMoveInTheNextStepInScaledTimeUnlessDead) {
    Object* o = world.create("Hero");
    auto* hero = o->add<engine::Character>();
    // The test adds no collider: the character made this capsule itself. Its centre is one unit
    // above the object, so the object's position is at the feet.
    ASSERT_NE(hero->capsule(), nullptr);  // added, standing on the object's position
    EXPECT_EQ(hero->capsule()->center, glm::vec3(0, 1, 0));

    world.time().scale = 0.5;
    hero->move({6, 0, 0});
    world.step(0.1);
    // Velocity 6 times scale 0.5 times a step of 0.1 s gives 0.3.
    EXPECT_NEAR(o->position().x, 0.3f, 1e-6);
    world.step(0.1);  // no new move: it stands
    EXPECT_NEAR(o->position().x, 0.3f, 1e-6);

    hero->setDead(true);
    hero->move({6, 0, 0});
    world.step(0.1);
    // The move given while dead has no effect, so the position from before still holds.
    EXPECT_NEAR(o->position().x, 0.3f, 1e-6);

    hero->setDead(false);
    hero->move({6, 0, 0});
    hero->warp({0, 0, 7});  // a warp drops the pending move
    world.step(0.1);
    // Had the move of 6 survived the warp, x would be 0.3 here.
    EXPECT_EQ(o->position(), glm::vec3(0, 0, 7));
}

// A move too long to split into parts (a speed or time scale out of all proportion) still ends
// somewhere finite; one of infinite or undefined length is refused with one error line and the
// character stays where it was, next to a floor or in the open.
TEST_F(MotionTest, CharacterRefusesANonFiniteMoveAndSurvivesAHugeOne) {
    Object* floor = world.create("Floor");
    // The box is 1 high, so its top is at y = 0, right under the feet of a character at the
    // origin.
    floor->setPosition({0, -0.5f, 0});
    floor->add<engine::BoxCollider>()->size = glm::vec3(20, 1, 20);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (bool withCapsule : {true, false}) {
        SCOPED_TRACE(withCapsule ? "with its capsule" : "without a capsule");
        // A capture of its own for each round, so the error count below starts from zero for each
        // hero.
        engine::LogCapture moves;
        Object* o = world.create("Hero");
        auto* hero = o->add<engine::Character>();
        // With the capsule off the character has no shape to sweep against the floor, and the same
        // rules must still hold.
        if (!withCapsule) hero->capsule()->setEnabled(false);

        hero->move({1e30f, 0, 0});
        world.step(kDt);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(o->position()[i])) << o->position()[i];
        // 1e30 over one frame is about 1.7e28, far off but well within a float. The bound only
        // asks that the move was really made.
        EXPECT_GT(o->position().x, 1e20f);
        EXPECT_EQ(moves.count(engine::LogLevel::Error), 0);

        // Velocity and time scale go together, because a velocity that is finite by itself can
        // still give a move that is not.
        struct Refused {
            glm::vec3 velocity;
            double timeScale;
        };
        // The first two are not finite to begin with. In the last two each number is finite, but
        // the product with the time scale does not fit a float: 6 * 1e300 / 60 is 1e299, and 3e38
        // * 1e3 / 60 is 5e39, against a largest float of about 3.4e38.
        for (const Refused& r : {Refused{{inf, 0, 0}, 1.0}, Refused{{0, nan, 0}, 1.0}, Refused{{6, 0, 0}, 1e300},
                                 Refused{{3e38f, 3e38f, 0}, 1e3}}) {
            // Puts the hero back from wherever the huge move left it, to a point that the exact
            // comparison below can use.
            o->setPosition({1, 0, 1});
            world.time().scale = r.timeScale;
            hero->move(r.velocity);
            world.step(kDt);
            EXPECT_EQ(o->position(), glm::vec3(1, 0, 1));
        }
        // The last refused case leaves the scale at 1e3, which would also stretch the sound move
        // below.
        world.time().scale = 1.0;
        EXPECT_EQ(moves.count(engine::LogLevel::Error), 1);  // one line, not one a frame
        EXPECT_TRUE(moves.contains("/Hero"));
        // A sound move after that still goes.
        hero->move({6, 0, 0});
        world.step(0.5);
        // Starts from x = 1 and adds 6 * 0.5 = 3, which also shows that a refused move leaves
        // nothing behind.
        EXPECT_NEAR(o->position().x, 4.0f, 1e-4);
        world.destroy(o);
        world.step(kDt);
    }
}

// --- animator -------------------------------------------------------------------------------------

const char* const kAnimatedScene = R"({"objects": [
    {"name": "Stage", "components": [
        {"type": "ClipProbe"},
        {"type": "Animator", "initialState": "idle", "playOnStart": "intro",
         "transitions": [{"trigger": "walk", "state": "walking"}, {"trigger": "run", "state": "running"}],
         "clips": [
            {"name": "intro", "length": 2.0, "events": [
                {"time": 1.0, "method": "Mark", "argument": "late"},
                {"time": 0.25, "method": "Mark", "argument": "first"},
                {"time": 0.5, "method": "Hit"},
                {"time": 0.25, "method": "Mark", "argument": "second"},
                {"time": 0.75, "method": "trigger", "argument": "walk"}]},
            {"name": "pulse", "length": 0.5, "loop": true, "events": [{"time": 0.1, "method": "Hit"}]},
            {"name": "chain", "events": [
                {"time": 0.2, "method": "play", "argument": "pulse"},
                {"time": 0.3, "method": "Mark", "argument": "never"}]},
            {"name": "broken", "events": [
                {"time": 0.1, "method": "Missing"},
                {"time": 0.2, "method": "Mark", "argument": "after"}]}
         ]}
    ]},
    {"name": "Eye", "components": [{"type": "Camera", "farClip": 25.0}]}
]})";

class AnimatorTest : public MotionTest {
public:
    // The scene's animator has playOnStart set, so the intro is already running when a test
    // begins. Both pointers belong to this scene and must not be used once another is loaded.
    void SetUp() override {
        world.loadSceneNow(engine::json::parse(kAnimatedScene), "Anim");
        Object* stage = world.activeScene()->findPath("/Stage");
        animator = stage->get<Animator>();
        probe = stage->get<ClipProbe>();
    }
    Animator* animator = nullptr;
    ClipProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EventsCallMethodsByNameAtTheirTimesInScaledTimeInOrder) {
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        probe->heard.clear();
        world.time().scale = scale;
        // Starts the intro from zero, though it may be running since the load.
        animator->play("intro");
        const double start = world.time().realSinceStart;
        // The clip lasts 2 s of scaled time: 120 frames at scale 1 and 240 at scale 0.5. The two
        // extra frames let it end.
        steps(static_cast<int>(std::lround(2.0 / scale / kDt)) + 2);
        // The data lists "late" first, so events are ordered by time and not by place in the list.
        // The two at 0.25 keep their listed order. The fifth event goes to the animator, so the
        // probe hears four.
        ASSERT_EQ(names(*probe), (std::vector<std::string>{"first", "second", "Hit", "late"}));
        const double expected[] = {0.25, 0.25, 0.5, 1.0};
        for (int i = 0; i < 4; ++i)
            // In the first frame whose clip time reaches the event's time, not one frame later.
            EXPECT_NEAR(probe->heard[i].realTime - start, expected[i] / scale, 1e-6) << probe->heard[i].what;
        EXPECT_EQ(animator->playingClip(), "");  // the clip ended
    }
    // The event at 0.75 fired the animator's own trigger by name, with its argument.
    EXPECT_EQ(animator->firedTriggers(), (std::vector<std::string>{"walk", "walk"}));
    // The transition table turns the trigger "walk" into the state "walking".
    EXPECT_EQ(animator->state, "walking");
}

TEST_F(AnimatorTest, TimeScaleZeroDisabledAnimatorAndHiddenObjectStandTheClipStill) {
    struct Case {
        const char* name;
        void (*hold)(AnimatorTest&, bool);
    };
    const Case cases[] = {
        {"time scale 0", [](AnimatorTest& t, bool on) { t.world.time().scale = on ? 0.0 : 1.0; }},
        {"disabled", [](AnimatorTest& t, bool on) { t.animator->setEnabled(!on); }},
        {"hidden", [](AnimatorTest& t, bool on) { t.animator->object().setOwnActive(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->heard.clear();
        animator->play("intro");
        steps(6);  // 0.1 s in
        c.hold(*this, true);
        // Two real seconds, as long as the whole intro: a clip that ran on would have fired all
        // its events.
        steps(120);
        EXPECT_TRUE(probe->heard.empty());
        // Six frames are 0.1 s, and the hold must neither advance the clip nor reset it.
        EXPECT_NEAR(animator->clipTime(), 0.1, 1e-9);
        c.hold(*this, false);
        steps(8);  // 0.2333 s: nothing yet
        EXPECT_TRUE(probe->heard.empty());
        steps(1);  // 0.25 s
        EXPECT_EQ(names(*probe), (std::vector<std::string>{"first", "second"}));
    }
}

TEST_F(AnimatorTest, TriggersAreRecordedAndMoveTheStateByTheTable) {
    // One frame is far short of the intro's own "walk" at 0.75 s, so the triggers recorded below
    // are just those this test fires.
    world.step(kDt);
    EXPECT_EQ(animator->state, "idle");  // from initialState
    animator->trigger("run");
    EXPECT_EQ(animator->state, "running");
    animator->trigger("yell");  // no row: recorded, state kept
    EXPECT_EQ(animator->state, "running");
    animator->setEnabled(false);
    animator->trigger("walk");  // a disabled animator still takes triggers
    EXPECT_EQ(animator->state, "walking");
    EXPECT_EQ(animator->firedTriggers(), (std::vector<std::string>{"run", "yell", "walk"}));
    // Goes through the reflected name with its arguments as strings, the form in which a clip
    // event gives them.
    EXPECT_TRUE(engine::callByName(*animator, "trigger", {"run"}));
    EXPECT_EQ(animator->firedTriggers().back(), "run");
}

TEST_F(AnimatorTest, PlayOnStartLoopingChainingAndAMissingReceiver) {
    // The intro started by itself at load: its first events come at 0.25 s.
    steps(15);
    EXPECT_EQ(names(*probe), (std::vector<std::string>{"first", "second"}));

    // A looping clip fires each lap: 0.1, 0.6 and 1.1 s within 1.25 s.
    probe->heard.clear();
    // Takes the place of the running intro, whose remaining events would otherwise mix with the
    // hits.
    animator->play("pulse");
    steps(75);
    EXPECT_EQ(names(*probe), (std::vector<std::string>{"Hit", "Hit", "Hit"}));
    EXPECT_EQ(animator->playingClip(), "pulse");

    // An event that plays another clip ends the first one there: its later event never fires.
    probe->heard.clear();
    animator->play("chain");
    steps(60);
    EXPECT_EQ(animator->playingClip(), "pulse");
    // The looping pulse adds its own hits to the list, so the test looks for the one word that
    // must be absent instead of comparing the whole list.
    for (const auto& h : probe->heard) EXPECT_NE(h.what, "never");

    // An event that nothing takes is an error line; the clip goes on.
    probe->heard.clear();
    animator->play("broken");
    // 0.25 s, past both events of the clip: the one at 0.1 without a receiver and the one at 0.2.
    steps(15);
    EXPECT_TRUE(log.contains("Missing"));
    EXPECT_EQ(names(*probe), (std::vector<std::string>{"after"}));

    animator->play("nonesuch");
    // An unknown clip name is reported in the log and does not throw.
    EXPECT_TRUE(log.contains("nonesuch"));
}

TEST_F(AnimatorTest, SceneDataFillsCamerasAgentsAndCharacters) {
    // Read before the next load, since the camera is part of the scene that SetUp loaded.
    auto* eye = world.activeScene()->findPath("/Eye")->get<engine::Camera>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->farClip, 25.0f);

    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Runner", "components": [{"type": "NavAgent", "speed": 3.0, "stopped": true}]},
        {"name": "Hero", "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
            {"type": "Character", "walkSpeed": 1.5, "runSpeed": 3.0, "sprintSpeed": 5.0}]}
    ]})"), "Data");
    auto* runner = world.findFirst<NavAgent>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->speed, 3.0f);
    EXPECT_TRUE(runner->stopped);
    auto* hero = world.findFirst<engine::Character>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->sprintSpeed, 5.0f);
    // The character keeps the capsule the data gave it.
    EXPECT_EQ(hero->capsule()->radius, 0.3f);
    int capsules = 0;
    // Counts by type over all components. A second capsule would mean that the character had added
    // its default one beside the one from the data.
    for (const auto& c : hero->object().components()) capsules += dynamic_cast<engine::CapsuleCollider*>(c.get()) != nullptr;
    EXPECT_EQ(capsules, 1);
}

}  // namespace

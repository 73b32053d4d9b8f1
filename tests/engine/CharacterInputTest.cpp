// The character moved by the touch-input kit: speeds relative to the view, walls and floors, jump and
// gravity, the dead state, and the steps code adds to the input and to trigger entries.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/core/Log.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"

using engine::BoxCollider;
using engine::Character;
using engine::CharacterInput;
using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class CharacterInputTest : public ::testing::Test {
protected:
    // A box collider without a body: a wall or a floor.
    BoxCollider* block(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        Object* o = world.create(name);
        o->setPosition(center);
        auto* b = o->add<BoxCollider>();
        b->size = size;
        return b;
    }
    // A floor whose top is at y = 0, and a character standing on it (capsule radius 0.5, height 2).
    CharacterInput* heroOnFloor(const glm::vec3& at = {0, 0, 0}) {
        block("Floor", {0, -0.5f, 0}, {200, 1, 200});
        return hero(at);
    }
    CharacterInput* hero(const glm::vec3& at) {
        Object* o = world.create("Hero");
        o->setPosition(at);
        o->add<Character>();
        return o->add<CharacterInput>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    engine::TouchInput& input() { return world.service<engine::TouchInput>(); }

    engine::LogCapture log;
    World world;
};

// --- moving -----------------------------------------------------------------------------------------

TEST_F(CharacterInputTest, AxesMoveItRelativeToTheViewAtWalkRunOrSprintSpeedAndItFacesItsWay) {
    struct Case {
        const char* name;
        float viewYaw;  // degrees; NAN: no view
        glm::vec2 axes;
        bool sprint;
        glm::vec3 velocity;  // expected, units per second
    };
    const float nan = std::nanf("");
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"world forward, full: run", nan, {0, 1}, false, {0, 0, 4}},
        {"world right, small: walk", nan, {0.3f, 0}, false, {2, 0, 0}},
        {"exactly half: still a walk", nan, {-0.5f, 0}, false, {-2, 0, 0}},
        {"just above half: run", nan, {0, -0.51f}, false, {0, 0, -4}},
        {"diagonal: one speed along it", nan, {0.4f, 0.4f}, false, {4 * d, 0, 4 * d}},
        {"sprint held, small input", nan, {0.1f, 0}, true, {6, 0, 0}},
        {"view turned right: forward is +x", 90.0f, {0, 1}, false, {4, 0, 0}},
        {"view turned right: right is -z", 90.0f, {0.2f, 0}, false, {0, 0, -2}},
        {"view turned around, sprinting back", 180.0f, {0, -1}, true, {0, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterInput* in = heroOnFloor();
        Object& o = in->object();
        if (!std::isnan(c.viewYaw)) {
            Object* eye = world.create("Eye");
            // A pitched camera: only its yaw turns the input.
            eye->setRotation(yaw(c.viewYaw) * glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
            in->view = eye->ref();
        }
        steps(5);  // settle on the floor
        input().setAxis("Horizontal", c.axes.x);
        input().setAxis("Vertical", c.axes.y);
        if (c.sprint) input().press("Sprint");
        steps(2);  // the first move is read in one frame and applied in the next
        glm::vec3 from = o.position();
        steps(60);
        glm::vec3 moved = o.position() - from;
        EXPECT_NEAR(moved.x, c.velocity.x, 1e-3);
        EXPECT_NEAR(moved.z, c.velocity.z, 1e-3);
        EXPECT_NEAR(o.position().y, 0.0f, 0.01f);  // held up by the floor all the way
        EXPECT_TRUE(o.get<Character>()->grounded());
        glm::vec3 f = o.forward();
        glm::vec3 way = glm::normalize(c.velocity);
        EXPECT_NEAR(f.x, way.x, 1e-4);
        EXPECT_NEAR(f.y, 0.0f, 1e-4);
        EXPECT_NEAR(f.z, way.z, 1e-4);

        input().clear();
        glm::vec3 stopped = o.position();
        steps(3);
        EXPECT_NEAR(glm::length(o.position() - stopped), glm::length(c.velocity) * kDt, 1e-3)
            << "only the move read before the release is left";
        world.destroy(&o);
        for (Object* other : {world.findObject("Floor"), world.findObject("Eye")})
            if (other) world.destroy(other);
        steps(1);
    }
}

TEST_F(CharacterInputTest, TheLaterLevelsDoubledSpeedsAreReadEachFrame) {
    CharacterInput* in = heroOnFloor();
    auto* motor = in->object().get<Character>();
    motor->runSpeed *= 2.0f;
    input().setAxis("Vertical", 1.0f);
    steps(2);
    float z = in->object().position().z;
    steps(30);
    EXPECT_NEAR(in->object().position().z - z, 8.0f * 30 * kDt, 1e-3);
}

TEST_F(CharacterInputTest, AViewCarriedByTheCharacterDoesNotSpinItRound) {
    CharacterInput* in = heroOnFloor();
    Object& o = in->object();
    Object* eye = world.create("Eye", &o);
    eye->localPosition = {0, 2.3f, -3.2f};
    in->view = eye->ref();
    steps(3);

    input().setAxis("Horizontal", 1.0f);
    steps(31);  // 30 frames of moving at 4
    EXPECT_NEAR(o.position().x, 4.0f * 30 * kDt, 1e-3);
    EXPECT_NEAR(o.position().z, 0.0f, 1e-4);
    EXPECT_NEAR(o.forward().x, 1.0f, 1e-4);

    // A new stroke takes the view as it stands now: turned with the character, its right is -z.
    input().setAxis("Horizontal", 0.0f);
    steps(2);
    glm::vec3 from = o.position();
    input().setAxis("Horizontal", 1.0f);
    steps(31);
    EXPECT_NEAR(o.position().x - from.x, 0.0f, 1e-4);
    EXPECT_NEAR(o.position().z - from.z, -4.0f * 30 * kDt, 1e-3);
}

// --- walls and floors -------------------------------------------------------------------------------

TEST_F(CharacterInputTest, AWallHoldsTheCharacterAndItSlidesAlongIt) {
    CharacterInput* in = heroOnFloor();
    Object& o = in->object();
    block("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // its face at x = 2
    steps(3);
    input().setAxis("Horizontal", 1.0f);
    input().setAxis("Vertical", 1.0f);  // into the wall and along it
    steps(121);
    EXPECT_NEAR(o.position().x, 1.5f, 0.01f);  // the capsule's radius off the face
    EXPECT_GT(o.position().x, 1.49f);
    // Along the wall it keeps the share of its speed that runs along it.
    EXPECT_NEAR(o.position().z, 4.0f * std::sqrt(0.5f) * 2.0f, 0.05f);
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);

    // A turned wall across the way: the character ends on its near side.
    Object& turned = block("Turned", {0, 1.5f, 14}, {10, 3, 1})->object();
    turned.setRotation(yaw(30.0f));
    input().setAxis("Horizontal", 0.0f);
    steps(120);
    glm::vec3 local = glm::transpose(glm::mat3_cast(turned.rotation())) * (o.position() - turned.position());
    EXPECT_NEAR(local.z, -1.0f, 0.01f);  // half the wall's depth plus the radius before its middle
    EXPECT_LT(std::abs(local.x), 5.0f);   // and still in front of it, having slid along it
}

TEST_F(CharacterInputTest, OnlyEnabledSolidCollidersOfObjectsWithoutABodyOnMeetingLayersBlock) {
    struct Case {
        const char* name;
        void (*change)(BoxCollider& wall, Character& hero, World& world);
        bool blocks;
    };
    const Case cases[] = {
        {"a plain wall", [](BoxCollider&, Character&, World&) {}, true},
        {"a trigger", [](BoxCollider& w, Character&, World&) { w.isTrigger = true; }, false},
        {"a disabled collider", [](BoxCollider& w, Character&, World&) { w.setEnabled(false); }, false},
        {"a hidden wall", [](BoxCollider& w, Character&, World&) { w.object().setOwnActive(false); }, false},
        {"a wall that moves as a body", [](BoxCollider& w, Character&, World&) { w.object().add<engine::NavAgent>(); }, false},
        {"a wall the character carries, reaching into it",
         [](BoxCollider& w, Character& h, World&) {
             w.object().setPosition(h.object().position() + glm::vec3(0, 1, 0));
             w.object().setParent(&h.object());
         },
         false},
        {"layers kept apart",
         [](BoxCollider& w, Character&, World& theWorld) {
             w.object().layer = 9;
             theWorld.service<engine::Physics>().setLayersCollide(0, 9, false);
         },
         false},
        {"the character's capsule disabled", [](BoxCollider&, Character& h, World&) { h.capsule()->setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterInput* in = hero({0, 0, 0});
        in->gravity = 0.0f;
        BoxCollider* wall = block("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});
        c.change(*wall, *in->object().get<Character>(), world);
        input().setAxis("Horizontal", 1.0f);
        steps(90);
        // Blocked, it stops a radius off the wall's face; otherwise it covers 89 frames at 4.
        EXPECT_NEAR(in->object().position().x, c.blocks ? 1.5f : 4.0f * 89 * kDt, 0.01f);

        input().clear();
        world.service<engine::Physics>().setLayersCollide(0, 9, true);
        world.destroy(&in->object());
        world.destroy(&wall->object());
        steps(1);
    }
}

// --- jumping and falling ----------------------------------------------------------------------------

TEST_F(CharacterInputTest, AJumpRisesByItsSpeedAndGravityBringsItBackOntoTheFloor) {
    CharacterInput* in = heroOnFloor();
    Object& o = in->object();
    auto* motor = o.get<Character>();
    steps(5);
    ASSERT_TRUE(motor->grounded());

    input().press("Jump");
    float peak = 0.0f;
    int airborne = 0;
    for (int i = 0; i < 120; ++i) {
        world.step(kDt);
        peak = std::max(peak, o.position().y);
        if (i > 1 && !motor->grounded()) ++airborne;
    }
    // v^2 / 2g = 1.274 for 5 units per second at 9.81; the frame steps land a little lower.
    EXPECT_NEAR(peak, 1.274f, 0.06f);
    EXPECT_NEAR(airborne * kDt, 2 * 5.0 / 9.81, 0.05);  // up and down again
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
    EXPECT_TRUE(motor->grounded());

    // Holding the button is no new jump; only its going down is, and only from the ground.
    steps(30);
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
    input().release("Jump");
    input().press("Jump");
    steps(20);
    float high = o.position().y;
    EXPECT_GT(high, 0.5f);
    input().release("Jump");
    input().press("Jump");  // in the air
    steps(1);
    float before = in->verticalSpeed();
    steps(1);
    EXPECT_LT(in->verticalSpeed(), before);  // still slowing: no second take-off
}

TEST_F(CharacterInputTest, GravityAndJumpRunInScaledTime) {
    CharacterInput* in = heroOnFloor();
    Object& o = in->object();
    steps(5);
    input().press("Jump");
    steps(15);
    float y = o.position().y;
    ASSERT_GT(y, 0.5f);
    world.time().scale = 0.0;
    steps(60);
    EXPECT_EQ(o.position().y, y);  // held in the air while time stands
    world.time().scale = 1.0;
    steps(90);
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
}

TEST_F(CharacterInputTest, AFallFromHighUpLandsOnAThinFloorAndStopsUnderACeiling) {
    block("Floor", {0, -0.05f, 0}, {20, 0.1f, 20});  // 0.1 thick, top at 0
    CharacterInput* in = hero({0, 60, 0});
    Object& o = in->object();
    steps(240);  // past 30 units per second on the way down
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
    EXPECT_TRUE(o.get<Character>()->grounded());

    // A ceiling 2.5 up: the head (2 high) stops at it and the character comes straight down.
    block("Ceiling", {0, 3.0f, 0}, {20, 1, 20});
    in->jumpSpeed = 8.0f;
    input().press("Jump");
    float peak = 0.0f;
    for (int i = 0; i < 90; ++i) {
        world.step(kDt);
        peak = std::max(peak, o.position().y);
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
}

// --- the dead state -----------------------------------------------------------------------------------

TEST_F(CharacterInputTest, ADeadCharacterStandsStillWhateverTheInputAndMovesAgainWhenRevived) {
    CharacterInput* in = heroOnFloor();
    Object& o = in->object();
    auto* motor = o.get<Character>();
    steps(5);
    input().setAxis("Vertical", 1.0f);
    steps(10);
    motor->setDead(true);
    glm::vec3 at = o.position();
    glm::quat facing = o.rotation();
    input().setAxis("Horizontal", -1.0f);
    input().press("Jump");
    input().press("Sprint");
    steps(30);
    EXPECT_EQ(o.position(), at);
    EXPECT_EQ(o.rotation(), facing);

    motor->setDead(false);
    steps(10);
    EXPECT_LT(o.position().x, at.x - 0.5f);
}

// --- steps added by code ------------------------------------------------------------------------------

TEST_F(CharacterInputTest, MoveInputStepsRunAfterTheAxesAreReadAndNotWhileLocked) {
    CharacterInput* in = heroOnFloor();
    std::vector<std::string> seen;
    in->addMoveInputStep([&] {
        seen.push_back("a " + std::to_string(in->moveInput().x) + " " + std::to_string(world.service<engine::TouchInput>().wentDown("Horizontal")));
    });
    in->addMoveInputStep([] { throw std::runtime_error("broken step"); });
    in->addMoveInputStep([&] { seen.push_back("c"); });

    input().setAxis("Horizontal", 0.25f);
    steps(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0.250000 1", "c"}));
    EXPECT_TRUE(log.contains("move-input step")) << "the failing step is named in an error line";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);

    seen.clear();
    in->moveInputLocked = true;
    glm::vec3 at = in->object().position();
    steps(10);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(in->moveInput(), glm::vec2(0.0f));
    EXPECT_NEAR(in->object().position().x, at.x + 2.0f * kDt, 1e-4) << "only the move read before the lock";

    in->moveInputLocked = false;
    steps(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0.250000 0", "c"}));
}

TEST_F(CharacterInputTest, TriggerEnterStepsRunOnEveryEntryWithTheOtherColliderButNotWithoutACapsule) {
    CharacterInput* in = heroOnFloor();
    auto* motor = in->object().get<Character>();
    std::vector<std::string> seen;
    motor->addTriggerEnterStep([&](engine::Collider& other) { seen.push_back(other.object().name()); });
    motor->addTriggerEnterStep([](engine::Collider&) { throw std::runtime_error("broken step"); });
    motor->addTriggerEnterStep([&](engine::Collider&) { seen.push_back("after"); });
    BoxCollider* zone = block("Zone", {0, 1, 5}, {2, 2, 2});
    zone->isTrigger = true;
    steps(3);
    EXPECT_TRUE(seen.empty());

    motor->warp({0, 0, 5});
    steps(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Zone", "after"}));
    EXPECT_TRUE(log.contains("trigger-enter step"));

    // A disabled capsule takes the character out of the trigger test; enabled again, it enters anew.
    seen.clear();
    motor->capsule()->setEnabled(false);
    steps(3);
    EXPECT_TRUE(seen.empty());
    motor->capsule()->setEnabled(true);
    steps(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Zone", "after"}));
}

TEST_F(CharacterInputTest, ACopyTakesTheSettingsButNotTheStepsAddedByCode) {
    Object* original = world.create("Template");
    auto* motor = original->add<Character>();
    motor->walkSpeed = 3.0f;
    auto* in = original->add<CharacterInput>();
    in->jumpSpeed = 7.0f;
    in->gravity = 0.0f;
    Object* eye = world.create("Eye", original);
    in->view = eye->ref();
    int moveSteps = 0, triggerSteps = 0;
    in->addMoveInputStep([&] { ++moveSteps; });
    motor->addTriggerEnterStep([&](engine::Collider&) { ++triggerSteps; });
    block("Zone", {20, 1, 0}, {2, 2, 2})->isTrigger = true;
    steps(1);
    ASSERT_EQ(moveSteps, 1);

    Object* copy = world.clone(*original, {20, 0, 0}, glm::quat(1, 0, 0, 0));
    original->setOwnActive(false);
    steps(3);
    EXPECT_EQ(moveSteps, 1) << "the copy does not run the original's step";
    EXPECT_EQ(triggerSteps, 0) << "the copy entered the zone without the original's step";
    EXPECT_EQ(copy->get<Character>()->walkSpeed, 3.0f);
    EXPECT_EQ(copy->get<CharacterInput>()->jumpSpeed, 7.0f);
    EXPECT_EQ(copy->get<CharacterInput>()->view.get(), copy->child("Eye")) << "a view inside the copy is remapped";

    int copySteps = 0;
    copy->get<CharacterInput>()->addMoveInputStep([&] { ++copySteps; });
    steps(2);
    EXPECT_EQ(copySteps, 2);
    EXPECT_EQ(moveSteps, 1);
}

}  // namespace

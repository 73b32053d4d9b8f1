// Trigger entries between moving bodies and triggers, and the overlap of collider shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Character.h"
#include "engine/core/Log.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/Reflect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/World.h"

using engine::BoxCollider;
using engine::Collider;
using engine::NavAgent;
using engine::Object;
using engine::SphereCollider;
using engine::World;

namespace triggertest {

// Every entry any probe hears, as "<own object> < <other collider's object> @ frame".
inline std::vector<std::string>& heard() {
    static std::vector<std::string> h;
    return h;
}

class TriggerProbe : public engine::Component {
public:
    void onTriggerEnter(Collider& other) override {
        heard().push_back(object().name() + "<" + other.object().name() + "@" +
                          std::to_string(world().time().frame));
    }
};

}  // namespace triggertest

ENGINE_COMPONENT(triggertest::TriggerProbe, "TriggerProbe") {}

namespace {

using triggertest::heard;
using triggertest::TriggerProbe;

constexpr double kDt = 1.0 / 60.0;

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { heard().clear(); }

    // A body that moves only when told: a navigation agent without a destination, with a sphere.
    SphereCollider* body(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
        Object* o = world.create(name);
        o->setPosition(at);
        o->add<NavAgent>();
        auto* s = o->add<SphereCollider>();
        s->radius = radius;
        o->add<TriggerProbe>();
        return s;
    }
    BoxCollider* zone(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(2.0f)) {
        Object* o = world.create(name);
        o->setPosition(at);
        auto* b = o->add<BoxCollider>();
        b->size = size;
        b->isTrigger = true;
        o->add<TriggerProbe>();
        return b;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(heard());
        return out;
    }
    std::string at(const std::string& entry) { return entry + "@" + std::to_string(world.time().frame); }

    engine::LogCapture log;
    World world;
};

TEST_F(TriggerTest, AnEntryTellsBothSidesOnceAndAgainAfterLeaving) {
    SphereCollider* hero = body("Hero", {5, 0, 0});
    zone("Door", {0, 0, 0});
    world.step(kDt);
    EXPECT_TRUE(take().empty());

    hero->object().setPosition({1.2f, 0, 0});  // the sphere reaches 0.7: inside the box's 1.0
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{at("Door<Hero"), at("Hero<Door")}));
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_TRUE(take().empty());  // still inside: no news

    hero->object().setPosition({1.6f, 0, 0});  // 1.1: just outside
    world.step(kDt);
    EXPECT_TRUE(take().empty());
    hero->object().setPosition({0, 0, 0});
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{at("Door<Hero"), at("Hero<Door")}));
}

TEST_F(TriggerTest, LeavingTheTestEndsTheOverlapSoTheReturnIsANewEntry) {
    struct Case {
        const char* name;
        void (*leave)(Collider& hero, Collider& door, World&, bool on);
    };
    const Case cases[] = {
        {"body collider disabled", [](Collider& h, Collider&, World&, bool on) { h.setEnabled(!on); }},
        {"trigger collider disabled", [](Collider&, Collider& d, World&, bool on) { d.setEnabled(!on); }},
        {"body hidden", [](Collider& h, Collider&, World&, bool on) { h.object().setOwnActive(!on); }},
        {"trigger hidden", [](Collider&, Collider& d, World&, bool on) { d.object().setOwnActive(!on); }},
        {"body's agent disabled", [](Collider& h, Collider&, World&, bool on) { h.object().get<NavAgent>()->setEnabled(!on); }},
        {"trigger flag cleared", [](Collider&, Collider& d, World&, bool on) { d.isTrigger = !on; }},
        {"layers kept apart",
         [](Collider&, Collider&, World& w, bool on) { w.service<engine::Physics>().setLayersCollide(0, 0, !on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SphereCollider* hero = body("Hero", {0, 0, 0});
        BoxCollider* door = zone("Door", {0, 0, 0});
        world.step(kDt);
        EXPECT_EQ(take().size(), 2u);
        c.leave(*hero, *door, world, true);
        world.step(kDt);
        c.leave(*hero, *door, world, false);
        world.step(kDt);
        EXPECT_EQ(take(), (std::vector<std::string>{at("Door<Hero"), at("Hero<Door")}));
        world.destroy(&hero->object());
        world.destroy(&door->object());
        world.step(kDt);  // the destroys take effect at the end of this frame
        world.step(kDt);
        EXPECT_EQ(world.service<engine::Physics>().overlapCount(), 0u);
    }
}

TEST_F(TriggerTest, ADestroyedTriggerLeavesNothingBehindForItsSuccessor) {
    body("Hero", {0, 0, 0});
    BoxCollider* first = zone("First", {0, 0, 0});
    world.step(kDt);
    take();
    world.destroy(&first->object());
    world.step(kDt);
    // A new trigger on the same spot, likely in the freed slot and storage: a fresh entry.
    zone("Second", {0, 0, 0});
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{at("Second<Hero"), at("Hero<Second")}));
}

TEST_F(TriggerTest, OnlyAMovingBodyAgainstATriggerOfAnotherObjectIsAnEntry) {
    // A body in a solid box, two triggers without a body, and a body with a trigger of its own.
    body("Hero", {0, 0, 0});
    Object* wall = world.create("Wall");
    wall->add<BoxCollider>()->size = glm::vec3(4.0f);
    wall->add<TriggerProbe>();
    zone("ZoneA", {20, 0, 0});
    zone("ZoneB", {20, 0, 0.5f});
    Object* self = world.create("Self");
    self->setPosition({-20, 0, 0});
    self->add<NavAgent>();
    self->add<SphereCollider>();
    self->add<BoxCollider>()->isTrigger = true;
    self->add<TriggerProbe>();
    for (int i = 0; i < 3; ++i) world.step(kDt);
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, TwoBodiesOneWithATriggerMeetOnceAndTheTriggerSideHearsFirst) {
    // A walker with a trigger sphere (like a guard's reach) meets a character's capsule.
    Object* guard = world.create("Guard");
    guard->add<NavAgent>();
    guard->add<SphereCollider>()->isTrigger = true;
    guard->add<TriggerProbe>();
    Object* hero = world.create("Hero");
    hero->setPosition({0, 0, 3});
    hero->add<engine::Character>();
    hero->add<TriggerProbe>();
    world.step(kDt);
    EXPECT_TRUE(take().empty());
    hero->get<engine::Character>()->warp({0, -0.5f, 0.8f});
    world.step(kDt);
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{"Guard<Hero@2", "Hero<Guard@2"}));

    // Two walkers that are both triggers find their pair from either side, and still hear it once.
    Object* other = world.create("Other");
    other->setPosition({-0.5f, 0, -0.3f});
    other->add<NavAgent>();
    other->add<SphereCollider>()->isTrigger = true;
    other->add<TriggerProbe>();
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{"Other<Guard@4", "Guard<Other@4"}));
}

TEST_F(TriggerTest, TheLayerTableKeepsAPairApartBothWays) {
    world.service<engine::Physics>().setLayersCollide(30, 8, false);
    EXPECT_FALSE(world.service<engine::Physics>().layersCollide(8, 30));
    EXPECT_TRUE(world.service<engine::Physics>().layersCollide(8, 8));
    SphereCollider* hero = body("Hero", {0, 0, 0});
    hero->object().layer = 8;
    BoxCollider* hurdle = zone("Hurdle", {0, 0, 0});
    hurdle->object().layer = 30;
    world.step(kDt);
    EXPECT_TRUE(take().empty());
    // Back on a layer that meets the body's: it enters now.
    hurdle->object().layer = 29;
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{at("Hurdle<Hero"), at("Hero<Hurdle")}));
    world.service<engine::Physics>().setLayersCollide(40, 1, false);
    EXPECT_TRUE(log.contains("0..31"));
}

TEST_F(TriggerTest, MovementOfTheSameStepComesBeforeTheTriggerTest) {
    // One unit per step towards a box whose face is at x = 2.5; the sphere (0.25) reaches it at x = 3.
    Object* runner = world.create("Runner");
    auto* agent = runner->add<NavAgent>();
    agent->speed = 60.0f;
    agent->setDestination({10, 0, 0});
    runner->add<SphereCollider>()->radius = 0.25f;
    runner->add<TriggerProbe>();
    zone("Goal", {3.5f, 0, 0});

    // A mover of the world's own physics steps goes in the same step too.
    Object* pusher = world.create("Pusher");
    pusher->setPosition({0, 0, 40});
    pusher->add<NavAgent>();
    pusher->add<SphereCollider>()->radius = 0.25f;
    pusher->add<TriggerProbe>();
    zone("Pad", {0, 0, 43.5f});
    world.addFrameStep(World::FramePhase::Physics, "pusher", [pusher](double) { pusher->setPosition(pusher->position() + glm::vec3(0, 0, 1)); });

    for (int i = 0; i < 5; ++i) world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{"Goal<Runner@3", "Runner<Goal@3", "Pad<Pusher@3", "Pusher<Pad@3"}));
}

TEST_F(TriggerTest, AFailingListenerEndsOnlyItsOwnCall) {
    struct Thrower : engine::Component {
        void onTriggerEnter(Collider&) override { throw engine::SceneDataError("a missing reference was used"); }
    };
    body("Hero", {0, 0, 0});
    BoxCollider* door = zone("Door", {0, 0, 0});
    door->object().add<Thrower>();
    world.step(kDt);
    EXPECT_EQ(take(), (std::vector<std::string>{at("Door<Hero"), at("Hero<Door")}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

// --- shapes -----------------------------------------------------------------------------------------

TEST_F(TriggerTest, ShapesFollowTheObjectsPlacementTurnAndScale) {
    struct Case {
        const char* name;
        Collider* (*make)(World&);  // adds the probe shape, a moving body at the origin
        glm::vec3 zoneAt;
        glm::vec3 zoneEuler;
        glm::vec3 zoneScale;
        bool enters;
    };
    auto sphere = [](World& w) -> Collider* {
        Object* o = w.create("Body");
        o->add<NavAgent>();
        return o->add<SphereCollider>();  // radius 0.5
    };
    auto capsule = [](World& w) -> Collider* {
        Object* o = w.create("Body");
        o->add<NavAgent>();
        auto* c = o->add<engine::CapsuleCollider>();  // radius 0.5, height 2: y from -1 to 1
        return c;
    };
    auto scaledSphere = [](World& w) -> Collider* {
        Object* o = w.create("Body");
        o->localScale = glm::vec3(1, 3, 1);  // the radius takes the largest scale: 1.5
        o->add<NavAgent>();
        return o->add<SphereCollider>();
    };
    auto box = [](World& w) -> Collider* {
        Object* o = w.create("Body");
        o->add<NavAgent>();
        return o->add<BoxCollider>();  // 1 x 1 x 1
    };
    const Case cases[] = {
        // The zone is a 2 x 2 x 2 trigger box.
        {"sphere near a face", +sphere, {1.45f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"sphere off a face", +sphere, {1.55f, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        // The unturned box's corner region would hold the sphere; turned 45 degrees, its corner is gone.
        {"sphere by an unturned corner", +sphere, {1.2f, 0, 1.2f}, {0, 0, 0}, {1, 1, 1}, true},
        {"sphere by a turned corner", +sphere, {1.2f, 0, 1.2f}, {0, 45, 0}, {1, 1, 1}, false},
        {"sphere at a turned box's point", +sphere, {1.6f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
        {"sphere by a scaled box", +sphere, {2.4f, 0, 0}, {0, 0, 0}, {4, 1, 1}, true},
        {"capsule's cap under a box", +capsule, {0, 1.95f, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"capsule's cap out of reach", +capsule, {0, 2.05f, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"capsule beside a tilted box", +capsule, {1.8f, 0, 0}, {0, 0, 45}, {1, 1, 1}, true},
        {"scaled sphere", +scaledSphere, {2.45f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"box and box", +box, {1.45f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"box and box apart", +box, {1.55f, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"box by a turned box's edge", +box, {1.85f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
        {"box past a turned box's edge", +box, {2.0f, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* probe = c.make(world);
        probe->object().add<TriggerProbe>();
        BoxCollider* z = zone("Zone", c.zoneAt);
        z->object().setEulerAngles(c.zoneEuler);
        z->object().localScale = c.zoneScale;
        world.step(kDt);
        EXPECT_EQ(take().size(), c.enters ? 2u : 0u);
        world.destroy(&probe->object());
        world.destroy(&z->object());
        world.step(kDt);
    }
}

TEST_F(TriggerTest, SpheresAndCapsulesMeetAtTheSumOfTheirRadii) {
    struct Case {
        glm::vec3 triggerAt;
        bool capsuleTrigger;
        bool enters;
    };
    // The body: a capsule from y = -1 to 1 (radius 0.5). The trigger: a sphere of 0.5 or a lying capsule.
    const Case cases[] = {
        {{0.95f, 0.5f, 0}, false, true},
        {{1.05f, 0.5f, 0}, false, false},
        {{0, 1.45f, 0}, false, true},   // over the top cap
        {{0.6f, 1.6f, 0}, false, false},  // off the cap's rim: within reach of the segment's line only
        {{0, 0, 0.95f}, true, true},
        {{0, 0, 1.05f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.triggerAt.x << "," << c.triggerAt.y << "," << c.triggerAt.z);
        Object* b = world.create("Body");
        b->add<NavAgent>();
        b->add<engine::CapsuleCollider>();
        b->add<TriggerProbe>();
        Object* t = world.create("Trigger");
        t->setPosition(c.triggerAt);
        if (c.capsuleTrigger) {
            t->setEulerAngles({0, 0, 90});  // lying along x
            t->add<engine::CapsuleCollider>()->isTrigger = true;
        } else {
            t->add<SphereCollider>()->isTrigger = true;
        }
        world.step(kDt);
        EXPECT_EQ(take().size(), c.enters ? 1u : 0u);  // only the body's side has a probe
        world.destroy(b);
        world.destroy(t);
        world.step(kDt);
    }
}

}  // namespace

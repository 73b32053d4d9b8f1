// The engine's object model: lifecycle order, handles, copies, lookup and keeping across scenes.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

using engine::Object;
using engine::World;
using enginetest::journal;
using enginetest::Recorder;

namespace {

constexpr double kDt = 1.0 / 60.0;

Recorder* addRecorder(Object* o, const std::string& tag) {
    auto* r = o->add<Recorder>();
    r->tag = tag;
    return r;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    engine::LogCapture log;
    World world;
};

TEST_F(WorldTest, LoadRunsCreateAndEnablePerObjectInHierarchyOrderThenFirstFrames) {
    auto doc = engine::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "tag": "a1"}, {"type": "Recorder", "tag": "a2"}],
         "children": [{"name": "A1", "components": [{"type": "Recorder", "tag": "child"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "tag": "off"}]},
        {"name": "B", "components": [{"type": "Recorder", "tag": "b", "enabled": false}]}
    ]})");
    world.loadSceneNow(doc, "Test");
    EXPECT_EQ(journal(), (std::vector<std::string>{"a1:create", "a1:enable", "a2:create", "a2:enable",
                                                   "child:create", "child:enable", "b:create"}));
    journal().clear();
    world.step(kDt);
    // A disabled component and an inactive object get no first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a1:first", "a2:first", "child:first"}));

    journal().clear();
    world.activeScene()->findPath("/Off")->setOwnActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"off:create", "off:enable"}));
    world.activeScene()->findPath("/Off")->setOwnActive(false);
    world.activeScene()->findPath("/Off")->setOwnActive(true);
    // Creation happens once; enabling each time.
    EXPECT_EQ(journal(), (std::vector<std::string>{"off:create", "off:enable", "off:disable", "off:enable"}));
}

TEST_F(WorldTest, HidingAParentDisablesTheSubtreeAndPerFrameHooksStop) {
    Object* parent = world.create("P");
    Object* child = world.create("C", parent);
    Recorder* r = addRecorder(child, "c");
    world.step(kDt);
    world.step(kDt);
    EXPECT_EQ(r->frames, 2);
    journal().clear();
    parent->setOwnActive(false);
    EXPECT_FALSE(child->activeInTree());
    EXPECT_TRUE(child->ownActive());
    EXPECT_EQ(journal(), std::vector<std::string>{"c:disable"});
    world.step(kDt);
    EXPECT_EQ(r->frames, 2);
}

TEST_F(WorldTest, CloneRunsHooksForTheCopyAndRemapsInnerReferences) {
    Object* outside = world.create("Outside");
    Object* root = world.create("Root");
    Object* inner = world.create("Inner", root);
    Recorder* rr = addRecorder(root, "root");
    Recorder* ri = addRecorder(inner, "inner");
    rr->other = inner;
    rr->peer = ri;
    rr->items = {engine::Ref<Object>(inner), engine::Ref<Object>(outside)};
    ri->other = outside;
    journal().clear();

    Object* copy = world.clone(*root, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(journal(), (std::vector<std::string>{"root:create", "root:enable", "inner:create", "inner:enable"}));
    Object* copyInner = copy->child("Inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, inner);
    auto* cr = copy->get<Recorder>();
    auto* ci = copyInner->get<Recorder>();
    EXPECT_EQ(cr->other.get(), copyInner);
    EXPECT_EQ(cr->peer.get(), ci);
    EXPECT_EQ(cr->items[0].get(), copyInner);
    EXPECT_EQ(cr->items[1].get(), outside);  // outside the copied tree: kept
    EXPECT_EQ(ci->other.get(), outside);
    EXPECT_EQ(copy->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(rr->other.get(), inner);  // the original is untouched
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadAbsent) {
    Object* o = world.create("Doomed");
    Recorder* r = addRecorder(o, "d");
    engine::Ref<Object> ref(o);
    engine::Ref<Recorder> cref(r);
    world.step(kDt);
    journal().clear();
    world.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame's late work
    world.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(journal(), (std::vector<std::string>{"d:disable", "d:destroy"}));
    EXPECT_THROW(ref->name(), engine::SceneDataError);

    // The freed slot is reused by a new object, but the old handle never reaches it.
    Object* fresh = world.create("Fresh");
    EXPECT_EQ(engine::Ref<Object>(fresh).slot, ref.slot);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine::Ref<Object>(fresh));
}

TEST_F(WorldTest, DelayedDestroyWaitsInScaledTime) {
    Object* o = world.create("Later");
    engine::Ref<Object> ref(o);
    world.destroy(o, 0.5);
    world.time().scale = 0.0;
    for (int i = 0; i < 60; ++i) world.step(kDt);
    EXPECT_TRUE(ref);
    world.time().scale = 1.0;
    for (int i = 0; i < 29; ++i) world.step(kDt);
    EXPECT_TRUE(ref);
    world.step(kDt);
    EXPECT_FALSE(ref);
}

TEST(WorldHandles, AHandleIntoAWorldThatIsGoneIsAbsent) {
    engine::Ref<Object> ref;
    {
        World w;
        ref = w.create("X");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    World other;  // a new world never answers for the old one's handles
    other.create("Y");
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, FindFirstSkipsInactiveObjectsAndFollowsHierarchyOrder) {
    Object* a = world.create("A");
    Object* hidden = world.create("Hidden", a);
    addRecorder(hidden, "hidden");
    hidden->setOwnActive(false);
    Object* b = world.create("B");
    addRecorder(world.create("B1", b), "b1");
    addRecorder(world.create("C"), "c");
    ASSERT_NE(world.findFirst<Recorder>(), nullptr);
    EXPECT_EQ(world.findFirst<Recorder>()->tag, "b1");
    hidden->setOwnActive(true);
    EXPECT_EQ(world.findFirst<Recorder>()->tag, "hidden");
}

TEST_F(WorldTest, ObjectsKeptAcrossScenesSurviveASceneChange) {
    world.setBuildList({});
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Service"}, {"name": "Local"}]})"), "One");
    Object* service = world.activeScene()->findPath("/Service");
    addRecorder(service, "service");
    engine::Ref<Object> local(world.activeScene()->findPath("/Local"));
    world.keepAcrossScenes(service);
    engine::Ref<Object> kept(service);
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Other"}]})"), "Two");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(local);
    EXPECT_EQ(world.activeSceneName(), "Two");
    EXPECT_EQ(world.findFirst<Recorder>()->tag, "service");
}

TEST_F(WorldTest, AnErrorInAHookEndsThatStepWithOneLineAndTheFrameGoesOn) {
    struct Faulty : Recorder {
        void onFrame() override {
            ++frames;
            if (frames == 1) other->setName("x");  // absent reference
            journal().push_back("after");
        }
    };
    Object* o = world.create("Faulty");
    auto* f = o->add<Faulty>();
    Recorder* next = addRecorder(world.create("Next"), "next");
    world.step(kDt);
    EXPECT_EQ(f->frames, 1);
    EXPECT_EQ(next->frames, 1);  // the frame went on
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("/Faulty"));
    EXPECT_TRUE(log.contains("onFrame"));
    EXPECT_TRUE(log.contains("missing reference"));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "after"), 0);
    world.step(kDt);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "after"), 1);
}

TEST_F(WorldTest, CallsByNameAndIndexErrors) {
    Recorder* r = addRecorder(world.create("R"), "r");
    EXPECT_TRUE(engine::callByName(*r, "SetValue", {7}));
    EXPECT_EQ(r->value, 7);
    EXPECT_TRUE(engine::callByName(*r, "SetAmount", {2}));  // an integer stands in for a float
    EXPECT_FLOAT_EQ(r->amount, 2.0f);
    EXPECT_FALSE(engine::callByName(*r, "SetValue", {"seven"}));
    EXPECT_FALSE(engine::callByName(*r, "NoSuchMethod"));
    EXPECT_FALSE(engine::callByName(*r, "UseMissing"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3);
    engine::List<int> list{1, 2};
    EXPECT_THROW(list[2], engine::SceneDataError);
    EXPECT_THROW(list[-1], engine::SceneDataError);
}

}  // namespace

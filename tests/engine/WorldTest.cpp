// The engine's object model: lifecycle order, handles, copies, lookup and keeping across scenes.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

using engine::Object;
using engine::World;
using enginetest::journal;
using enginetest::Recorder;

namespace {

// Exercises the engine's World through small object trees: each test builds objects by hand or
// loads them from inline JSON, makes a change, steps the world and compares the result. Two probes
// do the observing: Recorder writes tagged hook calls to a shared journal and counts frames, while
// Hooked runs functions that a test plugs in, so that a test can change the tree from inside a
// hook. The journal is shared by the whole program, so tests clear it after their setup and before
// the action they measure. Later tests cover logged errors, saved preferences and per-world
// services.
constexpr double kDt = 1.0 / 60.0;

// A component whose hooks run what the test gives them.
class Hooked : public engine::Component {
public:
    // Each function may stay unset, and the hook then does nothing. The hooks test before calling
    // because calling an empty std::function throws std::bad_function_call.
    std::function<void(Hooked&)> enable, disable, destroy, pause;
    void onEnable() override {
        if (enable) enable(*this);
    }
    void onDisable() override {
        if (disable) disable(*this);
    }
    void onDestroy() override {
        if (destroy) destroy(*this);
    }
    // The flag is dropped, so a pause function cannot tell which value the hook was called with.
    void onAppPause(bool) override {
        if (pause) pause(*this);
    }
};

ENGINE_COMPONENT(Hooked, "WorldTestHooked") {}

// The tag is assigned only after add returns, so a hook that runs inside add does not see it.
// Tests that compare the journal therefore clear it after calling this.
Recorder* addRecorder(Object* o, const std::string& tag) {
    auto* r = o->add<Recorder>();
    r->tag = tag;
    return r;
}

// Members are destroyed in reverse order, so the world goes first and the log capture still exists
// while the world is torn down. Keep log declared above world.
class WorldTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so entries from an earlier one would otherwise show up
    // in the first comparison.
    void SetUp() override { journal().clear(); }
    engine::LogCapture log;
    World world;
};

// The expected journal pairs create and enable per component: a1 gets both before a2 gets its
// create, and the child's component follows those of its parent. The tags already appear in the
// create entries, so the JSON fields must be filled in before that hook runs. "b" is created but
// not enabled, because only the component is disabled. "off" gets nothing yet, because its object
// is inactive.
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
    // The path lookup has to find inactive objects as well, since this is how the test reaches one
    // to switch it on.
    world.activeScene()->findPath("/Off")->setOwnActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"off:create", "off:enable"}));
    world.activeScene()->findPath("/Off")->setOwnActive(false);
    // The journal is not cleared after the first activation, so the list below holds all three
    // switches: create and enable, then disable, then enable with no second create.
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
    // Only the parent's own flag changes. The child keeps its own flag set but stops being active
    // in the tree, which is why the two checks below differ and why its frame count stays at 2.
    parent->setOwnActive(false);
    EXPECT_FALSE(child->activeInTree());
    EXPECT_TRUE(child->ownActive());
    EXPECT_EQ(journal(), std::vector<std::string>{"c:disable"});
    world.step(kDt);
    EXPECT_EQ(r->frames, 2);
}

// References inside a copied tree must point at the copies, and references leading out of it must
// stay as they are. The setup covers both kinds through a plain object reference, a component
// reference and a list.
TEST_F(WorldTest, CloneRunsHooksForTheCopyAndRemapsInnerReferences) {
    Object* outside = world.create("Outside");
    Object* root = world.create("Root");
    Object* inner = world.create("Inner", root);
    Recorder* rr = addRecorder(root, "root");
    Recorder* ri = addRecorder(inner, "inner");
    rr->other = inner;
    rr->peer = ri;
    // One list mixes both cases: item 0 points into the tree and must change in the copy, while
    // item 1 points outside and must not.
    rr->items = {engine::Ref<Object>(inner), engine::Ref<Object>(outside)};
    ri->other = outside;
    journal().clear();

    Object* copy = world.clone(*root, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    // The entries carry the tags "root" and "inner", so the fields must be copied before the
    // create hooks run. Hooks that ran first would have logged a different tag.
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
    // Destroying only marks the object here. The handle stays valid until the next step, which
    // runs disable and then destroy before both the object handle and the component handle read as
    // absent.
    world.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame's late work
    world.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(journal(), (std::vector<std::string>{"d:disable", "d:destroy"}));
    // Using an absent handle throws instead of touching freed memory, so a hook that follows one
    // ends with an error that can be reported.
    EXPECT_THROW(ref->name(), engine::SceneDataError);

    // The freed slot is reused by a new object, but the old handle never reaches it.
    Object* fresh = world.create("Fresh");
    // Equal slots make the next check meaningful: with the same slot in use again, the old handle
    // can read as absent only if it is told apart by more than its slot number.
    EXPECT_EQ(engine::Ref<Object>(fresh).slot, ref.slot);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine::Ref<Object>(fresh));
}

TEST_F(WorldTest, DelayedDestroyWaitsInScaledTime) {
    Object* o = world.create("Later");
    engine::Ref<Object> ref(o);
    world.destroy(o, 0.5);
    // At scale 0 the 60 steps add up to a full real second but no scaled time, so the 0.5 second
    // delay has not begun to run down.
    world.time().scale = 0.0;
    for (int i = 0; i < 60; ++i) world.step(kDt);
    EXPECT_TRUE(ref);
    world.time().scale = 1.0;
    // 29 steps of 1/60 give about 0.483 scaled seconds, still short of 0.5. The one after the loop
    // makes 30/60 = 0.5, and the object goes.
    for (int i = 0; i < 29; ++i) world.step(kDt);
    EXPECT_TRUE(ref);
    world.step(kDt);
    EXPECT_FALSE(ref);
}

TEST(WorldHandles, AHandleIntoAWorldThatIsGoneIsAbsent) {
    engine::Ref<Object> ref;
    {
        World w;
        // The handle is declared outside the block so that it outlives the world it points into.
        // Reading it afterwards must give absent, without reaching into the destroyed world.
        ref = w.create("X");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    World other;  // a new world never answers for the old one's handles
    other.create("Y");
    EXPECT_FALSE(ref);
}

// The tree in hierarchy order is A, Hidden, B, B1, C. With Hidden off, the first recorder is b1. A
// search level by level would reach C before B1, so this also pins the depth-first order.
// Switching Hidden on puts it ahead of both.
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
    // Only Service is kept, so the next load must free Local while the handle to Service stays
    // valid. The recorder found at the end shows that searches also cover kept objects, not just
    // the active scene.
    world.keepAcrossScenes(service);
    engine::Ref<Object> kept(service);
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Other"}]})"), "Two");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(local);
    EXPECT_EQ(world.activeSceneName(), "Two");
    EXPECT_EQ(world.findFirst<Recorder>()->tag, "service");
}

// The top scene stays after every other scene record, whichever scenes come and go, so what it holds
// is walked last (drawn over the rest, found after the rest) and survives every change.
TEST_F(WorldTest, ObjectsKeptOnTopStayAfterEverySceneThroughSceneChanges) {
    world.setBuildList({});
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Top"}, {"name": "Kept"}]})"), "One");
    Object* top = world.activeScene()->findPath("/Top");
    addRecorder(top, "top");
    world.keepOnTop(top);
    Object* kept = world.activeScene()->findPath("/Kept");
    addRecorder(kept, "kept");
    world.keepAcrossScenes(kept);  // the kept scene is made after the top scene, yet comes before it
    engine::Ref<Object> onTop(top);
    for (const char* name : {"Two", "Three"}) {
        SCOPED_TRACE(name);
        world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Local"}]})"), name);
        // Each incoming scene gets its own recorder, so the search after the loop has candidates
        // in all three scenes and its answer depends on their order.
        addRecorder(world.activeScene()->findPath("/Local"), name);
        ASSERT_TRUE(onTop);
        EXPECT_EQ(world.activeSceneName(), name);
        std::vector<std::string> order;
        // These are scene names, while the walk below collects object names. "Kept" and "Top"
        // appear in both lists because those scene records and the objects in them share a name.
        for (const auto& scene : world.scenes()) order.push_back(scene->name());
        EXPECT_EQ(order, (std::vector<std::string>{"Kept", name, "Top"}));
        std::vector<std::string> walked;
        world.walkActive([&](Object& o) {
            walked.push_back(o.name());
            // Returning false lets the walk go on to the next object, which the full list of three
            // depends on.
            return false;
        });
        EXPECT_EQ(walked, (std::vector<std::string>{"Kept", "Local", "Top"}));
    }
    // The kept scene comes first, so its recorder wins over the ones in "Three" and in the top
    // scene.
    EXPECT_EQ(world.findFirst<Recorder>()->tag, "kept");
    // Only a root goes on top.
    Object* child = world.create("Child", world.activeScene()->findPath("/Local"));
    // The call on a child leaves it where it is, still in the active scene with its parent.
    world.keepOnTop(child);
    EXPECT_EQ(child->scene(), world.activeScene());
}

TEST_F(WorldTest, AnErrorInAHookEndsThatStepWithOneLineAndTheFrameGoesOn) {
    // In the first frame the counter goes up, then the call through the unset reference throws, so
    // "after" is not written. In the second frame the condition is false and the hook runs to its
    // end.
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
    // Exactly one line is expected, and the checks below require it to name the object path, the
    // hook and the cause.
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
    // This call, the unknown method and UseMissing each return false and log one error, which
    // gives the count of 3. The failures come back as a result, not as an exception to the caller.
    EXPECT_FALSE(engine::callByName(*r, "SetValue", {"seven"}));
    EXPECT_FALSE(engine::callByName(*r, "NoSuchMethod"));
    EXPECT_FALSE(engine::callByName(*r, "UseMissing"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3);
    engine::List<int> list{1, 2};
    // For a list of two the valid indexes are 0 and 1, so both the index just past the end and a
    // negative one must throw.
    EXPECT_THROW(list[2], engine::SceneDataError);
    EXPECT_THROW(list[-1], engine::SceneDataError);
}

// Whatever the outgoing scene's hooks make during a scene change lands in the scene that comes: it
// stays live there (frame calls, a scene that exists), and nothing points at the freed scene.
TEST_F(WorldTest, ObjectsMadeWhileASceneIsUnloadedJoinTheIncomingScene) {
    struct Case {
        const char* hook;
        bool underDyingParent;
    };
    // The four cases combine two moments, disable and destroy, with two places, a root or a child
    // of the object that is being unloaded.
    for (Case c : {Case{"destroy", false}, Case{"disable", false}, Case{"destroy", true}, Case{"disable", true}}) {
        SCOPED_TRACE(std::string(c.hook) + (c.underDyingParent ? " under its dying parent" : " as a root"));
        World w;
        w.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Old"}]})"), "One");
        Object* old = w.activeScene()->findPath("/Old");
        auto* hooked = old->add<Hooked>();
        engine::Ref<Object> made;
        std::function<void(Hooked&)> make = [&](Hooked& h) {
            // Without a parent the object is created as a root. With one it hangs under an object
            // about to be freed, so it has to end up as a root of the incoming scene to survive,
            // as the checks below demand.
            Object* o = h.world().create("Made", c.underDyingParent ? &h.object() : nullptr);
            addRecorder(o, "made");
            made = o;
        };
        (std::string(c.hook) == "destroy" ? hooked->destroy : hooked->disable) = make;
        engine::Scene* next = w.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "New"}]})"), "Two");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->scene(), next);
        EXPECT_EQ(made->parent(), nullptr);
        EXPECT_TRUE(made->activeInTree());
        EXPECT_EQ(next->findPath("/Made"), made.get());
        w.step(kDt);
        EXPECT_EQ(made->get<Recorder>()->frames, 1);
        EXPECT_EQ(made->path(), "Two:/Made");
        // Only the incoming scene may remain. A second entry would mean that the old one was still
        // held, or that another was made for the new object.
        EXPECT_EQ(w.scenes().size(), 1u);
    }
}

// Hooks that hide or show their own object or an ancestor while the hierarchy changes: afterwards
// every object is active in the hierarchy exactly when it and all its ancestors are, and only those
// get frame calls.
TEST_F(WorldTest, HooksThatHideOrShowDuringAHierarchyChangeLeaveTheTreeConsistent) {
    struct Case {
        const char* what;
        // Runs on the grandparent G > parent P > child C (each with a Hooked); returns the change to make.
        std::function<std::function<void()>(Object& g, Object& p, Object& c)> arrange;
    };
    std::vector<Case> cases = {
        {"showing P, its own enabling hides P",
         [](Object&, Object& p, Object&) {
             // P is hidden before its hook is set, so the hook first fires when the returned
             // change shows P again.
             p.setOwnActive(false);
             p.get<Hooked>()->enable = [](Hooked& h) { h.object().setOwnActive(false); };
             return [&p] { p.setOwnActive(true); };
         }},
        {"showing P, the child's enabling hides the grandparent",
         [](Object& g, Object& p, Object& c) {
             p.setOwnActive(false);
             c.get<Hooked>()->enable = [&g](Hooked&) { g.setOwnActive(false); };
             return [&p] { p.setOwnActive(true); };
         }},
        {"hiding P, its own disabling shows P again",
         [](Object&, Object& p, Object&) {
             p.get<Hooked>()->disable = [](Hooked& h) { h.object().setOwnActive(true); };
             return [&p] { p.setOwnActive(false); };
         }},
        {"hiding G, the child's disabling shows P's own flag off and G on again",
         [](Object& g, Object& p, Object& c) {
             c.get<Hooked>()->disable = [&g, &p](Hooked&) {
                 p.setOwnActive(false);
                 g.setOwnActive(true);
             };
             return [&g] { g.setOwnActive(false); };
         }},
        {"moving C under a hidden object, its disabling shows it",
         [](Object& g, Object&, Object& c) {
             Object* hidden = c.world().create("Hidden", &g);
             hidden->setOwnActive(false);
             // The hook shows the new parent while C is still being moved under it, so whether C
             // should be active changes halfway through the move.
             c.get<Hooked>()->disable = [hidden](Hooked&) { hidden->setOwnActive(true); };
             return [&c, hidden] { c.setParent(hidden); };
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World w;
        Object* g = w.create("G");
        Object* p = w.create("P", g);
        Object* c = w.create("C", p);
        Object* leaf = w.create("Leaf", c);
        for (Object* o : {g, p, c, leaf}) {
            o->add<Hooked>();
            addRecorder(o, o->name());
        }
        w.step(kDt);
        auto change = k.arrange(*g, *p, *c);
        w.step(kDt);
        // Counts are taken after the arranged setup has run a frame, since the setup itself may
        // have hidden P. Only the difference across the change matters.
        std::vector<int> before;
        for (Object* o : {g, p, c, leaf}) before.push_back(o->get<Recorder>()->frames);
        change();
        w.step(kDt);
        int i = 0;
        for (Object* o : {g, p, c, leaf}) {
            SCOPED_TRACE(o->name());
            bool expected = true;
            // The expected state is worked out from the own flags as they stand afterwards, up the
            // current parents. If P ends up off and G on, G expects one more frame and P, C and
            // Leaf expect none. After a move, C is judged by its new ancestors.
            for (Object* a = o; a; a = a->parent()) expected = expected && a->ownActive();
            EXPECT_EQ(o->activeInTree(), expected);
            // The index advances once per object, so this loop must visit the objects in the same
            // order as the one that filled the earlier counts.
            EXPECT_EQ(o->get<Recorder>()->frames - before[i++], expected ? 1 : 0);
            // Enabled hooks heard exactly when active.
            EXPECT_EQ(o->get<Recorder>()->activeAndEnabled(), expected);
        }
    }
}

// A store that keeps what was written last.
class KeptText : public engine::PrefsBackend {
public:
    // The backend holds a reference to the caller's text, so that text must outlive it. In return,
    // a second backend on the same text reads what the first one wrote.
    explicit KeptText(std::optional<std::string>& text) : text_(text) {}
    std::optional<std::string> read() override { return text_; }
    bool write(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string moveAside() override { return {}; }

private:
    std::optional<std::string>& text_;
};

TEST_F(WorldTest, PausingSavesWhatThePauseHooksWrote) {
    // Declaration order matters: the text must outlive the preferences that write to it, and the
    // preferences must outlive the world that holds a pointer to them.
    std::optional<std::string> saved;
    engine::Prefs prefs(std::make_unique<KeptText>(saved));
    World w(engine::WorldOptions{{}, &prefs, true});
    auto* h = w.create("Saver")->add<Hooked>();
    h->pause = [](Hooked& self) { self.world().prefs().writeInt("pausedAt", 42); };
    w.setPaused(true);
    // Reading through a second Prefs shows that the value reached the store, not just the first
    // one's memory. The world is still alive here, so its shutdown cannot be what saved it.
    engine::Prefs reread(std::make_unique<KeptText>(saved));
    EXPECT_EQ(reread.readInt("pausedAt"), 42);
}

// Errors of work outside any hook name who it belongs to.
TEST_F(WorldTest, ErrorLinesOfPostedWorkFrameStepsAndSceneHandlersNameTheirOwner) {
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Holder"}]})"), "One");
    Object* holder = world.activeScene()->findPath("/Holder");
    Recorder* r = addRecorder(holder, "holder");
    auto fail = [] { throw std::runtime_error("it broke"); };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> named;
    };
    std::vector<Case> cases = {
        {"work posted for a component", [&] { world.post(*r, fail); }, {"One:/Holder", "Recorder", "posted work", "it broke"}},
        {"work posted for an object", [&] { world.post(*holder, fail); }, {"One:/Holder", "posted work", "it broke"}},
        {"unowned posted work", [&] { world.post(fail); }, {"posted work", "it broke"}},
        {"a frame step",
         [&] {
             // The id is known only after the step has been registered, and the step runs after
             // this function has returned. Shared ownership keeps the id alive until then, where a
             // captured local would be gone.
             auto id = std::make_shared<int>();
             *id = world.addFrameStep(World::FramePhase::Posted, "the counter", [this, id, fail](double) {
                 // The step removes itself before throwing, so it does not fail again in later
                 // cases, each of which expects exactly one error.
                 world.removeFrameStep(*id);
                 fail();
             });
         },
         {"frame step 'the counter'", "it broke"}},
        {"the scene-changed handler",
         [&] {
             // A plain local captured by reference is enough only because the handler runs inside
             // loadSceneNow below, before this function returns.
             int id = 0;
             id = world.onActiveSceneChanged(
                 [&, fail](engine::Scene*, engine::Scene*) {
                     world.removeSceneChangedHandler(id);
                     fail();
                 },
                 "the music");
             world.keepAcrossScenes(holder);
             world.loadSceneNow(engine::json::parse(R"({"objects": []})"), "Two");
         },
         {"active scene changed handler of the music", "'One' -> 'Two'", "it broke"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of one error separate from the lines of the
        // cases before it.
        engine::LogCapture lines;
        c.arrange();
        world.step(kDt);
        ASSERT_EQ(lines.count(engine::LogLevel::Error), 1);
        for (const std::string& part : c.named) EXPECT_TRUE(lines.contains(part)) << part;
    }
}

// Services: one per world, made on first use, with the world when they take it.
struct Counter {
    int frames = 0;
    explicit Counter(World& w) {
        // The step captures this and is not removed here, so the counter must stay at the same
        // address for as long as the world runs its steps.
        w.addFrameStep(World::FramePhase::Start, "counter", [this](double) { ++frames; });
    }
};
// It has no constructor taking a World, so it covers services that are made without one.
struct Plain {
    int value = 7;
};

TEST_F(WorldTest, ServicesAreMadeOnFirstUseOncePerWorld) {
    // Looking a service up must not create it. Only service() does that, and later calls return
    // the same instance.
    EXPECT_EQ(world.findService<Counter>(), nullptr);
    Counter& counter = world.service<Counter>();
    EXPECT_EQ(&world.service<Counter>(), &counter);
    EXPECT_EQ(world.findService<Counter>(), &counter);
    EXPECT_EQ(world.service<Plain>().value, 7);
    world.step(kDt);
    world.setPaused(true);
    world.step(kDt);  // start steps run while paused
    // One normal step and one paused step give 2. A start step that stopped during a pause would
    // leave the count at 1.
    EXPECT_EQ(counter.frames, 2);
    World other;
    EXPECT_EQ(other.findService<Counter>(), nullptr);
    EXPECT_NE(&other.service<Counter>(), &counter);
}

}  // namespace

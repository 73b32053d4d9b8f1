// The frame's fixed order, pinned with one journal of every kind of work a frame runs, and a paused
// app that runs none of it but its start steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/TouchInput.h"

namespace frameorder {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Journals its hooks under its tag; its routines journal each wait kind as they resume.
class Step : public engine::Component {
public:
    std::string tag = "step";
    void onCreate() override { journal().push_back("create " + tag); }
    void onFirstFrame() override { journal().push_back("first frame " + tag); }
    void onFrame() override { journal().push_back("frame " + tag); }
    void onTriggerEnter(engine::Collider&) override { journal().push_back("trigger " + tag); }
    void onDestroy() override { journal().push_back("destroy " + tag); }
    void onAppPause(bool paused) override { journal().push_back(paused ? "pause" : "resume"); }
    void Delayed() { journal().push_back("delayed call"); }

    engine::Routine waitNextFrame() {
        co_await engine::nextFrame();
        journal().push_back("routine next frame");
    }
    engine::Routine waitScaled() {
        co_await engine::waitSeconds(1.0 / 60.0);
        journal().push_back("routine scaled");
    }
    engine::Routine waitReal() {
        co_await engine::waitRealSeconds(1.0 / 60.0);
        journal().push_back("routine real");
    }
    engine::Routine waitFor(std::shared_ptr<engine::LoadOperation> load) {
        co_await engine::waitLoad(std::move(load));
        journal().push_back("routine load");
    }
};

// A body that moves one unit along x in every physics step.
class Mover : public engine::Body {
public:
    void stepMovement(double) override {
        journal().push_back("bodies move");
        object().setPosition(object().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    }
};

}  // namespace frameorder

ENGINE_COMPONENT(frameorder::Step, "FrameOrderStep") {
    d.field("tag", &frameorder::Step::tag);
    d.method("Delayed", &frameorder::Step::Delayed);
}
ENGINE_COMPONENT(frameorder::Mover, "FrameOrderMover") {}

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::World;
using frameorder::journal;
using frameorder::Step;

constexpr double kDt = 1.0 / 60.0;

class FrameOrderTest : public ::testing::Test {
protected:
    FrameOrderTest() {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Next.json")
            << R"({"objects": [{"name": "Loaded", "components": [{"type": "FrameOrderStep", "tag": "loaded"}]}]})";
        world.setBuildList({{"Next", "scenes/Next.json"}});
        journal().clear();
    }
    ~FrameOrderTest() override { fs::remove_all(dir); }

    // Asks for one piece of every kind of work the next frame runs.
    void askForEverything() {
        world.service<engine::TouchInput>().press("Jump");
        ASSERT_TRUE(world.loadScene("Next"));
        Step* s = kit->add<Step>();
        s->tag = "kit";
        s->callLater("Delayed", 0.0);
        s->startRoutine(s->waitNextFrame());
        s->startRoutine(s->waitScaled());
        s->startRoutine(s->waitReal());
        s->startRoutine(s->waitFor(loadDone));
        world.post(*s, [] { journal().push_back("posted work"); });
        Object* victim = world.create("Victim");
        Step* v = victim->add<Step>();
        v->tag = "victim";
        v->setEnabled(false);  // created, so it hears its destruction, but no frames
        world.keepAcrossScenes(victim);
        world.destroy(victim);
    }

    fs::path dir = fs::temp_directory_path() / ("frame-order-" + std::to_string(::getpid()));
    engine::LogCapture log;
    World world{engine::WorldOptions{dir, nullptr, true}};
    Object* kit = nullptr;
    std::shared_ptr<engine::LoadOperation> loadDone;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryKindOfWorkInTheFixedOrder) {
    // The frame steps of every phase, registered in an order unlike the frame's.
    auto phaseStep = [&](World::FramePhase phase, std::string name) {
        world.addFrameStep(phase, name, [name](double) { journal().push_back(name); });
    };
    engine::TouchInput& input = world.service<engine::TouchInput>();
    phaseStep(World::FramePhase::Posted, "posted step");
    phaseStep(World::FramePhase::Physics, "physics step");
    phaseStep(World::FramePhase::Triggers, "trigger step");
    phaseStep(World::FramePhase::Move, "move step");
    phaseStep(World::FramePhase::Start, "start step");
    world.addFrameStep(World::FramePhase::Input, "input step", [&input](double) {
        journal().push_back(std::string("input step, Jump ") + (input.wentDown("Jump") ? "went down" : "not seen"));
    });
    world.onActiveSceneChanged([](engine::Scene*, engine::Scene* next) { journal().push_back("scene changed " + next->name()); });

    // Objects that outlive the scene change: the kit, a trigger zone and a body that walks into it.
    world.loadSceneNow(engine::json::parse(R"({"objects": []})"), "First");
    kit = world.create("Kit");
    world.keepAcrossScenes(kit);
    Object* zone = world.create("Zone");
    zone->setPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    auto* box = zone->add<engine::BoxCollider>();
    box->isTrigger = true;
    zone->add<Step>()->tag = "zone";
    world.keepAcrossScenes(zone);
    Object* body = world.create("Body");
    body->setPosition(glm::vec3(-2.5f, 0.0f, 0.0f));  // meets the zone in the third physics step
    body->add<engine::SphereCollider>()->radius = 0.5f;
    body->add<frameorder::Mover>();
    world.keepAcrossScenes(body);
    // A load done before the frame (parsed in the first, built in the second): its routine is due in the frame.
    loadDone = world.loadSceneInBackground("Next");
    world.step(kDt);
    world.step(kDt);
    ASSERT_TRUE(loadDone && loadDone->done());
    journal().clear();

    askForEverything();
    journal().clear();
    world.step(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "start step",
                             "input step, Jump went down",
                             "destroy loaded", "create loaded", "scene changed Next",
                             "first frame kit", "first frame loaded",
                             "bodies move", "move step", "physics step", "trigger zone", "trigger step",
                             "frame zone", "frame kit", "frame loaded",
                             "delayed call",
                             "routine next frame", "routine scaled", "routine real", "routine load",
                             "posted step", "posted work",
                             "destroy victim",
                         }));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);

    // Paused: only the start steps; the work asked for waits for the app to come back.
    world.setPaused(true);
    EXPECT_TRUE(world.paused());
    askForEverything();
    journal().clear();
    world.step(kDt);
    world.step(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"start step", "start step"}));
    world.setPaused(false);
    EXPECT_FALSE(world.paused());
    journal().clear();
    world.step(kDt);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "posted work"), journal().end());
    EXPECT_NE(std::find(journal().begin(), journal().end(), "destroy victim"), journal().end());
}

}  // namespace

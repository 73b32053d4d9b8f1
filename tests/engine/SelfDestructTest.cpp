// Objects that destroy themselves: the delay runs in scaled time from the component's creation.

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include <stdexcept>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/fx/SelfDestruct.h"
#include "engine/core/World.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(SelfDestructTest, TheObjectAndItsChildrenGoOnceTheDelayHasPassedInScaledTime) {
    engine::LogCapture log;
    engine::World world;
    world.loadSceneNow(engine::json::parse(R"({"objects": [
      {"name": "Spark", "components": [{"type": "SelfDestruct"}]},
      {"name": "Smoke", "components": [{"type": "SelfDestruct", "delay": 0.5}], "children": [{"name": "Puff"}]},
      {"name": "Floor"}
    ]})"), "Test");
    engine::Scene* scene = world.activeScene();
    world.step(kDt);
    EXPECT_EQ(scene->findPath("/Spark"), nullptr);  // no delay: gone at the end of the first frame
    ASSERT_NE(scene->findPath("/Smoke"), nullptr);

    world.time().scale = 0.0;  // time standing still holds the delay
    for (int i = 0; i < 120; ++i) world.step(kDt);
    ASSERT_NE(scene->findPath("/Smoke/Puff"), nullptr);
    world.time().scale = 1.0;
    for (int i = 0; i < 25; ++i) world.step(kDt);
    ASSERT_NE(scene->findPath("/Smoke"), nullptr);
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_EQ(scene->findPath("/Smoke"), nullptr);
    EXPECT_NE(scene->findPath("/Floor"), nullptr);
}

// Steps added to a world run after the component's own creation, for that class only, in that world
// only, and end with their owner.
TEST(SelfDestructTest, CreateStepsArePerWorldAfterOnCreateAndEndWithTheirOwner) {
    engine::LogCapture log;
    engine::World w;
    engine::Object* owner = w.create("Owner");
    std::vector<std::string> seen;
    w.addCreateStep<engine::SelfDestruct>("note", [&](engine::SelfDestruct& s) {
        seen.push_back(s.object().name());
    }, owner->add<enginetest::Recorder>());
    int failing = w.addCreateStep<engine::SelfDestruct>("failing", [](engine::SelfDestruct&) {
        throw std::runtime_error("no sound");
    });
    engine::World other;
    other.create("Elsewhere")->add<engine::SelfDestruct>();
    w.makeCurrent();
    w.create("Spark")->add<engine::SelfDestruct>();
    w.create("Plain")->add<enginetest::Recorder>();
    EXPECT_EQ(seen, std::vector<std::string>{"Spark"});
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("/Spark SelfDestruct.create step 'failing': no sound"));
    w.removeCreateStep(failing);
    w.step(1.0 / 60.0);
    EXPECT_EQ(w.findObject("Spark"), nullptr) << "a failing step does not keep the object alive";
    w.destroy(owner);
    w.step(1.0 / 60.0);
    w.create("Late")->add<engine::SelfDestruct>();
    EXPECT_EQ(seen, std::vector<std::string>{"Spark"});
}

}  // namespace

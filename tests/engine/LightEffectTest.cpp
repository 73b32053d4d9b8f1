// Lights from scene data, and visual effects playing and stopping in scaled time.

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneBuilder.h"
#include "engine/fx/VisualEffect.h"
#include "engine/core/World.h"

using engine::Light;
using engine::Object;
using engine::VisualEffect;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

// The log capture is declared before the world, so it is built first and still listens while the
// world is torn down.
class LightEffectTest : public ::testing::Test {
protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    // Leaves the effect idle: the caller starts it with play(). The world owns the object, so the
    // pointer must not be deleted.
    VisualEffect* effect(bool loop, float duration) {
        auto* e = world.create("Fx")->add<VisualEffect>();
        e->loop = loop;
        e->duration = duration;
        return e;
    }
    engine::LogCapture log;
    World world;
};

TEST_F(LightEffectTest, LightsTakeTheirKindByNameOrNumberAndTheirSettingsFromData) {
    // Three ways to give the kind: the name "Spot", the number 2, which reads as Directional, and
    // nothing at all, which leaves Point with intensity 1.
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Lamp", "components": [{"type": "Light", "kind": "Spot", "intensity": 2.5,
                                         "color": [1, 0.5, 0.25, 1], "range": 7}]},
        {"name": "Sun", "components": [{"type": "Light", "kind": 2}]},
        {"name": "Bulb", "components": [{"type": "Light"}]}]})"),
                       "Lights");
    const Light* lamp = world.findObject("Lamp")->get<Light>();
    EXPECT_EQ(lamp->kind, Light::Kind::Spot);
    EXPECT_FLOAT_EQ(lamp->intensity, 2.5f);
    EXPECT_EQ(lamp->color, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(lamp->range, 7.0f);
    EXPECT_EQ(world.findObject("Sun")->get<Light>()->kind, Light::Kind::Directional);
    EXPECT_EQ(world.findObject("Bulb")->get<Light>()->kind, Light::Kind::Point);
    EXPECT_FLOAT_EQ(world.findObject("Bulb")->get<Light>()->intensity, 1.0f);

    // A kind with an unknown name stops the load with an exception instead of falling back to the
    // default.
    EXPECT_THROW(world.loadSceneNow(engine::json::parse(
                                        R"({"objects": [{"name": "Bad", "components": [{"type": "Light", "kind": "Area"}]}]})"),
                                    "Bad"),
                 engine::SceneFileError);
}

TEST_F(LightEffectTest, AnEffectPlaysUntilStoppedOrForItsDurationInScaledTime) {
    VisualEffect* once = effect(false, 0.5f);
    VisualEffect* looping = effect(true, 0.5f);
    steps(1);
    EXPECT_FALSE(once->playing());
    once->play();
    looping->play();
    EXPECT_TRUE(once->playing());
    steps(29);  // 29 frames: just short of 0.5 s
    EXPECT_TRUE(once->playing());
    world.time().scale = 0.0;
    // These 60 frames add nothing to the effect's clock. It stands at 29/60 s, so the single step
    // after the scale is restored is the thirtieth and completes 0.5 s.
    steps(60);
    EXPECT_TRUE(once->playing()) << "a paused game holds it";
    world.time().scale = 1.0;
    steps(1);
    EXPECT_FALSE(once->playing());
    EXPECT_TRUE(looping->playing());
    looping->stop();
    EXPECT_FALSE(looping->playing());

    // Playing again starts from the beginning, and every play counts.
    once->play();
    steps(20);
    once->play();
    // Forty frames since the first of these two plays are 0.67 s, more than the duration. It still
    // plays because the second play set the clock back, leaving 20 frames or 0.33 s.
    steps(20);
    EXPECT_TRUE(once->playing());
    // One play at the top of the test and two here; stopping or running out does not change the
    // count.
    EXPECT_EQ(once->playCount(), 3);
    EXPECT_EQ(looping->playCount(), 1);
}

TEST_F(LightEffectTest, PlayOnAwakeHidingDisablingAndCopies) {
    VisualEffect* fx = effect(true, 1.0f);
    fx->play();
    fx->object().setOwnActive(false);
    EXPECT_FALSE(fx->playing()) << "hiding stops it";
    fx->play();
    EXPECT_EQ(fx->playCount(), 1) << "a hidden effect does not play";
    fx->object().setOwnActive(true);
    // Showing the object does not resume what hiding stopped, as playOnAwake is still off.
    EXPECT_FALSE(fx->playing());

    fx->playOnAwake = true;
    fx->setEnabled(false);
    fx->setEnabled(true);
    EXPECT_TRUE(fx->playing()) << "enabled again, it plays on its own";
    fx->object().setOwnActive(false);
    fx->object().setOwnActive(true);
    EXPECT_TRUE(fx->playing());
    // The first play, the one on enabling and the one on showing again make three; the call made
    // while hidden is not counted.
    EXPECT_EQ(fx->playCount(), 3);

    Object* copy = world.clone(fx->object());
    auto* twin = copy->get<VisualEffect>();
    EXPECT_TRUE(twin->playOnAwake);
    EXPECT_TRUE(twin->loop);
    // The settings are copied but the count is not: the original stands at 3, and the copy's 1
    // comes from its own playOnAwake.
    EXPECT_EQ(twin->playCount(), 1) << "the copy played once on its creation, nothing carried over";
}

}  // namespace

// Particle emitters: how many particles live, for how long, where they go, that the same seed
// repeats a run, and that they end with their emitter.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/VisualEffect.h"

using engine::Object;
using engine::ParticleEmitter;
using engine::VisualEffect;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

void steps(World& world, int n) {
    for (int i = 0; i < n; ++i) world.step(kDt);
}

ParticleEmitter* emitterIn(World& world, const char* settings) {
    world.loadSceneNow(engine::json::parse(std::string(R"({"objects": [{"name": "Fire", "position": [1, 2, 3],
        "components": [)") + settings + "]}]}"),
                       "Fx");
    return world.findFirst<ParticleEmitter>();
}

TEST(ParticleTest, TheRateTheBurstAndTheCapSetHowManyLive) {
    engine::LogCapture log;
    struct Case {
        const char* settings;
        int afterOneSecond;
        int afterThreeSeconds;
    };
    const Case cases[] = {
        // A burst at the start, then 30 a second; nothing dies within 10 s.
        {R"({"type": "ParticleEmitter", "rate": 30, "burst": 5, "lifetime": 10, "maxParticles": 500})", 35, 95},
        // The cap holds, and what it kept from birth is not owed later.
        {R"({"type": "ParticleEmitter", "rate": 30, "burst": 5, "lifetime": 10, "maxParticles": 20})", 20, 20},
        // Half a second of life at 60 a second: about 30 alive at any time.
        {R"({"type": "ParticleEmitter", "rate": 60, "lifetime": 0.5, "maxParticles": 500})", 30, 30},
        // A burst alone is over once its particles have lived.
        {R"({"type": "ParticleEmitter", "rate": 0, "burst": 12, "lifetime": 2})", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        World world;
        ParticleEmitter* e = emitterIn(world, c.settings);
        ASSERT_NE(e, nullptr);
        steps(world, 60);
        EXPECT_NEAR(static_cast<int>(e->particles().size()), c.afterOneSecond, 1);
        for (const auto& p : e->particles()) EXPECT_LT(p.age, p.lifetime);
        steps(world, 120);
        EXPECT_NEAR(static_cast<int>(e->particles().size()), c.afterThreeSeconds, 1);
        EXPECT_LE(static_cast<int>(e->particles().size()), e->maxParticles);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST(ParticleTest, ParticlesFlyFallFadeAndStandStillWithTime) {
    engine::LogCapture log;
    World world;
    ParticleEmitter* e = emitterIn(world, R"({"type": "ParticleEmitter", "rate": 0, "burst": 1, "lifetime": 2,
        "startSpeed": 3, "spread": 0, "gravity": 2, "startSize": 0.5, "endSize": 1.5,
        "startColor": [1, 0.5, 0, 1], "endColor": [0, 0.5, 1, 0]})");
    steps(world, 1);  // born in this step, at the object
    ASSERT_EQ(e->particles().size(), 1u);
    EXPECT_EQ(e->particles()[0].position, glm::vec3(1, 2, 3));
    steps(world, 59);  // 59 steps of flight: straight up at 3, slowed by 2 a second squared
    const auto& p = e->particles()[0];
    const float t = static_cast<float>(59 * kDt);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-5);
    EXPECT_NEAR(p.position.y, 2.0f + 3.0f * t - t * t, 0.03f);
    EXPECT_NEAR(p.velocity.y, 3.0f - 2.0f * t, 1e-4);
    // Halfway through its life: halfway between its start and end looks.
    ParticleEmitter::Particle half;
    half.age = 1.0f;
    half.lifetime = 2.0f;
    EXPECT_FLOAT_EQ(e->sizeOf(half), 1.0f);
    EXPECT_EQ(e->colorOf(half), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));

    World still;
    ParticleEmitter* s = emitterIn(still, R"({"type": "ParticleEmitter", "rate": 20, "lifetime": 1, "startSpeed": 1})");
    steps(still, 30);
    const std::vector<ParticleEmitter::Particle> before = s->particles();
    still.time().scale = 0.0;
    steps(still, 120);
    ASSERT_EQ(s->particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s->particles()[i].position, before[i].position);
}

TEST(ParticleTest, TheSameSeedRepeatsTheParticlesAndAnotherSeedDoesNot) {
    auto run = [](int seed, bool drawOtherRandoms) {
        World world;
        ParticleEmitter* e = emitterIn(world, (R"({"type": "ParticleEmitter", "rate": 40, "burst": 10, "lifetime": 3,
            "startSpeed": 2, "spread": 60, "radius": 0.5, "lifetimeSpread": 0.5, "seed": )" +
                                               std::to_string(seed) + "}")
                                                  .c_str());
        for (int i = 0; i < 90; ++i) {
            if (drawOtherRandoms) std::rand();  // game rules drawing their own numbers meanwhile
            world.step(kDt);
        }
        std::vector<float> out;
        for (const auto& p : e->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime});
        return out;
    };
    const std::vector<float> first = run(7, false);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7, true), first);
    EXPECT_NE(run(8, false), first);
}

TEST(ParticleTest, TheObjectsEffectSaysWhenAndLocalParticlesMoveWithTheObject) {
    engine::LogCapture log;
    World world;
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Flames", "components": [{"type": "VisualEffect"},
            {"type": "ParticleEmitter", "rate": 30, "burst": 4, "lifetime": 5, "worldSpace": false}]}]})"),
                       "Fx");
    auto* e = world.findFirst<ParticleEmitter>();
    auto* effect = world.findFirst<VisualEffect>();
    steps(world, 30);
    EXPECT_TRUE(e->particles().empty()) << "the effect does not play";
    effect->play();
    steps(world, 30);
    EXPECT_EQ(e->particles().size(), 4u + 15u);
    // Particles in the object's space go where the object goes.
    const glm::vec3 was = e->worldPosition(e->particles()[0]);
    e->object().localPosition += glm::vec3(10, 0, 0);
    EXPECT_NEAR(e->worldPosition(e->particles()[0]).x, was.x + 10.0f, 1e-4);
    // Stopped, the living ones live on and no more are born; a new play bursts again.
    effect->stop();
    steps(world, 30);
    EXPECT_EQ(e->particles().size(), 19u);
    effect->play();
    steps(world, 1);
    EXPECT_EQ(e->particles().size(), 19u + 4u);
}

TEST(ParticleTest, HidingOrDestroyingTheOwnerEndsItsParticles) {
    engine::LogCapture log;
    World world;
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Burst", "components": [{"type": "ParticleEmitter", "rate": 0, "burst": 50, "lifetime": 10}]},
        {"name": "Sparks", "components": [{"type": "ParticleEmitter", "rate": 60, "lifetime": 10}]}]})"),
                       "Fx");
    steps(world, 10);
    Object* burst = world.findObject("Burst");
    auto* emitter = burst->get<ParticleEmitter>();
    ASSERT_EQ(emitter->particles().size(), 50u);
    burst->setOwnActive(false);
    EXPECT_TRUE(emitter->particles().empty());
    burst->setOwnActive(true);  // shown again: one new burst
    steps(world, 1);
    EXPECT_EQ(emitter->particles().size(), 50u);

    // A copy bursts on its own; destroying it takes its particles with it.
    Object* copy = world.clone(*burst, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    world.destroy(copy, 0.5);
    steps(world, 1);
    EXPECT_EQ(copy->get<ParticleEmitter>()->particles().size(), 50u);
    steps(world, 30);
    int living = 0;
    world.walkActive([&](Object& o) {
        if (auto* e = o.get<ParticleEmitter>()) living += static_cast<int>(e->particles().size());
        return false;
    });
    EXPECT_EQ(living, 50 + static_cast<int>(world.findObject("Sparks")->get<ParticleEmitter>()->particles().size()));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST(ParticleTest, SettingsOutOfRangeAreNamedAndBroughtIntoRange) {
    engine::LogCapture log;
    World world;
    ParticleEmitter* e = emitterIn(world, R"({"type": "ParticleEmitter", "rate": -5, "burst": -1, "lifetime": -2,
        "maxParticles": 1000000})");
    EXPECT_TRUE(log.contains("/Fire ParticleEmitter.rate is -5"));
    EXPECT_TRUE(log.contains("/Fire ParticleEmitter.burst is -1"));
    EXPECT_TRUE(log.contains("/Fire ParticleEmitter.lifetime is -2"));
    EXPECT_TRUE(log.contains("/Fire ParticleEmitter.maxParticles is 1000000, above the limit of 10000"));
    EXPECT_EQ(e->rate, 0.0f);
    EXPECT_EQ(e->maxParticles, ParticleEmitter::kParticleLimit);
    steps(world, 30);
    EXPECT_TRUE(e->particles().empty());
}

}  // namespace

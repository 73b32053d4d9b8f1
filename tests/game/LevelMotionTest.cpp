// What moves in the shipped level scene: a scare prop stands still until the player walks into its
// scare and then keeps moving; a fire's particles come and go with the fire; the death and hit
// effects are real effects that burst and end with their copies; every path carries its gizmo.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/VisualEffect.h"
#include "engine/physics/Character.h"
#include "game/level/FlameControl.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/SpwanEffect.h"
#include "game/level/TriggerDetector.h"
#include "game/level/WaypointPathGizmo.h"

using engine::Object;
using engine::ParticleEmitter;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

template <class T>
void collect(Object& o, std::vector<T*>& out) {
    for (const auto& c : o.components())
        if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    for (Object* child : o.children()) collect(*child, out);
}

std::string errors(const engine::LogCapture& log) {
    std::string out;
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
}

class LevelMotionTest : public ::testing::Test {
protected:
    void start(int level) {
        world.prefs().writeInt("CurrentLevel", level);
        world.prefs().writeInt("StoryCutscene", 1);
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene("Gameplay"));
        world.step(kDt);
        gm = world.findFirst<GameManager>();
        ASSERT_NE(gm, nullptr);
    }
    void stepFor(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) world.step(kDt);
    }
    // The angle in degrees between the object's placement now and `was`.
    static float turnedFrom(const Object& o, const glm::quat& was) {
        return glm::degrees(glm::angle(glm::inverse(was) * o.localRotation));
    }

    engine::LogCapture log;
    World world{engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR}};
    GameManager* gm = nullptr;
};

TEST_F(LevelMotionTest, AScarePropStandsStillUntilItsScareThenRocksOn) {
    start(0);
    for (int frame = 0; frame < 25 * 60 && !gm->CurrentPlayer->activeInTree(); ++frame) world.step(kDt);
    ASSERT_TRUE(gm->CurrentPlayer->activeInTree());

    std::vector<TriggerDetector*> volumes;
    collect(*gm->Levels[0], volumes);
    TriggerDetector* scare = nullptr;
    for (TriggerDetector* v : volumes)
        if (v->Name == NameType::EnableAnimator && !scare) scare = v;
    ASSERT_NE(scare, nullptr);
    Object& prop = scare->objectAnimator->object();
    const glm::quat rest = prop.localRotation;
    const glm::vec3 restAt = prop.localPosition;
    stepFor(1.0);
    EXPECT_EQ(prop.localRotation, rest);

    // The player walks into the scare's volume: the prop's animator comes on and its clip starts.
    gm->CurrentPlayer->get<engine::Character>()->warp(scare->object().position() - glm::vec3(0, 1.0f, 0));
    for (int frame = 0; frame < 10 && !scare->objectAnimator->enabled(); ++frame) world.step(kDt);
    ASSERT_TRUE(scare->objectAnimator->enabled());
    EXPECT_FALSE(scare->objectAnimator->playingClip().empty());

    // Over a second and a half it tips both ways from its rest, by more than a few degrees, on the spot.
    float most = 0.0f;
    int forward = 0, back = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world.step(kDt);
        most = std::max(most, turnedFrom(prop, rest));
        const float tip = glm::degrees(glm::eulerAngles(prop.localRotation)).x;
        forward += tip > 3.0f;
        back += tip < -3.0f;
    }
    EXPECT_GT(most, 8.0f);
    EXPECT_GT(forward, 0);
    EXPECT_GT(back, 0);
    EXPECT_EQ(prop.localPosition, restAt);
    // It loops: still rocking long after.
    stepFor(6.0);
    EXPECT_FALSE(scare->objectAnimator->playingClip().empty());
    EXPECT_EQ(errors(log), "");
}

TEST_F(LevelMotionTest, AFiresParticlesComeAndGoWithTheFire) {
    start(2);
    std::vector<FlameControl*> fires;
    collect(*gm->Levels[2], fires);
    ASSERT_FALSE(fires.empty());
    std::vector<ParticleEmitter*> parts;
    collect(fires[0]->object(), parts);
    ASSERT_EQ(parts.size(), 2u) << "flames and embers";
    auto living = [&] {
        std::size_t n = 0;
        for (ParticleEmitter* p : parts) n += p->particles().size();
        return n;
    };
    stepFor(0.9);
    EXPECT_EQ(living(), 0u) << "not yet lit";
    stepFor(1.0);  // 1.9 s: burning since 1 s
    EXPECT_GT(living(), 20u);
    for (ParticleEmitter* p : parts) EXPECT_TRUE(p->additive) << p->object().path();
    stepFor(2.6);  // 4.5 s: out since 3 s, longer than a flame lives
    EXPECT_EQ(living(), 0u);
    stepFor(1.0);  // 5.5 s: lit again
    EXPECT_GT(living(), 20u);
    EXPECT_EQ(errors(log), "");
}

TEST_F(LevelMotionTest, TheDeathAndHitEffectsBurstAndEndWithTheirCopies) {
    start(0);
    auto* player = gm->Player[0]->get<PlayerController>();
    ASSERT_NE(player, nullptr);
    Object* failEnemy = world.activeScene()->findPath("/FailCutscene/Enemy0");
    ASSERT_NE(failEnemy, nullptr);
    auto* spawner = failEnemy->get<SpwanEffect>();
    ASSERT_NE(spawner, nullptr);
    for (Object* effect : {player->DeathEffect.get(), spawner->Effect.get()}) {
        ASSERT_NE(effect, nullptr);
        SCOPED_TRACE(effect->name());
        // As the trap and the hit do: a copy at a place, destroyed 2 s later.
        Object* copy = world.clone(*effect, glm::vec3(3, 1, 3), glm::quat(1, 0, 0, 0));
        const engine::Ref<Object> held(copy);
        world.destroy(copy, 2.0);
        world.step(kDt);
        auto* burst = copy->getInChildren<ParticleEmitter>();
        ASSERT_NE(burst, nullptr);
        EXPECT_GE(burst->particles().size(), static_cast<std::size_t>(burst->burst));
        EXPECT_GT(burst->burst, 10);
        stepFor(2.0);
        EXPECT_FALSE(held) << "the copy and its particles are gone";
    }
    EXPECT_EQ(errors(log), "");
}

TEST_F(LevelMotionTest, EveryLevelsPathCarriesItsGizmo) {
    start(0);
    for (int level = 0; level < gm->Levels.length(); ++level) {
        SCOPED_TRACE(level);
        auto* lc = gm->Levels[level]->get<LevelController>();
        ASSERT_NE(lc, nullptr);
        auto* gizmo = lc->Waypoints->get<WaypointPathGizmo>();
        ASSERT_NE(gizmo, nullptr);
        // The level shown draws its whole path, from the parent through every waypoint.
        if (level == 0) {
            EXPECT_EQ(gizmo->pathPoints().size(), lc->Waypoints->children().size() + 1);
        }
    }
}

}  // namespace

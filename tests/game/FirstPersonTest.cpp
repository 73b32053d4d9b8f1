// The shipped level seen through the character's eyes: the shown camera sits at the eyes of each
// character, inside its capsule, and leaves its body out; the quality choice's far clips reach both
// rig cameras; a drag on the screen's free part turns the view, one on a control does not.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterInput.h"
#include "engine/platform/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectArea.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"

using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

void meshesUnder(Object& o, std::vector<engine::MeshRenderer*>& out) {
    if (auto* m = o.get<engine::MeshRenderer>()) out.push_back(m);
    for (Object* child : o.children()) meshesUnder(*child, out);
}

// The distance from `point` to the segment between the centres of a capsule's end spheres.
float fromAxis(const engine::CapsuleCollider& capsule, const Object& owner, glm::vec3 point) {
    const glm::vec3 local = glm::inverse(owner.rotation()) * (point - owner.position()) - capsule.center;
    const float half = std::max(capsule.height * 0.5f - capsule.radius, 0.0f);
    const glm::vec3 nearest(0.0f, std::clamp(local.y, -half, half), 0.0f);
    return glm::distance(local, nearest);
}

class FirstPersonTest : public ::testing::Test {
protected:
    // Level 0 with character `player`, played from the end of the enemy's intro run.
    void start(int player, int quality = 1) {
        world.prefs().writeInt("CurrentLevel", 0);
        world.prefs().writeInt("StoryCutscene", 1);
        world.prefs().writeInt("isTutorial", 1);
        world.prefs().writeInt("CurrentPlayer", player);
        world.prefs().writeInt("QualityIndex", quality);
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene("Gameplay"));
        world.step(kDt);
        gm = world.findFirst<GameManager>();
        ASSERT_NE(gm, nullptr);
        for (int frame = 0; frame < 30 * 60 && !gm->PlayerControls->activeInTree(); ++frame) world.step(kDt);
        ASSERT_TRUE(gm->PlayerControls->activeInTree());
    }
    PlayerController& rig() { return *gm->CurrentPlayer->get<PlayerController>(); }
    Object& ui(const std::string& path) { return *world.activeScene()->findPath("/UI/PlayerControls/" + path); }
    void drag(glm::vec2 from, glm::vec2 by) {
        auto& input = world.service<engine::TouchInput>();
        input.pointerDown(0, from);
        input.pointerMove(0, from + by);
        input.pointerUp(0, from + by);
        world.step(kDt);
    }
    float heading() {
        const glm::vec3 f = gm->CurrentPlayer->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::LogCapture log;
    World world{engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR}};
    GameManager* gm = nullptr;
};

TEST_F(FirstPersonTest, TheShownCameraSitsAtEachCharactersEyesInsideItsCapsuleAndLeavesItsBodyOut) {
    for (int player = 0; player < 3; ++player) {
        SCOPED_TRACE("character " + std::to_string(player));
        start(player);
        Object& character = *gm->CurrentPlayer;
        const engine::Camera* shown = engine::Camera::shown(world);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown, rig().backCamera.get());
        const Object& eyes = shown->object();

        // At the height of the model's eyes, looking where the character looks.
        const Object* eye = world.activeScene()->findPath("/" + character.name() + "/SimpleMesh/EyeLeft");
        ASSERT_NE(eye, nullptr);
        EXPECT_NEAR(eyes.position().y - character.position().y, eye->position().y - character.position().y, 0.01f);
        EXPECT_GT(glm::dot(eyes.forward(), character.forward()), 0.999f);

        // The near plane, at the widest screen a phone has (2400 x 1080) and tilted as far as the look
        // goes, stays inside the capsule, which keeps every wall out of it.
        const auto& capsule = *character.get<engine::CapsuleCollider>();
        const float tanHalf = std::tan(glm::radians(shown->fieldOfView * 0.5f));
        const float aspect = 2400.0f / 1080.0f;
        const float reach = shown->nearClip * std::sqrt(1.0f + tanHalf * tanHalf * (1.0f + aspect * aspect));
        EXPECT_LE(fromAxis(capsule, character, eyes.position()) + reach, capsule.radius);

        // The character's own meshes show in the front camera only.
        std::vector<engine::MeshRenderer*> meshes;
        meshesUnder(character, meshes);
        ASSERT_FALSE(meshes.empty());
        for (const engine::MeshRenderer* m : meshes) {
            EXPECT_FALSE(shown->showsLayer(m->object().layer)) << m->object().path();
            EXPECT_TRUE(rig().frontCamera->showsLayer(m->object().layer)) << m->object().path();
        }
    }
}

TEST_F(FirstPersonTest, TheQualityChoicesFarClipsReachTheShownCameraAndTheFrontCamera) {
    struct Case {
        int quality;
        float shown, front;
    };
    const Case cases[] = {{0, 10.0f, 15.0f}, {1, 15.0f, 25.0f}, {2, 25.0f, 35.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        start(0, c.quality);
        EXPECT_FLOAT_EQ(engine::Camera::shown(world)->farClip, c.shown);
        EXPECT_FLOAT_EQ(rig().frontCamera->farClip, c.front);
        // Chosen again in the pause panel.
        const Case& other = cases[(c.quality + 1) % 3];
        gm->QualityManager(other.quality);
        world.step(kDt);
        EXPECT_FLOAT_EQ(engine::Camera::shown(world)->farClip, other.shown);
        EXPECT_FLOAT_EQ(rig().frontCamera->farClip, other.front);
    }
}

TEST_F(FirstPersonTest, ADragOnTheScreensFreePartTurnsTheViewAndOneOnAControlDoesNot) {
    start(0);
    const auto* events = world.findFirst<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    // The middle of the screen is free: the look area under the controls takes it.
    const glm::vec2 middle(640, 360);
    ASSERT_EQ(events->elementAt(middle), &ui("LookArea"));
    const float before = heading();
    // A quarter of the 1280-pixel width: a quarter of a half-circle to the right.
    drag(middle, {320, 0});
    EXPECT_NEAR(std::remainder(heading() - before - 45.0f, 360.0f), 0.0f, 0.05f);
    // Up far beyond the limit: the eyes tilt up 70 degrees and no more.
    drag(middle, {0, 1000});
    const auto* input = gm->CurrentPlayer->get<engine::CharacterInput>();
    EXPECT_NEAR(input->lookPitch(), 70.0f, 1e-3f);
    const glm::vec3 f = rig().backCamera->object().forward();
    EXPECT_NEAR(glm::degrees(std::asin(f.y)), 70.0f, 0.05f);

    // A drag that begins on the sprint button stays the button's.
    const float turned = heading();
    drag(ui("SprintButton").get<engine::RectArea>()->screenCenter(), {-200, -200});
    EXPECT_NEAR(heading(), turned, 1e-3f);
    EXPECT_NEAR(input->lookPitch(), 70.0f, 1e-3f);
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace

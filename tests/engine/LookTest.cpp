// Looking round in first person: a drag on the touch-input kit's look area turns the character and
// tilts its view within a limit, a drag that begins on a control above it stays that control's, and
// a character that keeps its facing moves along it and sideways. Also the fade of a shown panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/TouchJoystick.h"
#include "engine/ui/FadeOnShow.h"
#include "engine/ui/Image.h"

using engine::json;
using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

// On the default 1280 x 720 screen: a floor, a character with its eyes on a child, and the controls:
// a look area over the whole screen, then a joystick over the lower left quarter.
const char* kLevel = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 10}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Hero", "components": [
    {"type": "Character"},
    {"type": "CharacterInput", "view": "/Hero/Eyes", "facesMovement": false, "lookPitchLimit": 70}],
   "children": [{"name": "Eyes", "position": [0, 1.5, 0], "components": [{"type": "Camera"}]}]},
  {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
    {"name": "Controls", "components": [{"type": "RectArea", "size": [1280, 720]}], "children": [
      {"name": "LookArea", "components": [{"type": "RectArea", "size": [1280, 720]}, {"type": "TouchLookArea"}]},
      {"name": "Joystick", "components": [{"type": "RectArea", "anchoredPosition": [-320, -180], "size": [640, 360]},
                                          {"type": "TouchJoystick", "movementRange": 100}]}
    ]}
  ]}
]})";

class LookTest : public ::testing::Test {
protected:
    LookTest() {
        world.loadSceneNow(json::parse(kLevel), "Level");
        world.step(kDt);
    }
    Object& at(const std::string& path) { return *world.activeScene()->findPath(path); }
    // A finger going down at `from`, moving by `by` in one move, and lifting, all in one frame.
    void drag(glm::vec2 from, glm::vec2 by) {
        auto& input = world.service<engine::TouchInput>();
        input.pointerDown(0, from);
        input.pointerMove(0, from + by);
        input.pointerUp(0, from + by);
        world.step(kDt);
    }
    // Degrees the character faces to the right of +z.
    float heading() {
        const glm::vec3 f = at("/Hero").forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Degrees the eyes look above the horizontal.
    float eyesUp() {
        const glm::vec3 f = at("/Hero/Eyes").forward();
        return glm::degrees(std::asin(glm::clamp(f.y, -1.0f, 1.0f)));
    }

    World world;
};

TEST_F(LookTest, ADragTurnsTheCharacterSidewaysAndTiltsTheEyesWithinTheLimit) {
    const glm::vec2 middle{900, 500};  // on the look area alone
    struct Case {
        const char* what;
        std::vector<glm::vec2> drags;  // screen pixels, y up
        float heading, up;             // degrees after them
    };
    // A drag across the whole width (1280 pixels) turns half a circle: 7.1 pixels a degree.
    const Case cases[] = {
        {"a quarter of the width to the right: 45 degrees right", {{320, 0}}, 45.0f, 0.0f},
        {"a sixteenth to the left: 11.25 degrees left", {{-80, 0}}, -11.25f, 0.0f},
        {"up by 160 pixels: 22.5 degrees up, no turn", {{0, 160}}, 0.0f, 22.5f},
        {"down and right at once", {{160, -80}}, 22.5f, -11.25f},
        {"far up stops at 70 degrees", {{0, 600}}, 0.0f, 70.0f},
        {"far down stops at 70 degrees down", {{0, -400}, {0, -400}}, 0.0f, -70.0f},
        {"back down from the limit counts from the limit", {{0, 600}, {0, -160}}, 0.0f, 47.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.loadSceneNow(json::parse(kLevel), "Level");
        world.step(kDt);
        for (glm::vec2 by : c.drags) drag(middle, by);
        EXPECT_NEAR(heading(), c.heading, 0.01f);
        EXPECT_NEAR(eyesUp(), c.up, 0.01f);
        EXPECT_NEAR(at("/Hero").get<engine::CharacterInput>()->lookPitch(), c.up, 0.01f);
        // The eyes turn with the character and only tilt on their own: no roll, no sideways look.
        EXPECT_NEAR(
            glm::dot(at("/Hero/Eyes").rotation() * glm::vec3(1, 0, 0), at("/Hero").rotation() * glm::vec3(1, 0, 0)),
            1.0f, 1e-4f);
    }
}

TEST_F(LookTest, ADragThatBeginsOnTheJoystickMovesItAndLooksNowhere) {
    drag({300, 150}, {60, 0});
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
    EXPECT_NEAR(eyesUp(), 0.0f, 1e-4f);
    // The joystick took the drag until the finger lifted, which centred it again.
    EXPECT_FLOAT_EQ(at("/UI/Controls/Joystick").get<engine::TouchJoystick>()->offset().x, 0.0f);
    // A drag elsewhere still looks.
    drag({900, 150}, {64, 0});
    EXPECT_NEAR(heading(), 9.0f, 0.01f);
}

TEST_F(LookTest, ACharacterThatKeepsItsFacingMovesAlongItAndSidewaysWithoutTurning) {
    drag({900, 500}, {640, 0});  // now facing +x
    ASSERT_NEAR(heading(), 90.0f, 0.01f);
    auto& input = world.service<engine::TouchInput>();
    struct Case {
        glm::vec2 axes;
        glm::vec3 way;  // expected direction of movement
    };
    const Case cases[] = {{{0, 1}, {1, 0, 0}}, {{0, -1}, {-1, 0, 0}}, {{1, 0}, {0, 0, -1}}, {{-1, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.axes.x) + "," + std::to_string(c.axes.y));
        const glm::vec3 from = at("/Hero").position();
        input.setAxis("Horizontal", c.axes.x);
        input.setAxis("Vertical", c.axes.y);
        for (int i = 0; i < 30; ++i) world.step(kDt);
        input.setAxis("Horizontal", 0);
        input.setAxis("Vertical", 0);
        world.step(kDt);
        const glm::vec3 moved = at("/Hero").position() - from;
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), c.way), 0.999f);
        EXPECT_NEAR(heading(), 90.0f, 0.01f);
    }
}

TEST_F(LookTest, ADeadCharacterDoesNotLookRound) {
    at("/Hero").get<engine::Character>()->dead = true;
    drag({900, 500}, {320, 160});
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
    EXPECT_NEAR(eyesUp(), 0.0f, 1e-4f);
}

// --- the fade ---------------------------------------------------------------------------------------

const char* kPanel = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fade", "active": false, "components": [
      {"type": "RectArea", "size": [1280, 720]}, {"type": "Image", "color": [0, 0, 0, 0.8]},
      {"type": "FadeOnShow", "darkenTime": 0.4, "holdUntil": 0.6, "clearBy": 1.0}]}
  ]}
]})";

TEST(FadeOnShowTest, EachShowingDarkensHoldsAndClearsInScaledTime) {
    World world;
    world.loadSceneNow(json::parse(kPanel), "Panel");
    Object& panel = *world.activeScene()->findPath("/UI/Fade");
    const auto alpha = [&] { return panel.get<engine::Image>()->color.a; };
    const double dt = 0.05;
    // (seconds after showing, share of the image's own alpha of 0.8)
    const std::vector<std::pair<double, float>> expected = {{0.0, 0.0f},  {0.1, 0.25f}, {0.2, 0.5f},  {0.4, 1.0f},
                                                            {0.5, 1.0f},  {0.6, 1.0f},  {0.7, 0.75f}, {0.8, 0.5f},
                                                            {0.9, 0.25f}, {1.0, 0.0f},  {1.5, 0.0f}};
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        world.step(dt);
        panel.setOwnActive(true);  // between frames, as a routine or a trigger shows it
        double t = 0.0;
        for (const auto& [when, share] : expected) {
            while (t < when - 1e-9) {
                world.step(dt);
                t += dt;
            }
            EXPECT_NEAR(alpha(), 0.8f * share, 1e-4f) << "at " << when << " s";
        }
        // Hidden and shown again, it starts over from clear.
        panel.setOwnActive(false);
        EXPECT_NEAR(alpha(), 0.8f, 1e-6f);
    }
    // A paused game holds the fade.
    panel.setOwnActive(true);
    for (int i = 0; i < 4; ++i) world.step(dt);
    world.time().scale = 0.0;
    for (int i = 0; i < 20; ++i) world.step(dt);
    EXPECT_NEAR(alpha(), 0.8f * 0.5f, 1e-4f);
}

}  // namespace

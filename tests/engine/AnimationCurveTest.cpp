// Keyframed curves of animation clips: their sampling, and the animator moving objects with them in
// scaled time once it runs.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using engine::AnimationClip;
using engine::Animator;
using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(AnimationCurveTest, ACurveGoesStraightBetweenItsKeysAndHoldsItsEnds) {
    AnimationClip::Curve curve;
    // Listed out of time order, with two keys at 2 s: the value jumps there.
    curve.keys = {{2.0, {4, 0, 0}}, {0.5, {0, 0, 0}}, {1.5, {2, -2, 1}}, {2.0, {8, 0, 0}}};
    struct Case {
        double time;
        glm::vec3 expected;
    };
    for (Case c : {Case{-1.0, {0, 0, 0}}, Case{0.5, {0, 0, 0}}, Case{1.0, {1, -1, 0.5f}}, Case{1.5, {2, -2, 1}},
                   Case{1.75, {3, -1, 0.5f}}, Case{2.0, {8, 0, 0}}, Case{9.0, {8, 0, 0}}}) {
        SCOPED_TRACE(c.time);
        const glm::vec3 v = curve.sample(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5);
    }
    EXPECT_EQ(AnimationClip::Curve{}.sample(1.0), glm::vec3(0.0f));

    AnimationClip clip;
    clip.length = 1.0;
    clip.curves = {curve};
    EXPECT_DOUBLE_EQ(clip.playedLength(), 2.0) << "a clip lasts until its latest key";
}

// A rocking prop: the animator is off until something enables it, then its looping clip tips the
// prop to and fro and lifts a part below it; a one-shot clip ends on its last pose.
const char* const kPropScene = R"({"objects": [
    {"name": "Prop", "position": [5, 0, 0], "components": [
        {"type": "Animator", "enabled": false, "playOnStart": "Rock", "clips": [
            {"name": "Rock", "length": 1.0, "loop": true, "curves": [
                {"property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [20, 0, 0]},
                                                  {"time": 1.0, "value": [0, 0, 0]}]},
                {"path": "Seat/Cushion", "property": "Position",
                 "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 1.0, "value": [0, 2, 0]}]}]},
            {"name": "Grow", "curves": [
                {"property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.55, "value": [3, 3, 3]}]}]},
            {"name": "Turn", "curves": [
                {"property": 1, "keys": [{"time": 0, "value": [0, 90, 0]}]},
                {"path": "Nowhere", "property": "Position", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}
        ]}
    ], "children": [{"name": "Seat", "children": [{"name": "Cushion", "position": [0, 0.5, 0]}]}]}
]})";

class AnimatorCurveTest : public ::testing::Test {
public:
    void SetUp() override {
        world.loadSceneNow(engine::json::parse(kPropScene), "Props");
        prop = world.activeScene()->findPath("/Prop");
        cushion = world.activeScene()->findPath("/Prop/Seat/Cushion");
        animator = prop->get<Animator>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    float tilt() const { return glm::degrees(glm::eulerAngles(prop->localRotation)).x; }

    engine::LogCapture log;
    World world;
    Object* prop = nullptr;
    Object* cushion = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorCurveTest, TheClipMovesNothingUntilTheAnimatorIsEnabledThenRocksInScaledTime) {
    steps(120);
    EXPECT_EQ(prop->localRotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(cushion->localPosition, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(animator->playingClip(), "");

    animator->setEnabled(true);  // as a scare volume does
    EXPECT_EQ(animator->playingClip(), "Rock");
    steps(15);  // 0.25 s
    EXPECT_NEAR(tilt(), 10.0f, 1e-3);
    EXPECT_NEAR(cushion->localPosition.y, 1.25f, 1e-5);
    EXPECT_EQ(prop->localPosition, glm::vec3(5, 0, 0)) << "only the curves' properties change";
    steps(15);  // 0.5 s
    EXPECT_NEAR(tilt(), 20.0f, 1e-3);
    steps(45);  // 1.25 s: the next lap
    EXPECT_NEAR(tilt(), 10.0f, 1e-3);
    EXPECT_NEAR(cushion->localPosition.y, 1.25f, 1e-4);

    // Standing time, a disabled animator and a hidden prop hold the pose.
    world.time().scale = 0.0;
    steps(30);
    EXPECT_NEAR(tilt(), 10.0f, 1e-3);
    world.time().scale = 0.5;
    steps(30);  // 0.25 s of scaled time more
    EXPECT_NEAR(tilt(), 20.0f, 1e-3);
    world.time().scale = 1.0;
    animator->setEnabled(false);
    steps(20);
    EXPECT_NEAR(tilt(), 20.0f, 1e-3);
}

TEST_F(AnimatorCurveTest, AOneShotClipEndsOnItsLastPoseAndAPathToNothingIsAnError) {
    animator->setEnabled(true);
    animator->play("Grow");
    steps(30);  // 0.5 s
    EXPECT_NEAR(prop->localScale.x, 1.0f + 2.0f * 0.5f / 0.55f, 1e-4);
    steps(4);  // past 0.55 s between two frames: the end pose exactly, then the clip is over
    EXPECT_EQ(prop->localScale, glm::vec3(3.0f));
    EXPECT_EQ(animator->playingClip(), "");
    prop->localScale = glm::vec3(1.0f);
    steps(5);
    EXPECT_EQ(prop->localScale, glm::vec3(1.0f)) << "an ended clip moves nothing";

    // A rotation key is in degrees about x, y, z as a scene file gives them: 90 about y faces +x.
    animator->play("Turn");
    EXPECT_TRUE(log.contains("/Prop Animator: clip \"Turn\" moves Nowhere, which is not below the animator's object"));
    steps(1);
    EXPECT_NEAR(prop->forward().x, 1.0f, 1e-5);
}

}  // namespace

// The tutorial chain: its routines on the level's controller and its two steps on the spawned
// character, in a pending and in a done tutorial.

#include <string>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/platform/TouchInput.h"
#include "game/level/GameManager.h"
#include "game/level/SceneLookup.h"

using leveltest::LevelFixture;
using leveltest::SceneOptions;

namespace {

constexpr const char* kMoveLine = "--------    get bt down   ";
const glm::vec3 kJumpSpot{-20.0f, 0.0f, -30.0f};
const glm::vec3 kAway{-10.0f, 0.0f, -40.0f};

class TutorialTest : public LevelFixture {
protected:
    // Level 0 with the intro seen and the enemy's intro run skipped; "isTutorial" as given (-1: absent).
    void startLevel(int isTutorial) {
        world.prefs().writeInt("StoryCutscene", 1);
        if (isTutorial >= 0) world.prefs().writeInt("isTutorial", isTutorial);
        SceneOptions options;
        options.characterInput = true;
        options.manager["playCutscene"] = false;
        load(options);
        frames(1);
        ASSERT_TRUE(gm().CurrentPlayer->activeInTree());
        character().warp(kAway);
        engine::Object* jump = world.create("JumpVolume");
        jump->tag = "ActiveJumpBt";
        jump->setPosition(kJumpSpot);
        auto* box = jump->add<engine::BoxCollider>();
        box->size = glm::vec3(2.0f);
        box->isTrigger = true;
        frames(1);
    }
    engine::Character& character() const { return level::componentOn<engine::Character>(*gm().CurrentPlayer); }
    bool on(const engine::Ref<engine::Object>& o) const { return o->ownActive(); }
    // The axis leaves 0 for one frame and comes back.
    void move(const char* axis) {
        world.service<engine::TouchInput>().setAxis(axis, 0.5f);
        frames(1);
        world.service<engine::TouchInput>().setAxis(axis, 0.0f);
        frames(1);
    }
    void press(const char* button) {
        world.service<engine::TouchInput>().press(button);
        frames(1);
        world.service<engine::TouchInput>().release(button);
        frames(1);
    }
    void enterJumpVolume() {
        character().warp(kAway);
        frames(1);
        character().warp(kJumpSpot);
        frames(1);
    }
    int moveLines() const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.text == kMoveLine;
        return n;
    }
};

TEST_F(TutorialTest, TheFirstMoveWhileTheHintShowsAnswersIt) {
    startLevel(-1);
    ASSERT_EQ(world.prefs().readInt("firstT", 7), 0);

    // A move while the hint is hidden leaves it unanswered.
    move("Vertical");
    EXPECT_EQ(world.prefs().readInt("firstT"), 0);
    EXPECT_EQ(moveLines(), 0);

    for (const char* axis : {"Horizontal", "Vertical"}) {
        SCOPED_TRACE(axis);
        world.prefs().writeInt("firstT", 0);
        gm().tutorialMoveAroundHand->setOwnActive(true);
        frames(1);
        EXPECT_TRUE(on(gm().tutorialMoveAroundHand));  // held axes do not count: only leaving 0
        world.service<engine::TouchInput>().setAxis(axis, -0.3f);
        frames(1);
        EXPECT_FALSE(on(gm().tutorialMoveAroundHand));
        EXPECT_EQ(world.prefs().readInt("firstT"), 1);
        world.service<engine::TouchInput>().setAxis(axis, 0.0f);
        frames(1);
    }
    EXPECT_EQ(moveLines(), 2);

    // Once answered, the hint shown again by a second move-around volume stays up.
    gm().tutorialMoveAroundHand->setOwnActive(true);
    move("Horizontal");
    EXPECT_TRUE(on(gm().tutorialMoveAroundHand));
    EXPECT_EQ(moveLines(), 2);
}

TEST_F(TutorialTest, TheChainRunsItsStepsInAPendingLevel) {
    startLevel(0);
    EXPECT_FALSE(on(gm().SprintButton));
    EXPECT_FALSE(on(gm().jumpButton));

    // The enemy's intro end: the sprint button and its hint 1 s later.
    gm().OnStartTutorial();
    run(0.95);
    EXPECT_FALSE(on(gm().SprintButton));
    run(0.1);
    EXPECT_TRUE(on(gm().SprintButton));
    EXPECT_TRUE(on(gm().handTutorialSprint));

    // After the move hint: 1.5 s later the move area gives way to the sprint button and its hint.
    gm().moveTouchArea->setOwnActive(true);
    gm().SprintButton->setOwnActive(false);
    gm().handTutorialSprint->setOwnActive(false);
    gm().AfterCheckMoveAroundButtons();
    run(1.45);
    EXPECT_TRUE(on(gm().moveTouchArea));
    EXPECT_FALSE(on(gm().SprintButton));
    run(0.1);
    EXPECT_FALSE(on(gm().moveTouchArea));
    EXPECT_TRUE(on(gm().SprintButton));
    EXPECT_TRUE(on(gm().handTutorialSprint));

    // The jump volume hides the sprint hint and brings the jump button and its hint, every time.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        gm().handTutorialSprint->setOwnActive(true);
        enterJumpVolume();
        EXPECT_FALSE(on(gm().handTutorialSprint));
        EXPECT_TRUE(on(gm().jumpButton));
        EXPECT_TRUE(on(gm().handTutorialjump));
        press("Jump");
        EXPECT_FALSE(on(gm().handTutorialjump));
    }

    // "Sprint" and "Jump" in one frame: both hints go and the move area comes back.
    gm().handTutorialSprint->setOwnActive(true);
    gm().handTutorialjump->setOwnActive(true);
    world.service<engine::TouchInput>().press("Sprint");
    world.service<engine::TouchInput>().press("Jump");
    frames(1);
    EXPECT_FALSE(on(gm().handTutorialSprint));
    EXPECT_FALSE(on(gm().handTutorialjump));
    EXPECT_TRUE(on(gm().moveTouchArea));
}

TEST_F(TutorialTest, ADoneTutorialChangesNothing) {
    startLevel(1);
    world.prefs().writeInt("firstT", 0);
    // The level start leaves the buttons as the scene has them.
    EXPECT_TRUE(on(gm().SprintButton));
    EXPECT_TRUE(on(gm().jumpButton));

    gm().tutorialMoveAroundHand->setOwnActive(true);
    gm().handTutorialSprint->setOwnActive(true);
    gm().handTutorialjump->setOwnActive(true);
    gm().jumpButton->setOwnActive(false);
    move("Vertical");
    press("Jump");
    press("Sprint");
    enterJumpVolume();
    EXPECT_TRUE(on(gm().tutorialMoveAroundHand));
    EXPECT_TRUE(on(gm().handTutorialSprint));
    EXPECT_TRUE(on(gm().handTutorialjump));
    EXPECT_FALSE(on(gm().jumpButton));
    EXPECT_FALSE(on(gm().moveTouchArea));
    EXPECT_EQ(world.prefs().readInt("firstT"), 0);
    EXPECT_EQ(moveLines(), 0);
}

TEST_F(TutorialTest, TheStepsStopWithinTheLevelOnceTheTutorialIsDone) {
    startLevel(0);
    gm().tutorialMoveAroundHand->setOwnActive(true);
    gm().handTutorialjump->setOwnActive(false);
    world.prefs().writeInt("isTutorial", 1);  // as the first win stores it
    move("Horizontal");
    enterJumpVolume();
    EXPECT_TRUE(on(gm().tutorialMoveAroundHand));
    EXPECT_FALSE(on(gm().jumpButton));
    EXPECT_FALSE(on(gm().handTutorialjump));
    EXPECT_EQ(world.prefs().readInt("firstT"), 0);
}

TEST_F(TutorialTest, TheStepsBelongToTheSpawnedCharacterOnly) {
    startLevel(0);
    gm().handTutorialjump->setOwnActive(false);
    // A second copy of the template, not spawned by the level, carries no tutorial steps.
    engine::Object* copy = world.clone(*find("/Templates/Player1"), kAway, glm::quat(1, 0, 0, 0));
    copy->setOwnActive(true);
    character().warp(kAway + glm::vec3(0.0f, 0.0f, -10.0f));
    frames(1);
    copy->get<engine::Character>()->warp(kJumpSpot);
    frames(1);
    EXPECT_FALSE(on(gm().jumpButton));
    EXPECT_FALSE(on(gm().handTutorialjump));
    // The spawned one has them.
    enterJumpVolume();
    EXPECT_TRUE(on(gm().jumpButton));
    EXPECT_TRUE(on(gm().handTutorialjump));
}

}  // namespace

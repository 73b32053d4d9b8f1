// The trigger volumes of a level: the player filter, each kind's effect, the trap's timeline, the
// scary pictures and what becomes of each volume.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Character.h"
#include "engine/ui/Image.h"
#include "engine/render/Light.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"
#include "game/level/TriggerDetector.h"

using leveltest::LevelFixture;
using leveltest::SceneOptions;

namespace {

// Volumes stand along this row, well away from the enemy's path along +x.
glm::vec3 spot(int i) { return {-20.0f - 5.0f * static_cast<float>(i), 0.0f, -30.0f}; }
// A resting place about 14 units from spot(0) and further from the later spots, so a character
// parked here touches none of the 2-unit volumes the tests create.
const glm::vec3 kAway{-10.0f, 0.0f, -40.0f};

// Shared setup for the volume tests. A test starts a level, places volumes with volume(), lets a
// frame pass so they arm, then warps the player in with enter() and reads the result from the game
// manager, the prefs and the sound history.
class TriggerDetectorTest : public LevelFixture {
protected:
    // The assertion stops just this helper when it fails, since a fatal gtest failure returns from
    // the enclosing function. The character is then parked at kAway, with a frame to settle, so
    // that a later warp into a spot counts as an entry.
    void startLevel(int level, SceneOptions options = {}) {
        playLevel(level, options);
        ASSERT_TRUE(gm().CurrentPlayer->activeInTree());
        character().warp(kAway);
        frames(1);
    }
    engine::Character& character() const { return level::componentOn<engine::Character>(*gm().CurrentPlayer); }

    // A trigger volume of `kind` at spot(i), armed from the next frame.
    TriggerDetector& volume(NameType kind, int i, const std::string& name = "Volume") {
        // No frame runs in here, so a caller can still fill in objectAnimator, jumpScareObject or
        // Light on the returned detector before its first frame. The light test depends on that
        // order.
        engine::Object* o = world.create(name);
        o->setPosition(spot(i));
        auto* box = o->add<engine::BoxCollider>();
        box->size = glm::vec3(2.0f);
        box->isTrigger = true;
        auto* detector = o->add<TriggerDetector>();
        detector->Name = kind;
        return *detector;
    }
    // The player's character steps into spot(i) (and out again first when `leaveFirst`).
    void enter(int i, bool leaveFirst = false) {
        // Needed when the character may already stand in a volume, because it is the step inside
        // that sets one off, not standing there. The frame in between matters: two warps within
        // one frame would leave just the last position to be seen.
        if (leaveFirst) {
            character().warp(kAway);
            frames(1);
        }
        character().warp(spot(i));
        frames(1);
    }
    // Counts one-shot plays of the clip from the sound manager's effects object. The history is
    // static and grows over a test, so tests that count per case clear it first.
    int effects(const std::string& clip) const {
        int n = 0;
        for (const auto& play : engine::AudioSource::history())
            n += play.once && play.clip == clip && play.object == "Kept:/SoundManager/Effects";
        return n;
    }
    int fired(const engine::Object& object, const std::string& trigger) const {
        int n = 0;
        for (const auto& t : level::componentOn<engine::Animator>(object).firedTriggers()) n += t == trigger;
        return n;
    }
    // Objects named `name` among the Gameplay scene's roots that are active.
    int activeRoots(const std::string& name) const {
        // Inactive objects are skipped, so a result of 0 holds both for an effect that was
        // destroyed and for one that was switched off.
        int n = 0;
        for (engine::Object* o : world.findScene("Gameplay")->roots()) n += o->name() == name && o->activeInTree();
        return n;
    }
    std::string text(const engine::Ref<engine::Text>& t) const { return t->text; }
    // Replaces the list with sprites whose path carries their index, which lets shownPicture()
    // tell which entry was picked.
    void setPictures(int count) {
        gm().ScaryImages.clear();
        for (int i = 0; i < count; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->path = "picture" + std::to_string(i);
            gm().ScaryImages.push_back(sprite);
        }
    }
    std::string shownPicture() const {
        const auto& sprite = level::componentOn<engine::Image>(*gm().ScaryPicture).sprite;
        return sprite ? sprite->path : "";
    }
};

// All seven volumes share spot(0), so one step there reaches every kind at once. Strangers pass
// through first and must change nothing; the player's entry at the end proves that the same
// volumes were armed all along.
TEST_F(TriggerDetectorTest, OnlyATaggedPlayerWithACharacterSetsOffAVolume) {
    startLevel(1);
    setPictures(2);
    const NameType kinds[] = {NameType::WinPoint,     NameType::Fail,           NameType::EnableAnimator,
                              NameType::EnableObject, NameType::ScaryPicture,   NameType::DisableAnimator,
                              NameType::MoveAroundTutorial};
    engine::Object* scare = world.create("ScareObject");
    scare->setOwnActive(false);
    engine::Object* prop = world.create("Prop");
    auto* propAnimator = prop->add<engine::Animator>();
    propAnimator->setEnabled(false);
    std::vector<engine::Object*> volumes;
    for (NameType kind : kinds) {
        TriggerDetector& v = volume(kind, 0);
        // Each volume gets both targets, whatever its kind, so a kind that wrongly reacted would
        // have something to change.
        v.objectAnimator = propAnimator;
        v.jumpScareObject = scare;
        volumes.push_back(&v.object());
    }

    struct Case {
        const char* name;
        const char* tag;
        bool character;  // a Character body, else a navigation agent with a sphere
    };
    const Case cases[] = {{"a player tag without a character", "Player", false},
                          {"a character with another tag", "Enemy", true},
                          {"a character tagged in another case", "player", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* stranger = world.create("Stranger");
        stranger->tag = c.tag;
        stranger->setPosition(kAway);
        // The body without a character still gets a sphere, so it has a shape that can touch the
        // volume; what it lacks is the Character component.
        if (c.character) {
            stranger->add<engine::Character>();
        } else {
            stranger->add<engine::NavAgent>();
            stranger->add<engine::SphereCollider>()->radius = 0.5f;
        }
        frames(2);
        stranger->setPosition(spot(0));
        frames(2);
        // The stranger leaves and is destroyed before the next case, so no case starts with a body
        // left in the volumes.
        stranger->setPosition(kAway);
        frames(1);
        world.destroy(stranger);
        frames(1);
    }
    // Four seconds cover the 3 s until the fail panel and the 3.5 s a scary picture stays up.
    run(4.0);  // past any delayed step
    for (engine::Object* v : volumes) EXPECT_TRUE(v->ownActive()) << v->get<TriggerDetector>()->className();
    EXPECT_FALSE(gm().win);
    EXPECT_FALSE(enemy().gameFail);
    EXPECT_FALSE(character().dead);
    EXPECT_TRUE(gm().PlayerControls->ownActive());
    EXPECT_FALSE(gm().Fail_Panel->ownActive());
    EXPECT_FALSE(scare->ownActive());
    EXPECT_FALSE(propAnimator->enabled());
    EXPECT_FALSE(gm().tutorialMoveAroundHand->ownActive());
    EXPECT_FALSE(gm().ScaryPicture->ownActive());
    // A picture wrongly shown would be hidden again by now, but its sound would still be in the
    // history.
    EXPECT_EQ(effects("audio/trap.wav") + effects("audio/scare.wav"), 0);

    // The player's own character sets them off.
    enter(0);
    EXPECT_TRUE(gm().win);
    EXPECT_TRUE(character().dead);
    EXPECT_TRUE(scare->ownActive());
    // The DisableAnimator volume was entered too and holds the same animator, yet it ends enabled:
    // that kind works on its Light list, not on objectAnimator.
    EXPECT_TRUE(propAnimator->enabled());
    EXPECT_TRUE(gm().ScaryPicture->ownActive());
}

// Checks lie just before and just after each step: the death effect goes at about 2 s, the fail
// panel opens at about 3 s and the retry part follows 3 s later, at about 6 s.
TEST_F(TriggerDetectorTest, TheTrapRoadRunsItsTimelineAndEndsInTheFailPanel) {
    SceneOptions options;
    // The failed event is counted with ads on; the test that leaves them off expects none.
    options.ads = true;
    startLevel(2, options);
    volume(NameType::Fail, 0, "Trap");
    frames(1);
    // Without this the later check that the music has stopped could pass on music that never
    // played.
    ASSERT_TRUE(SoundManager::Instance()->musicPlayer->playing());
    // The effect is expected half a unit above the point the character was warped to.
    const glm::vec3 deathPoint = spot(0) + glm::vec3(0.0f, 0.5f, 0.0f);

    enter(0);  // t = 0
    frames(1);  // the sound starts in the next frame
    EXPECT_EQ(effects("audio/trap.wav"), 1);
    EXPECT_TRUE(enemy().gameFail);
    EXPECT_TRUE(level::componentOn<engine::NavAgent>(*gm().Enemy).stopped);
    EXPECT_EQ(fired(*gm().Enemy, "idle"), 1);
    EXPECT_FALSE(gm().PlayerControls->ownActive());
    EXPECT_TRUE(character().dead);
    ASSERT_EQ(activeRoots("DeathEffect"), 1);
    for (engine::Object* o : world.findScene("Gameplay")->roots()) {
        if (o->name() != "DeathEffect") continue;
        EXPECT_LT(glm::distance(o->position(), deathPoint), 1e-4f);
    }
    // No fade, no cutscene, nobody hidden, no caught sound; the trap stays armed.
    EXPECT_TRUE(gm().CurrentPlayer->ownActive());
    EXPECT_TRUE(gm().Enemy->ownActive());
    EXPECT_FALSE(gm().FadePanel->ownActive());
    EXPECT_FALSE(gm().FailCutscene->ownActive());
    EXPECT_EQ(effects("audio/caught.wav"), 0);
    EXPECT_TRUE(gm().takeDamage);
    EXPECT_TRUE(shown("/Trap"));

    run(1.9);
    EXPECT_EQ(activeRoots("DeathEffect"), 1);
    run(0.2);  // 2.1 s
    EXPECT_EQ(activeRoots("DeathEffect"), 0);
    run(0.85);  // 2.95 s
    EXPECT_FALSE(gm().Fail_Panel->ownActive());
    EXPECT_EQ(events("level_2_failed"), 0);
    EXPECT_TRUE(SoundManager::Instance()->musicPlayer->playing());
    run(0.1);  // 3.05 s
    EXPECT_TRUE(gm().Fail_Panel->ownActive());
    // The prefs start without these counters, so the first failure stores 1 in both, and the texts
    // shown carry that same number.
    EXPECT_EQ(world.prefs().readInt("FailedCount"), 1);
    EXPECT_EQ(world.prefs().readInt("TipsCount"), 1);
    EXPECT_EQ(text(gm().FailedTextGameobject), "fail 1");
    EXPECT_EQ(text(gm().TipsTextGameobject[1]), "tip 1");
    EXPECT_EQ(events("level_2_failed"), 1);
    EXPECT_FALSE(SoundManager::Instance()->musicPlayer->playing());
    EXPECT_FALSE(gm().failMenuRetryPar->ownActive());
    EXPECT_FALSE(gm().FadePanel->ownActive());
    run(2.9);  // 5.95 s
    EXPECT_FALSE(gm().failMenuRetryPar->ownActive());
    run(0.1);
    EXPECT_TRUE(gm().failMenuRetryPar->ownActive());
    // The body still lies in the armed trap during these 5 s, so this shows that staying inside
    // does not run the timeline again.
    run(5.0);
    EXPECT_EQ(events("level_2_failed"), 1);
    EXPECT_EQ(effects("audio/trap.wav"), 1);
}

TEST_F(TriggerDetectorTest, ADeadCharacterDoesNotDieAgain) {
    SceneOptions options;
    options.ads = true;
    startLevel(3, options);
    TriggerDetector& first = volume(NameType::Fail, 0, "Trap");
    frames(1);
    enter(0);
    ASSERT_TRUE(character().dead);

    // A second trap reaches the body where it lies, and the first one flares up around it again.
    volume(NameType::Fail, 0, "Fire");
    frames(1);
    auto* collider = first.object().get<engine::BoxCollider>();
    // Switching the collider off for a frame and on again makes the volume meet the body anew
    // without moving it.
    collider->setEnabled(false);
    frames(1);
    collider->setEnabled(true);
    frames(1);
    // Long enough for a second failure to reach its panel 3 s after the flare-up, which would
    // raise both counts to 2.
    run(7.0);
    EXPECT_EQ(events("level_3_failed"), 1);
    EXPECT_EQ(world.prefs().readInt("FailedCount"), 1);
    EXPECT_EQ(effects("audio/trap.wav"), 1);
}

TEST_F(TriggerDetectorTest, ATrapDuringTheGraceTimeDoesNothingAndStaysArmed) {
    SceneOptions options;
    options.ads = true;
    startLevel(1, options);
    volume(NameType::Fail, 0, "Trap");
    gm().takeDamage = false;  // as a revive leaves it
    frames(1);
    enter(0);
    // Past the 3 s at which a trap that had fired would open the panel, so a delayed failure would
    // show as well.
    run(4.0);
    EXPECT_EQ(effects("audio/trap.wav"), 0);
    EXPECT_FALSE(character().dead);
    EXPECT_FALSE(enemy().gameFail);
    EXPECT_TRUE(gm().PlayerControls->ownActive());
    EXPECT_EQ(activeRoots("DeathEffect"), 0);
    EXPECT_FALSE(gm().Fail_Panel->ownActive());
    EXPECT_TRUE(shown("/Trap"));

    gm().takeDamage = true;  // the grace time is over
    // The character has stood in the volume since the first entry. Ending the grace time does not
    // set the trap off by itself, so it has to step out and in again.
    enter(0, true);
    EXPECT_TRUE(character().dead);
    run(3.1);
    EXPECT_TRUE(gm().Fail_Panel->ownActive());
    EXPECT_EQ(events("level_1_failed"), 1);
}

// The panel and the retry part must keep their times when no sound plays and no failed event is
// sent.
TEST_F(TriggerDetectorTest, WithoutSoundOrAdsTheTrapStillOpensTheFailPanel) {
    SceneOptions options;
    options.sound = false;
    startLevel(4, options);
    volume(NameType::Fail, 0, "Trap");
    frames(1);
    enter(0);
    EXPECT_TRUE(character().dead);
    run(3.1);
    EXPECT_TRUE(gm().Fail_Panel->ownActive());
    EXPECT_EQ(events("level_4_failed"), 0);
    run(3.0);
    EXPECT_TRUE(gm().failMenuRetryPar->ownActive());
}

// The stored index goes up by one and falls back to 0 once it reaches the count minus one, so the
// last of several pictures is never shown. With three pictures an absent index counts as 0: 1 is
// shown, then 2 wraps to 0, then 1 again. With two, 1 already wraps, so 0 is shown each time.
TEST_F(TriggerDetectorTest, ScaryPicturesWrapOneBeforeTheEndOfTheList) {
    struct Case {
        int pictures;
        std::vector<int> shown;  // from an absent "ScaryImageIndex"
    };
    const Case cases[] = {{3, {1, 0, 1, 0}}, {2, {0, 0, 0}}, {1, {0, 0}}};
    startLevel(1);
    // Runs on across the cases, 4 + 3 + 2 = 9 entries, because a picture volume is gone after use
    // and each entry needs a new one at a spot of its own.
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        // The index and the sound history outlive a case, so both are reset here; otherwise the
        // first picture and the final count would depend on the case before.
        world.prefs().erase("ScaryImageIndex");
        engine::AudioSource::clearHistory();
        setPictures(c.pictures);
        for (int expected : c.shown) {
            volume(NameType::ScaryPicture, at);
            frames(1);
            enter(at++, true);
            EXPECT_TRUE(gm().ScaryPicture->ownActive());
            EXPECT_EQ(shownPicture(), "picture" + std::to_string(expected));
            EXPECT_EQ(world.prefs().readInt("ScaryImageIndex"), expected);
            // Just past the 3.5 s the picture stays up, so the next entry starts with it hidden.
            run(3.6);
            EXPECT_FALSE(gm().ScaryPicture->ownActive());
        }
        EXPECT_EQ(effects("audio/scare.wav"), static_cast<int>(c.shown.size()));
    }
}

TEST_F(TriggerDetectorTest, AScaryPictureFiresOnceAndGoesWithItsVolume) {
    startLevel(1);
    setPictures(3);
    volume(NameType::ScaryPicture, 0, "Picture");
    frames(1);
    enter(0);
    ASSERT_TRUE(gm().ScaryPicture->ownActive());
    run(1.0);
    enter(0, true);  // a second entry within the 3.5 s
    EXPECT_EQ(effects("audio/scare.wav"), 1);
    EXPECT_EQ(world.prefs().readInt("ScaryImageIndex"), 1);
    // 1.0 s and 2.4 s plus the two frames of the second entry. Had that entry restarted the timer,
    // the picture would stay up until about 4.5 s and the checks after the next 0.1 s would fail.
    run(2.4);  // 3.43 s after the first entry
    EXPECT_TRUE(gm().ScaryPicture->ownActive());
    EXPECT_NE(find("/Picture"), nullptr);
    run(0.1);
    EXPECT_FALSE(gm().ScaryPicture->ownActive());
    // This volume is removed from the scene, while the other scares merely switch theirs off.
    EXPECT_EQ(find("/Picture"), nullptr);
}

TEST_F(TriggerDetectorTest, ScaresFireOnceWithTheirSoundAndHideTheirVolume) {
    struct Case {
        NameType kind;
        const char* clip;  // nullptr: none
    };
    const Case cases[] = {{NameType::EnableAnimator, "audio/trap.wav"},
                          {NameType::EnableObject, "audio/scare.wav"},
                          {NameType::DisableAnimator, nullptr}};
    startLevel(1);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        engine::AudioSource::clearHistory();
        engine::Object* scare = world.create("Scare" + std::to_string(i));
        // Both targets start off, so whatever is on after the entry was switched on by the volume.
        scare->setOwnActive(false);
        engine::Object* prop = world.create("Prop" + std::to_string(i));
        auto* animator = prop->add<engine::Animator>();
        animator->setEnabled(false);
        TriggerDetector& v = volume(c.kind, i, "Volume" + std::to_string(i));
        // Both targets are set for each kind, and the checks below demand that the kind changes
        // its own and leaves the other alone.
        v.objectAnimator = animator;
        v.jumpScareObject = scare;
        frames(1);
        enter(i, true);
        frames(1);  // the sound starts in the next frame
        EXPECT_FALSE(v.object().ownActive());
        EXPECT_EQ(animator->enabled(), c.kind == NameType::EnableAnimator);
        EXPECT_EQ(scare->ownActive(), c.kind == NameType::EnableObject);
        // The null test comes first because building a std::string from a null pointer is
        // undefined. The expected count is 1 for the case's own clip and 0 otherwise.
        EXPECT_EQ(effects("audio/trap.wav"), c.clip && std::string(c.clip) == "audio/trap.wav" ? 1 : 0);
        EXPECT_EQ(effects("audio/scare.wav"), c.clip && std::string(c.clip) == "audio/scare.wav" ? 1 : 0);
        ++i;
    }
}

// Starting from 1.5, a spot light goes to 6 and a point light to 3, while a directional light
// keeps its 1.5. The animators are switched off for all three kinds.
TEST_F(TriggerDetectorTest, TheLightChangeSetsSpotAndPointLightsAtTheStartAndOnEntry) {
    startLevel(1);
    struct Case {
        engine::Light::Kind kind;
        float after;
    };
    const Case cases[] = {{engine::Light::Kind::Spot, 6.0f},
                          {engine::Light::Kind::Point, 3.0f},
                          {engine::Light::Kind::Directional, 1.5f}};
    std::vector<engine::Animator*> animators;
    std::vector<engine::Light*> lights;
    for (const Case& c : cases) {
        engine::Object* lamp = world.create("Lamp");
        animators.push_back(lamp->add<engine::Animator>());
        // The light sits on the same object as the animator. The volume is given just the
        // animators, so it has to reach each light through its lamp.
        lights.push_back(lamp->add<engine::Light>());
        lights.back()->kind = c.kind;
        lights.back()->intensity = 1.5f;
    }
    TriggerDetector& v = volume(NameType::DisableAnimator, 0, "LightChange");
    // Filled before the volume's first frame, because the change at the start works on the list as
    // it stands then.
    for (engine::Animator* a : animators) v.Light.push_back(engine::Ref<engine::Animator>(a));
    EXPECT_TRUE(animators[0]->enabled());
    frames(1);  // the volume's first frame
    for (std::size_t i = 0; i < animators.size(); ++i) {
        EXPECT_FALSE(animators[i]->enabled()) << i;
        EXPECT_FLOAT_EQ(lights[i]->intensity, cases[i].after) << i;
    }
    // The change at the start does not use the volume up; the entry does.
    EXPECT_TRUE(v.object().ownActive());

    // The entry does it again and the volume goes.
    for (std::size_t i = 0; i < animators.size(); ++i) {
        // Puts the lamps back to their first state, so the checks after the entry cannot pass on
        // what the start left behind.
        animators[i]->setEnabled(true);
        lights[i]->intensity = 1.5f;
    }
    enter(0);
    for (std::size_t i = 0; i < animators.size(); ++i) {
        EXPECT_FALSE(animators[i]->enabled()) << i;
        EXPECT_FLOAT_EQ(lights[i]->intensity, cases[i].after) << i;
    }
    EXPECT_FALSE(v.object().ownActive());
}

TEST_F(TriggerDetectorTest, TheMoveHintShowsOnEveryEntryWhileTheTutorialIsPending) {
    startLevel(0);
    TriggerDetector& hint = volume(NameType::MoveAroundTutorial, 0, "MoveAround");
    frames(1);
    // Going back to 0 after 1 shows that the pref is read at each entry and that a finished
    // tutorial is not remembered by the volume.
    for (const int isTutorial : {0, 1, 0}) {
        SCOPED_TRACE(isTutorial);
        world.prefs().writeInt("isTutorial", isTutorial);
        for (int entry = 0; entry < 2; ++entry) {
            // The hint is not hidden by leaving the volume, so it is cleared by hand to make each
            // entry prove itself.
            gm().tutorialMoveAroundHand->setOwnActive(false);
            enter(0, true);
            EXPECT_EQ(gm().tutorialMoveAroundHand->ownActive(), isTutorial == 0) << entry;
            EXPECT_TRUE(hint.object().ownActive());
        }
    }
}

TEST_F(TriggerDetectorTest, TheWinPointSetsWinRunsTheWinRoadAndStaysArmed) {
    startLevel(1);
    TriggerDetector& win = volume(NameType::WinPoint, 1, "WinPoint");
    frames(1);
    enter(1);
    EXPECT_TRUE(gm().win);
    EXPECT_TRUE(gm().FadePanel->ownActive());
    EXPECT_FALSE(gm().PlayerControls->ownActive());
    EXPECT_EQ(world.prefs().readInt("isTutorial"), 1);
    EXPECT_TRUE(win.object().ownActive());
    // Undoes what the first entry set, so that the second one has to set the win flag and the fade
    // panel again.
    gm().win = false;
    gm().FadePanel->setOwnActive(false);
    enter(1, true);
    EXPECT_TRUE(gm().win);
    EXPECT_TRUE(gm().FadePanel->ownActive());
}

}  // namespace

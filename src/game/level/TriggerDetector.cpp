// A trigger volume of a level: what happens when the player's character walks into it.

#include "game/level/TriggerDetector.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Character.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavAgent.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/RotatingCounter.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"

ENGINE_ENUM(NameType, "NameType",
            {{"WinPoint", 0},
             {"Fail", 1},
             {"EnableAnimator", 2},
             {"EnableObject", 3},
             {"ScaryPicture", 4},
             {"DisableAnimator", 5},
             {"MoveAroundTutorial", 6}});

ENGINE_COMPONENT(TriggerDetector, "TriggerDetector") {
    d.field("Name", &TriggerDetector::Name);
    d.field("objectAnimator", &TriggerDetector::objectAnimator);
    d.field("jumpScareObject", &TriggerDetector::jumpScareObject);
    d.field("Light", &TriggerDetector::Light);
    d.method("Death", &TriggerDetector::Death);
    d.method("DisableScaryPicture", &TriggerDetector::DisableScaryPicture);
}

namespace {

// Every step looks the controller up afresh; without one the step ends as a scene-data error.
GameManager& manager() {
    engine::Ref<GameManager> found = GameManager::Instance();
    return *found;
}

// A one-shot of clip `clip` on the effects player, when there is a sound manager.
void playSound(int clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->playSfx(sound->soundPlayer, sound->clips[clip], 0.0f);
}

// The player's character, when `other` belongs to it: tagged "Player" and carrying a Character.
engine::Character* playerCharacter(const engine::Collider& other) {
    const engine::Object& object = other.object();
    if (object.tag != "Player") return nullptr;
    return object.get<engine::Character>();
}

}  // namespace

void TriggerDetector::onFirstFrame() {
    if (Name == NameType::DisableAnimator) changeLights();
}

void TriggerDetector::onTriggerEnter(engine::Collider& other) {
    engine::Character* character = playerCharacter(other);
    if (!character) return;

    switch (Name) {
        case NameType::WinPoint: {
            GameManager& gm = manager();
            gm.win = true;
            gm.currentLevelController().Win();
            break;
        }
        case NameType::Fail:
            // A character that already lies dead does not die again: a fire that flares up around
            // it, or a second trap it lies in, would otherwise run the death road twice.
            if (manager().takeDamage && !character->dead) trapRoad(*character);
            break;
        case NameType::EnableAnimator:
            playSound(SoundManager::kTrapClip);
            objectAnimator->setEnabled(true);
            object().setOwnActive(false);
            break;
        case NameType::EnableObject:
            playSound(SoundManager::kScareClip);
            jumpScareObject->setOwnActive(true);
            object().setOwnActive(false);
            break;
        case NameType::ScaryPicture:
            if (!scaryPicture) showScaryPicture();
            break;
        case NameType::DisableAnimator:
            changeLights();
            object().setOwnActive(false);
            break;
        case NameType::MoveAroundTutorial:
            if (world().prefs().readInt("isTutorial") == 0) manager().tutorialMoveAroundHand->setOwnActive(true);
            break;
    }
}

// The trap: the enemy freezes, the controls go, the character falls dead where it stands and the
// death road follows 3 s later. The character and the enemy stay in view; nothing fades.
void TriggerDetector::trapRoad(engine::Character& character) {
    GameManager& gm = manager();
    playSound(SoundManager::kTrapClip);
    AI_Controller& enemy = level::componentOn<AI_Controller>(*gm.Enemy);
    enemy.gameFail = true;
    enemy.navMeshAgent->stopped = true;
    enemy.animator->trigger("idle");
    gm.PlayerControls->setOwnActive(false);
    character.setDead(true);

    const PlayerController& rig = level::componentOn<PlayerController>(*gm.CurrentPlayer);
    const engine::Object& at = *rig.DeathSpawnPoint;
    engine::Object* effect = world().clone(*rig.DeathEffect, at.position(), at.rotation());
    world().destroy(effect, 2.0);
    callLater("Death", 3.0);
}

void TriggerDetector::Death() {
    GameManager& gm = manager();
    engine::Prefs& prefs = world().prefs();
    gm.FailedTextGameobject->text =
        gm.FailedText[RotatingCounter::advance(prefs, "FailedCount", gm.FailedText.length())];
    gm.TipsTextGameobject[1]->text = gm.TipsText[RotatingCounter::advance(prefs, "TipsCount", gm.TipsText.length())];
    if (SoundManager* sound = SoundManager::Instance()) sound->musicPlayer->stop();
    if (AdsManager* ads = AdsManager::Instance())
        ads->LogEvent("level_" + std::to_string(gm.currentLevel) + "_failed");
    gm.Fail_Panel->setOwnActive(true);
    startRoutine(ActiveRetryAndMenuButtonOnFailPopUp(), "ActiveRetryAndMenuButtonOnFailPopUp");
}

engine::Routine TriggerDetector::ActiveRetryAndMenuButtonOnFailPopUp() {
    co_await engine::waitSeconds(3.0);
    manager().failMenuRetryPar->setOwnActive(true);
}

void TriggerDetector::showScaryPicture() {
    GameManager& gm = manager();
    playSound(SoundManager::kScareClip);
    scaryPicture = true;
    // Unlike the panels' texts, the pictures wrap one early: the last picture of the list never shows.
    const int index = RotatingCounter::advance(world().prefs(), "ScaryImageIndex", gm.ScaryImages.length() - 1);
    level::componentOn<engine::Image>(*gm.ScaryPicture).sprite = gm.ScaryImages[index];
    gm.ScaryPicture->setOwnActive(true);
    callLater("DisableScaryPicture", 3.5);
}

void TriggerDetector::DisableScaryPicture() {
    manager().ScaryPicture->setOwnActive(false);
    world().destroy(&object());
}

// The lights stop flickering: spot lights go to 6, point lights to 3, others keep their intensity.
void TriggerDetector::changeLights() {
    for (const engine::Ref<engine::Animator>& animator : Light) {
        animator->setEnabled(false);
        engine::Light& light = level::componentOn<engine::Light>(animator->object());
        if (light.kind == engine::Light::Kind::Spot)
            light.intensity = 6.0f;
        else if (light.kind == engine::Light::Kind::Point)
            light.intensity = 3.0f;
    }
}

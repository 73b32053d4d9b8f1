// The hub of level play in the "Gameplay" scene: its references, the level start and the level set-up.

#include "game/level/GameManager.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "game/ads/AdsManager.h"
#include "game/level/AI_Controller.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"
#include "game/level/SpwanEffect.h"
#include "game/menus/LoadScene.h"
#include "game/menus/QualityLooks.h"

// Builds a level from the stored preferences and holds the objects that the other level classes
// reach through Instance(). onCreate mends the stored indices, picks the level, and either calls
// setLevel at once or shows the story intro, whose last event does so. setLevel clones the player
// and the enemy, and the quality, revive and invincibility steps then work on those clones. The
// buttons that leave the level write preferences before handing over to the loading scene, because
// preferences carry the state from one run of the scene to the next.
engine::Ref<GameManager> GameManager::instance;

ENGINE_COMPONENT(GameManager, "GameManager") {
    d.field("Player", &GameManager::Player);
    d.field("CurrentPlayer", &GameManager::CurrentPlayer);
    d.field("Enemy", &GameManager::Enemy);
    d.field("TotalEnemy", &GameManager::TotalEnemy);
    d.field("FadePanel", &GameManager::FadePanel);
    d.field("PlayerControls", &GameManager::PlayerControls);
    d.field("Fail_Panel", &GameManager::Fail_Panel);
    d.field("InvinciblePanel", &GameManager::InvinciblePanel);
    d.field("Win_Panel", &GameManager::Win_Panel);
    d.field("nextButton", &GameManager::nextButton);
    d.field("PausePanel", &GameManager::PausePanel);
    d.field("FailedTextGameobject", &GameManager::FailedTextGameobject);
    d.field("FailedText", &GameManager::FailedText);
    d.field("WinTextGameobject", &GameManager::WinTextGameobject);
    d.field("WinText", &GameManager::WinText);
    d.field("TipsTextGameobject", &GameManager::TipsTextGameobject);
    d.field("TipsText", &GameManager::TipsText);
    d.field("failMenuRetryPar", &GameManager::failMenuRetryPar);
    d.field("soundSlider", &GameManager::soundSlider);
    d.field("musicSlider", &GameManager::musicSlider);
    d.field("lowQuality", &GameManager::lowQuality);
    d.field("mediumQuality", &GameManager::mediumQuality);
    d.field("highQuality", &GameManager::highQuality);
    d.field("Levels", &GameManager::Levels);
    d.field("currentLevel", &GameManager::currentLevel);
    d.field("startCutscene", &GameManager::startCutscene);
    d.field("FailCutscene", &GameManager::FailCutscene);
    d.field("FailEnemy", &GameManager::FailEnemy);
    d.field("FailPlayer", &GameManager::FailPlayer);
    d.field("playCutscene", &GameManager::playCutscene);
    d.field("selectedLevel", &GameManager::selectedLevel);
    d.field("ScaryPicture", &GameManager::ScaryPicture);
    d.field("ScaryImages", &GameManager::ScaryImages);
    d.field("StoryCutscene", &GameManager::StoryCutscene);
    d.field("win", &GameManager::win);
    d.field("takeDamage", &GameManager::takeDamage);
    d.field("tutorialMoveAroundHand", &GameManager::tutorialMoveAroundHand);
    d.field("SprintButton", &GameManager::SprintButton);
    d.field("jumpButton", &GameManager::jumpButton);
    d.field("moveTouchArea", &GameManager::moveTouchArea);
    d.field("handTutorialjump", &GameManager::handTutorialjump);
    d.field("handTutorialSprint", &GameManager::handTutorialSprint);
    d.field("cameraCanvasOverlay", &GameManager::cameraCanvasOverlay);
    d.field("Invincible", &GameManager::Invincible);
    d.field("SkipLevelBtn", &GameManager::SkipLevelBtn);
    d.method("setLevel", &GameManager::setLevel);
    d.method("QualityManager", &GameManager::QualityManager);
    d.method("Replay", &GameManager::Replay);
    d.method("Retry", &GameManager::Retry);
    d.method("RetryFromGameOver", &GameManager::RetryFromGameOver);
    d.method("Next", &GameManager::Next);
    d.method("SkipLevel", &GameManager::SkipLevel);
    d.method("MainMenu", &GameManager::MainMenu);
    d.method("MainMenuFromGameOver", &GameManager::MainMenuFromGameOver);
    d.method("UIManager", &GameManager::UIManager);
    d.method("SoundAndMusicManager", &GameManager::SoundAndMusicManager);
    d.method("OnStartTutorial", &GameManager::OnStartTutorial);
    d.method("AfterCheckMoveAroundButtons", &GameManager::AfterCheckMoveAroundButtons);
    d.method("OnClickRevive", &GameManager::OnClickRevive);
    d.method("RevivePlayer", &GameManager::RevivePlayer);
    d.method("OnClickInvincible", &GameManager::OnClickInvincible);
    d.method("OnClickInvincibleReward", &GameManager::OnClickInvincibleReward);
    d.method("OnNoThanks", &GameManager::OnNoThanks);
    d.method("ChnageAlpha", &GameManager::ChnageAlpha);
}

namespace {

// A rotation of `degrees` about the vertical axis, with no tilt.
glm::quat facing(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// One row of the fail-cutscene placement: where the stage goes and what else turns.
struct LevelRow {
    // The index counts from the start of the enemy's whole list, so any waypoints the enemy
    // template brings along come before the level's own.
    int waypoint = -1;         // the stage goes to this entry of the enemy's path; -1: not moved
    bool lowered = false;      // then 0.2 down
    bool turnStage = false;    // then faces stageFacing
    float stageFacing = 0.0f;
};

// Level 4, for example, puts the stage at path entry 5, lowers it by 0.2 and turns it to 90
// degrees. Level 0 and levels above 9 get the default row, whose waypoint of -1 makes setLevel
// skip the placement.
LevelRow rowFor(int level) {
    switch (level) {
        case 1: return {2, false, false, 0.0f};
        case 2: return {3, false, false, 0.0f};
        case 3: return {4, true, false, 0.0f};
        case 4: return {5, true, true, 90.0f};
        case 5: return {9, true, true, 0.0f};
        case 6: return {5, true, true, -90.0f};
        case 7: return {7, true, false, 0.0f};
        case 8: return {16, true, false, 0.0f};
        case 9: return {6, true, false, 0.0f};
        default: return {};
    }
}

// The enemy's speed by level, in world units per second.
float enemySpeedFor(int level) {
    if (level <= 0) {
        // The game logs this line so on purpose (tests match it); it is not stray debug output to remove.
        engine::log::info("here");
        return 1.0f;
    }
    // The tests rise, so each takes what the ones above left over: levels 1 and 2, then 3 to 6,
    // then 7 to 9.
    if (level <= 2) return 1.5f;
    if (level <= 6) return 2.0f;
    if (level <= 9) return 3.0f;
    // The game logs this line so on purpose (tests match it); it is not stray debug output to remove.
    engine::log::info("here_2");
    return 2.0f;
}

void show(const engine::Ref<engine::Object>& object, bool on) { object->setOwnActive(on); }

// A stored index outside 0..count-1 is replaced by `fallback` (clamped to the list), logged and written back.
void repairIndex(engine::Prefs& prefs, const char* key, int count, int fallback, const char* what) {
    const int stored = prefs.readInt(key);
    // An empty list has no valid index, and the clamp below would get an upper bound of -1 under
    // its lower bound of 0, which std::clamp does not allow.
    if (count <= 0 || (stored >= 0 && stored < count)) return;
    // The fallback may itself be out of range: with 10 levels, a stored level of 12 and a fallback
    // of 11, the result is 9.
    const int valid = std::clamp(fallback, 0, count - 1);
    engine::log::error(std::string("stored \"") + key + "\" " + std::to_string(stored) + " is outside the " +
                       std::to_string(count) + " " + what + "; using " + std::to_string(valid) + " instead");
    prefs.writeInt(key, valid);
}

}  // namespace

GameManager* GameManager::Instance() {
    // The cached reference serves as long as it yields an object. Otherwise the current world is
    // searched and the result cached; a null result is not final, since the next call searches
    // again.
    if (GameManager* live = instance.get()) return live;
    engine::World* world = engine::World::currentOrNull();
    instance = world ? world->findFirst<GameManager>() : nullptr;
    return instance.get();
}

LevelController& GameManager::currentLevelController() const {
    // currentLevel must lie within Levels. The stored level has been mended before it gets here;
    // with selectedLevel set, the field's own value is used as it stands.
    return level::componentOn<LevelController>(*Levels[currentLevel]);
}

void GameManager::repairStoredIndices() {
    engine::Prefs& prefs = world().prefs();
    // The highest unlocked level is the one the player could choose from the menu.
    if (!selectedLevel) repairIndex(prefs, "CurrentLevel", Levels.length(), prefs.readInt("TotalLevel"), "levels");
    repairIndex(prefs, "CurrentPlayer", Player.length(), 0, "characters");
}

void GameManager::onCreate() {
    engine::Prefs& prefs = world().prefs();
    // Has to come before the two indices are used: currentLevel below and the character in
    // setLevel go straight into their lists.
    repairStoredIndices();
    prefs.writeInt("IsFirstTime", 0);
    prefs.save();
    if (!selectedLevel) currentLevel = prefs.readInt("CurrentLevel");
    // A retried level offers the skip, except the last one: there is no level to skip to.
    if (prefs.readInt("Retry") == 1 && !onLastLevel()) show(SkipLevelBtn, true);
    if (prefs.readInt("StoryCutscene") != 0) {
        show(Levels[currentLevel], true);
        setLevel();
    } else {
        // The intro's last event builds the level.
        show(StoryCutscene, true);
        show(Levels[currentLevel], true);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeBgSound(sound->clips[2]);
    // UIManager's pause sets the scale to 0, and a new run must not inherit that. This has to stay
    // ahead of the invincibility offer below, which stops time again.
    world().time().scale = 1.0;
    // Comes after setLevel so that, when the level is built at once, the cloned player's cameras
    // are there to take the far-clip distances.
    QualityManager(prefs.readInt("QualityIndex"));
    if (prefs.readInt("isTutorial") == 0) {
        show(SprintButton, false);
        show(jumpButton, false);
        // Arms tutorialMoveInputStep, which hides the move hint only while this is 0 and then sets
        // it to 1.
        prefs.writeInt("firstT", 0);
    }
    // The invincibility offer holds the level still until one of its buttons answers it.
    if (AdsManager::Instance() && currentLevel != 0) {
        // Not offered on level 0 or without an ads manager, which the offer's rewarded ad depends
        // on.
        show(InvinciblePanel, true);
        world().time().scale = 0.0;
    }
}

void GameManager::onFirstFrame() {
    engine::Prefs& prefs = world().prefs();
    musicSlider->setValue(prefs.readFloat("music"));
    soundSlider->setValue(prefs.readFloat("sound"));
}

void GameManager::onFrame() {
    // The rest of the method only puts tutorial hints away, so it is skipped once "isTutorial" is
    // no longer 0.
    if (world().prefs().readInt("isTutorial") != 0) return;
    const engine::TouchInput& input = world().service<engine::TouchInput>();
    if (input.wentDown("Jump")) show(handTutorialjump, false);
    if (input.wentDown("Sprint")) {
        show(handTutorialSprint, false);
        // ActiveSprintButton took the touch area away to leave the sprint button as the next step;
        // pressing sprint gives it back.
        show(moveTouchArea, true);
    }
}

// Builds in order of need: the player, the enemy, the enemy's path, and then the fail-cutscene
// stage, which is placed by reading that path. The old values of CurrentPlayer and Enemy are
// simply replaced by the new clones, so one call per run of the scene is expected.
void GameManager::setLevel() {
    const int character = world().prefs().readInt("CurrentPlayer");
    LevelController& level = currentLevelController();
    engine::Object& spawn = *level.playerSpawnPoint;
    CurrentPlayer = world().clone(*Player[character], spawn.position(), spawn.rotation());
    addTutorialSteps(*CurrentPlayer);

    const std::vector<engine::Object*> path = level.Waypoints->children();
    engine::Object& start = level::firstChild(*level.Waypoints);
    // Levels 0 to 6 use the first enemy template and later ones the second. RevivePlayer splits
    // FailEnemy at the same level, so the two conditions must change together.
    Enemy = world().clone(*TotalEnemy[currentLevel <= 6 ? 0 : 1], start.position(), start.rotation());

    // The later levels give the player more speed; the template keeps its own.
    if (currentLevel >= 7) {
        auto& motor = level::componentOn<engine::Character>(*CurrentPlayer);
        motor.walkSpeed *= 2.0f;
        motor.runSpeed *= 2.0f;
        motor.sprintSpeed *= 2.0f;
    }

    AI_Controller& enemy = level::componentOn<AI_Controller>(*Enemy);
    // Appends to the clone's list, leaving in place whatever waypoints it already holds.
    for (engine::Object* point : path) enemy.waypoints.push_back(engine::Ref<engine::Object>(point));

    const LevelRow row = rowFor(currentLevel);
    // AI_Controller hides this cutscene again: in its first frame when playCutscene is off,
    // otherwise in StartGame at the end of the intro run.
    if (currentLevel == 0) show(level::componentOn<LevelController>(*Levels[0]).StartCutscene, true);
    if (row.waypoint >= 0) {
        engine::Object& stage = *FailCutscene;
        stage.setPosition(enemy.waypoints[row.waypoint]->position());
        // Works from the position just set: a waypoint at height 1.0 leaves the stage at 0.8.
        if (row.lowered) stage.setPosition(stage.position() - glm::vec3(0.0f, 0.2f, 0.0f));
        if (row.turnStage) stage.setRotation(facing(row.stageFacing));
    }
    if (currentLevel == 3) {
        // These turns replace the rotations the clones took from their spawn points. Level 3 turns
        // both figures, level 6 the player alone.
        CurrentPlayer->setRotation(facing(-90.0f));
        Enemy->setRotation(facing(-90.0f));
    } else if (currentLevel == 6) {
        CurrentPlayer->setRotation(facing(90.0f));
    } else if (currentLevel == 9) {
        show(nextButton, false);
    }

    level::componentOn<engine::NavAgent>(*Enemy).speed = enemySpeedFor(currentLevel);
    // Shown last, because the enemy's first frame heads for a waypoint and may warp to the first
    // one, so its path and speed must be complete by then.
    show(Enemy, true);
}

void GameManager::QualityManager(int index) {
    world().prefs().writeInt("QualityIndex", index);
    world().service<engine::AppServices>().setQualityLevel(index);
    // The table below has rows 0 to 2. Any other index has already been stored and passed to the
    // app services, but touches neither the cameras nor the quality buttons' looks.
    if (index < 0 || index > 2) return;

    // Far-clip distances of the back and front cameras per quality.
    static constexpr std::array<std::array<float, 2>, 3> farClips{{{10.0f, 15.0f}, {15.0f, 25.0f}, {25.0f, 35.0f}}};
    // There may be no player yet, as while the story intro runs ahead of setLevel.
    if (CurrentPlayer) {
        auto& rig = level::componentOn<PlayerController>(*CurrentPlayer);
        // Quality 1, for example, gives the back camera 15 and the front camera 25.
        rig.backCamera->farClip = farClips[static_cast<std::size_t>(index)][0];
        rig.frontCamera->farClip = farClips[static_cast<std::size_t>(index)][1];
    }
    menus::showQualityLooks(index, lowQuality, mediumQuality, highQuality);
}

// --- the level's buttons --------------------------------------------------------------------------

namespace {

void click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->onClick();
}

}  // namespace

void GameManager::leaveLevel(const std::string& target, bool gameOverAd) {
    // The shared way out for most of the level's buttons. Callers write their own preferences
    // first, since the hand-over at the end leaves this scene; without an ads manager the ad is
    // skipped and the change of scene goes ahead.
    world().prefs().writeString("LoadScene", target);
    if (AdsManager* ads = AdsManager::Instance()) {
        if (gameOverAd)
            ads->ShowAdsGameOver(false);
        else
            ads->ShowAds(false);
    }
    LoadScene::handOff(world(), target);
}

// Leaves "Retry" as it was, so a replay neither brings up the skip button nor takes it away.
void GameManager::Replay() {
    click();
    leaveLevel("Gameplay", false);
}

void GameManager::Retry() {
    // onCreate reads this in the next run and shows the skip button for 1. Next, SkipLevel and the
    // two ways to the main menu put it back to 0.
    world().prefs().writeInt("Retry", 1);
    click();
    leaveLevel("Gameplay", false);
}

void GameManager::RetryFromGameOver() {
    world().prefs().writeInt("Retry", 1);
    click();
    leaveLevel("Gameplay", true);
}

void GameManager::Next() {
    engine::Prefs& prefs = world().prefs();
    prefs.writeInt("Retry", 0);
    click();
    // The sum has no upper bound here. With 10 levels, going on from 9 stores 10, which
    // repairStoredIndices in the next run, with selectedLevel off, replaces by the highest
    // unlocked level, at most 9.
    prefs.writeInt("CurrentLevel", prefs.readInt("CurrentLevel") + 1);
    leaveLevel("Gameplay", false);
}

void GameManager::SkipLevel() {
    engine::Prefs& prefs = world().prefs();
    if (onLastLevel()) {
        // Skipping past the last level would store a level with no root behind it.
        engine::log::warning("SkipLevel on level " + std::to_string(currentLevel) +
                             ": it is the last level; nothing to skip to");
        return;
    }
    prefs.writeInt("Retry", 0);
    // Logged before the stored level is raised, so the event carries the level being skipped:
    // leaving level 3 logs "level_skip_3".
    if (AdsManager* ads = AdsManager::Instance())
        ads->LogEvent("level_skip_" + std::to_string(prefs.readInt("CurrentLevel")));
    // Unlocks a level only when the skipped one is the highest unlocked and another follows. With
    // 10 levels, skipping level 4 while "TotalLevel" is 4 stores 5; skipping level 2 leaves it at
    // 4.
    if (currentLevel == prefs.readInt("TotalLevel") && currentLevel <= Levels.length() - 2) {
        prefs.writeInt("TotalLevel", prefs.readInt("TotalLevel") + 1);
        prefs.save();  // the unlock is on disk at once, as a win's is
    }
    click();
    prefs.writeInt("CurrentLevel", prefs.readInt("CurrentLevel") + 1);
    // Calls the hand-over directly instead of leaveLevel, so a skip asks for no ad.
    LoadScene::handOff(world(), "Gameplay");
}

void GameManager::MainMenu() {
    world().prefs().writeInt("Retry", 0);
    click();
    leaveLevel("MainMenu", false);
}

void GameManager::MainMenuFromGameOver() {
    world().prefs().writeInt("Retry", 0);
    click();
    leaveLevel("MainMenu", true);
}

void GameManager::UIManager(std::string Action) {
    click();
    // The two actions undo each other, and onCreate resets the time scale for a level left while
    // paused. Any other text only plays the click.
    if (Action == "PausePanelOn") {
        world().time().scale = 0.0;
        show(PlayerControls, false);
        show(PausePanel, true);
    } else if (Action == "PausePanelOff") {
        show(PausePanel, false);
        show(PlayerControls, true);
        world().time().scale = 1.0;
    }
}

void GameManager::SoundAndMusicManager(std::string check) {
    engine::Prefs& prefs = world().prefs();
    if (check == "Sound") {
        // Stored only, whereas the music branch also sets the volume of the player that is already
        // running.
        prefs.writeFloat("sound", soundSlider->value);
    } else if (check == "Music") {
        prefs.writeFloat("music", musicSlider->value);
        if (SoundManager* sound = SoundManager::Instance()) sound->musicPlayer->volume = musicSlider->value;
    }
}

// --- the rewarded offers ----------------------------------------------------------------------------

void GameManager::OnClickRevive() {
    // Only asks for the ad; the revival itself is the separate method RevivePlayer. Without an ads
    // manager the press does nothing.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd("revive", 0);
}

void GameManager::RevivePlayer() {
    show(FailCutscene, false);
    show(Fail_Panel, false);
    // Set by the enemy at the catch. Clearing it lets AI_Controller count arrivals again, but the
    // agent stays stopped until ActiveEnemy releases it.
    level::componentOn<AI_Controller>(*Enemy).gameFail = false;
    show(PlayerControls, true);
    show(CurrentPlayer, true);
    level::componentOn<engine::Character>(*CurrentPlayer).setDead(false);
    show(level::componentOn<PlayerController>(*CurrentPlayer).Camera, true);
    // The same split of levels as for the enemy template in setLevel, so the flag is cleared on
    // the matching fail enemy.
    level::componentOn<SpwanEffect>(*FailEnemy[currentLevel <= 6 ? 0 : 1]).Death = false;
    // Stays false until ActiveEnemy sets it again after its 5 s wait, together with the enemy's
    // return.
    takeDamage = false;
    startRoutine(ActiveEnemy(), "ActiveEnemy");
}

engine::Routine GameManager::ActiveEnemy() {
    co_await engine::waitSeconds(5.0);
    show(Enemy, true);
    AI_Controller& enemy = level::componentOn<AI_Controller>(*Enemy);
    // The catch stopped the agent, so a new destination alone would not move it. The waypoint
    // index was not reset, and the enemy resumes towards the point it was heading for.
    enemy.navMeshAgent->stopped = false;
    enemy.animator->trigger("run");
    enemy.SetDestination();
    takeDamage = true;
}

void GameManager::OnClickInvincible() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // Logged at the press, before the ad is asked for, so it counts requests for the offer and not
    // rewards granted.
    ads->LogEvent("invincible_" + std::to_string(world().prefs().readInt("CurrentLevel")));
    ads->ShowRewardedAd("Invincible", 0);
}

void GameManager::OnClickInvincibleReward() {
    // The offer's watch button leaves the offer up, so that a missed ad still shows it with its
    // no-thanks way out; the granted reward closes it.
    show(InvinciblePanel, false);
    Invincible = true;
    LevelController::instance->MakePlayerInvincible();
    // Needs the clone made by setLevel: the meshes swapped here belong to the current player, not
    // to its template.
    const PlayerController& looks = level::componentOn<PlayerController>(*CurrentPlayer);
    show(looks.SimpleMesh, false);
    show(looks.InvincibleMesh, true);
    callLater("ChnageAlpha", 2.0);
    show(looks.InvincibleObj, true);
    // Ends the standstill that onCreate began together with the offer.
    world().time().scale = 1.0;
}

// Only releases the time that onCreate stopped; the offer's panel is not touched here.
void GameManager::OnNoThanks() { world().time().scale = 1.0; }

void GameManager::ChnageAlpha() {}

// AI_Controller::StartGame calls this at the end of the intro run while "isTutorial" is 0.
void GameManager::OnStartTutorial() { startRoutine(StartTutorial(), "StartTutorial"); }

engine::Routine GameManager::StartTutorial() {
    co_await engine::waitSeconds(1.0);
    // onCreate hid this button for the tutorial. The hand shown with it stays until sprint is
    // pressed or the player enters the "ActiveJumpBt" trigger.
    show(SprintButton, true);
    show(handTutorialSprint, true);
}

void GameManager::AfterCheckMoveAroundButtons() { startRoutine(ActiveSprintButton(), "ActiveSprintButton"); }

engine::Routine GameManager::ActiveSprintButton() {
    co_await engine::waitSeconds(1.5);
    // Hidden until onFrame sees the sprint press and shows it again.
    show(moveTouchArea, false);
    show(SprintButton, true);
    show(handTutorialSprint, true);
}

void GameManager::addTutorialSteps(engine::Object& character) {
    // The steps live inside the components they are added to, so the pointers stay valid.
    auto& motor = level::componentOn<engine::Character>(character);
    // Captures the component and not this manager: the step finds the manager through Instance()
    // when it runs.
    motor.addTriggerEnterStep([&motor](engine::Collider& other) { tutorialTriggerEnterStep(motor.world(), other); });
    // A character that takes no touch input has no move step to add to.
    if (auto* input = character.get<engine::CharacterInput>())
        input->addMoveInputStep([input] { tutorialMoveInputStep(input->world()); });
}

void GameManager::tutorialMoveInputStep(engine::World& world) {
    engine::Prefs& prefs = world.prefs();
    if (prefs.readInt("isTutorial") != 0) return;
    if (!world.service<engine::TouchInput>().wentDown("Horizontal") && !world.service<engine::TouchInput>().wentDown("Vertical")) return;
    GameManager& gm = *engine::Ref<GameManager>(Instance());
    // Both conditions make the hint go away once. After the 1 is stored below, later moves return
    // here until onCreate sets the value to 0 in another tutorial run.
    if (!gm.tutorialMoveAroundHand->ownActive() || prefs.readInt("firstT") != 0) return;
    show(gm.tutorialMoveAroundHand, false);
    // The game logs this line so on purpose (tests match it); it is not stray debug output to remove.
    engine::log::info("--------    get bt down   ");
    prefs.writeInt("firstT", 1);
}

void GameManager::tutorialTriggerEnterStep(engine::World& world, engine::Collider& other) {
    // Entering the tagged trigger moves the tutorial from sprinting to jumping: the sprint hand
    // goes, and the jump button hidden by onCreate appears with its own hand, which onFrame hides
    // at the first jump press.
    if (other.object().tag != "ActiveJumpBt" || world.prefs().readInt("isTutorial") != 0) return;
    GameManager& gm = *engine::Ref<GameManager>(Instance());
    show(gm.handTutorialSprint, false);
    show(gm.jumpButton, true);
    show(gm.handTutorialjump, true);
}

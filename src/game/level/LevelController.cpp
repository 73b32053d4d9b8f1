// A level root: the level's spawn point, cutscenes, waypoint and hurdle parents, and its win and fail roads.

#include "game/level/LevelController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/level/RotatingCounter.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"
#include "game/menus/RateUS_Popup.h"

// Carries a level from its decided outcome to the result panel, with timed steps that work through
// GameManager's references and the preference store. A win goes from Win to EnableCutscene half a
// second later, which hands over to the enemy's AI_Controller; callWinPanel then leads to
// WinPanel. A loss runs as one routine that shows the fail cutscene, opens the fail panel and
// starts a second routine for the retry buttons.
engine::Ref<LevelController> LevelController::instance;

ENGINE_COMPONENT(LevelController, "LevelController") {
    d.field("playerSpawnPoint", &LevelController::playerSpawnPoint);
    d.field("StartCutscene", &LevelController::StartCutscene);
    d.field("EndCutscene", &LevelController::EndCutscene);
    d.field("Waypoints", &LevelController::Waypoints);
    d.field("HurdlesParent", &LevelController::HurdlesParent);
    // Win and callWinPanel pass "EnableCutscene" and "WinPanel" to callLater as strings, so those
    // strings and the names registered here must stay the same.
    d.method("Win", &LevelController::Win);
    d.method("EnableCutscene", &LevelController::EnableCutscene);
    d.method("callWinPanel", &LevelController::callWinPanel);
    d.method("WinPanel", &LevelController::WinPanel);
    d.method("callFailCutscene", &LevelController::callFailCutscene);
    d.method("MakePlayerInvincible", &LevelController::MakePlayerInvincible);
}

namespace {

GameManager& manager() {
    engine::Ref<GameManager> found = GameManager::Instance();
    return *found;
}

// The number is the zero-based level index: winning level 3 logs "level_3_completed". Without an
// ads manager nothing is logged.
void logLevelEvent(int level, const char* outcome) {
    if (AdsManager* ads = AdsManager::Instance()) ads->LogEvent("level_" + std::to_string(level) + outcome);
}

}  // namespace

void LevelController::onFirstFrame() { instance = this; }

void LevelController::Win() {
    GameManager& gm = manager();
    gm.Enemy->setOwnActive(false);
    gm.PlayerControls->setOwnActive(false);
    gm.FadePanel->setOwnActive(true);
    callLater("EnableCutscene", 0.5);
    engine::Prefs& prefs = world().prefs();
    // Progress is written to disk at once: a crash or a kill before the next scene change keeps it.
    if (prefs.readInt("isTutorial") == 0) {
        prefs.writeInt("isTutorial", 1);
        prefs.save();
    }
}

void LevelController::EnableCutscene() {
    GameManager& gm = manager();
    // A character without a PlayerController throws here, before the end cutscene is shown.
    level::componentOn<PlayerController>(*gm.CurrentPlayer).Camera->setOwnActive(false);
    gm.CurrentPlayer->setOwnActive(false);
    gm.Enemy->setOwnActive(false);
    EndCutscene->setOwnActive(true);
    level::componentOn<AI_Controller>(*gm.Enemy).WinIndex();
}

void LevelController::callWinPanel() { callLater("WinPanel", 2.0); }

void LevelController::WinPanel() {
    GameManager& gm = manager();
    engine::Prefs& prefs = world().prefs();
    gm.WinTextGameobject->text = gm.WinText[RotatingCounter::advance(prefs, "WinCount", gm.WinText.length())];
    // Both result panels advance the same "TipsCount", so a tip shown after a loss is followed by
    // the next one after a win. With 5 tips, a stored 4 wraps to tip 0.
    gm.TipsTextGameobject[0]->text = gm.TipsText[RotatingCounter::advance(prefs, "TipsCount", gm.TipsText.length())];
    gm.FadePanel->setOwnActive(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->musicPlayer->stop();
    logLevelEvent(gm.currentLevel, "_completed");
    gm.Win_Panel->setOwnActive(true);
    if (SoundManager* sound = SoundManager::Instance())
        sound->playSfx(sound->soundPlayer, sound->clips[SoundManager::kWinClip], 0.0f);

    // Winning the highest unlocked level unlocks the next one, unless it was the last.
    const bool lastLevel = gm.currentLevel > gm.Levels.length() - 2;
    const int unlocked = prefs.readInt("TotalLevel");
    // Progress is written to disk at once: a crash or a kill on the win panel keeps the win.
    if (gm.currentLevel == unlocked && !lastLevel) {
        prefs.writeInt("TotalLevel", unlocked + 1);
        prefs.save();
    }

    // The rate-us prompt is asked about once for the life of the stored data.
    if (!lastLevel && RateUS_Popup::instance && prefs.readInt("GameComplete") == 0) {
        prefs.writeInt("GameComplete", 1);
        prefs.save();
        RateUS_Popup::instance->CheckRateUS();
    }
}

void LevelController::callFailCutscene() { startRoutine(FailCutscene(), "FailCutscene"); }

// Counted from the call, the cutscene appears after 0.5 s, the panel after 3.5 s and the retry
// buttons after 6.5 s.
engine::Routine LevelController::FailCutscene() {
    co_await engine::waitSeconds(0.5);
    {
        GameManager& gm = manager();
        gm.CurrentPlayer->setOwnActive(false);
        gm.Enemy->setOwnActive(false);
        level::componentOn<PlayerController>(*gm.CurrentPlayer).Camera->setOwnActive(false);
        // Level 6 still takes entry 0 and level 7 takes entry 1, the same split as TotalEnemy.
        gm.FailEnemy[gm.currentLevel <= 6 ? 0 : 1]->setOwnActive(true);
        // The stored index also picks the character template, so FailPlayer must keep the order of
        // GameManager's Player list.
        gm.FailPlayer[world().prefs().readInt("CurrentPlayer")]->setOwnActive(true);
        gm.FailCutscene->setOwnActive(true);
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->playSfx(sound->soundPlayer, sound->clips[SoundManager::kCaughtClip], 0.0f);
            sound->musicPlayer->stop();
        }
    }
    co_await engine::waitSeconds(3.0);

    // Looked up afresh, so no reference from before the wait is used after it.
    GameManager& gm = manager();
    engine::Prefs& prefs = world().prefs();
    gm.FadePanel->setOwnActive(false);
    gm.FailedTextGameobject->text =
        gm.FailedText[RotatingCounter::advance(prefs, "FailedCount", gm.FailedText.length())];
    gm.TipsTextGameobject[1]->text = gm.TipsText[RotatingCounter::advance(prefs, "TipsCount", gm.TipsText.length())];
    logLevelEvent(gm.currentLevel, "_failed");
    gm.Fail_Panel->setOwnActive(true);
    startRoutine(ActiveRetryAndMenuButtonOnFailPopUp(), "ActiveRetryAndMenuButtonOnFailPopUp");
}

engine::Routine LevelController::ActiveRetryAndMenuButtonOnFailPopUp() {
    co_await engine::waitSeconds(3.0);
    manager().failMenuRetryPar->setOwnActive(true);
}

void LevelController::MakePlayerInvincible() { ChangeLayerRecursively(*HurdlesParent, 30); }

// Changes every descendant at any depth but not `parent` itself, so HurdlesParent keeps its own
// layer. A childless object ends the recursion.
void LevelController::ChangeLayerRecursively(engine::Object& parent, int layer) {
    for (engine::Object* child : parent.children()) {
        child->layer = layer;
        ChangeLayerRecursively(*child, layer);
    }
}

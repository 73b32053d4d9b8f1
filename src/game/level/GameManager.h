#pragma once
// The hub of level play in the "Gameplay" scene: its references, the level start and the level set-up.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class Collider;
class Object;
class Slider;
class Sprite;
class Text;
class World;
}  // namespace engine

class LevelController;

// Every other component of level play reaches this one through Instance() and reads or writes its
// fields. Each level, retry or next level is a fresh load of the scene, so run-time fields start at
// their initial values every time; only the preference store carries over.
class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> instance;
    // The cached controller, else the first one in the loaded scenes (cached; may be none).
    static GameManager* Instance();

    engine::List<engine::Ref<engine::Object>> Player;  // character templates, index = "CurrentPlayer"
    engine::Ref<engine::Object> CurrentPlayer;         // the spawned character
    engine::Ref<engine::Object> Enemy;                 // the spawned enemy
    engine::List<engine::Ref<engine::Object>> TotalEnemy;  // enemy templates: levels 0-6, 7 and above
    engine::Ref<engine::Object> FadePanel;
    engine::Ref<engine::Object> PlayerControls;
    engine::Ref<engine::Object> Fail_Panel;
    engine::Ref<engine::Object> InvinciblePanel;
    engine::Ref<engine::Object> Win_Panel;
    engine::Ref<engine::Object> nextButton;
    engine::Ref<engine::Object> PausePanel;
    engine::Ref<engine::Text> FailedTextGameobject;
    engine::List<std::string> FailedText;
    engine::Ref<engine::Text> WinTextGameobject;
    engine::List<std::string> WinText;
    engine::List<engine::Ref<engine::Text>> TipsTextGameobject;  // 0: win panel's tip, 1: fail panel's
    engine::List<std::string> TipsText;
    engine::Ref<engine::Object> failMenuRetryPar;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Slider> musicSlider;
    // Each quality button's two looks: entry 0 not chosen, entry 1 chosen.
    engine::List<engine::Ref<engine::Object>> lowQuality;
    engine::List<engine::Ref<engine::Object>> mediumQuality;
    engine::List<engine::Ref<engine::Object>> highQuality;
    engine::List<engine::Ref<engine::Object>> Levels;  // level roots, index = level number
    int currentLevel = 0;
    bool startCutscene = false;  // true once the enemy's intro run is over or skipped
    engine::Ref<engine::Object> FailCutscene;
    engine::List<engine::Ref<engine::Object>> FailEnemy;
    engine::List<engine::Ref<engine::Object>> FailPlayer;
    bool playCutscene = true;    // whether the enemy runs its intro
    bool selectedLevel = false;  // keeps currentLevel at its scene value
    engine::Ref<engine::Object> ScaryPicture;
    engine::List<std::shared_ptr<const engine::Sprite>> ScaryImages;
    engine::Ref<engine::Object> StoryCutscene;  // the story intro's object
    bool win = false;
    bool takeDamage = true;
    engine::Ref<engine::Object> tutorialMoveAroundHand;
    engine::Ref<engine::Object> SprintButton;
    engine::Ref<engine::Object> jumpButton;
    engine::Ref<engine::Object> moveTouchArea;
    engine::Ref<engine::Object> handTutorialjump;
    engine::Ref<engine::Object> handTutorialSprint;
    engine::Ref<engine::Camera> cameraCanvasOverlay;
    bool Invincible = false;
    engine::Ref<engine::Object> SkipLevelBtn;

    // The level start.
    void onCreate() override;
    // The volume sliders take the stored volumes.
    void onFirstFrame() override;
    // The tutorial's hint checks while the tutorial is pending.
    void onFrame() override;

    // Spawns the character and the enemy for the current level and places the fail cutscene.
    void setLevel();
    // Stores and applies a graphics quality (0 low, 1 medium, 2 high).
    void QualityManager(int index);
    // The level's buttons: each plays the click, stores the level keys, asks for an interstitial (the
    // game-over slot for the two ...FromGameOver) and leaves through the hand-off to "Loading".
    void Replay();
    void Retry();
    void RetryFromGameOver();
    void Next();
    // The next level without an ad, raising "TotalLevel" as a win would. Refused on the last level,
    // which has no level behind it (its button is withheld there too).
    void SkipLevel();
    void MainMenu();
    void MainMenuFromGameOver();
    // "PausePanelOn" and "PausePanelOff"; any other action only plays the click.
    void UIManager(std::string Action);
    // "Sound" or "Music": stores the slider's value (and sets the live music volume).
    void SoundAndMusicManager(std::string check);

    // The enemy's intro end asks for the tutorial's first hint.
    void OnStartTutorial();
    // Bound in the scene: 1.5 s later the move area gives way to the sprint button and its hint.
    void AfterCheckMoveAroundButtons();

    // --- the rewarded offers: revive after a death, invincibility at the level start --------------
    // The fail panel's revive button: asks the ads manager for a "revive" rewarded ad.
    void OnClickRevive();
    // The granted revive: the character comes back where it died, the enemy 5 s later.
    void RevivePlayer();
    // The offer's watch button: event "invincible_" + level, then an "Invincible" rewarded ad.
    void OnClickInvincible();
    // The granted invincibility: the hurdles move to their harmless layer and the look changes.
    void OnClickInvincibleReward();
    // The offer's other button: the game goes on.
    void OnNoThanks();
    // Called by name 2 s after the invincibility reward; it changes nothing.
    void ChnageAlpha();

    // The LevelController on Levels[currentLevel]; a missing one is a scene-data error.
    LevelController& currentLevelController() const;

private:
    // A stored level or character index outside its list (a skip past the last level, an edited
    // store) would stop every later start the same way; it is logged, replaced by a valid one and
    // written back.
    void repairStoredIndices();
    bool onLastLevel() const { return currentLevel >= Levels.length() - 1; }
    // Leaves the level: "LoadScene" = `target`, an interstitial (the game-over slot when asked), "Loading".
    void leaveLevel(const std::string& target, bool gameOverAd);

    // Restarts the enemy 5 s (scaled) after a revive; traps do not kill meanwhile.
    engine::Routine ActiveEnemy();
    engine::Routine StartTutorial();
    engine::Routine ActiveSprintButton();

    // The tutorial's two steps on the spawned character, added by setLevel: steps are not copied
    // with a template, so each spawned character gets its own. Each reaches the controller through
    // Instance() and does nothing once the tutorial is done.
    static void addTutorialSteps(engine::Object& character);
    // After the touch input has read the axes: the first move while the move hint shows answers it.
    static void tutorialMoveInputStep(engine::World& world);
    // On a trigger entry: an "ActiveJumpBt" volume brings the jump button and its hint.
    static void tutorialTriggerEnterStep(engine::World& world, engine::Collider& other);
};

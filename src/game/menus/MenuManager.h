#pragma once
// The main menu's controller: its set-up, the handlers of its buttons and sliders, the level start,
// and the timed prank call with its video.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

class MenuManager : public engine::Component {
public:
    // Set when a controller is created and never cleared; a destroyed one reads as absent.
    static engine::Ref<MenuManager> Instance;

    engine::Ref<engine::Object> MainCanvas;  // hidden while a prank video plays
    engine::Ref<engine::Object> Enviroment;  // the menu's 3D surroundings
    engine::Ref<engine::Object> MainMenuPanel;
    engine::Ref<engine::Object> SettingPanel;
    engine::Ref<engine::Object> RateUsPanel;
    engine::Ref<engine::Object> ExitPanel;
    engine::Ref<engine::Object> MoreGamePanel;
    engine::Ref<engine::Object> PrivacyPolicyPanel;
    engine::Ref<engine::Object> LevelSelectionPanel;
    // One button per level, index = level number. From index 1 on each holds, as first child's
    // first child, the picture whose first child is the lock mark.
    engine::List<engine::Ref<engine::Object>> Levels;
    engine::Ref<engine::Text> ExitTextTipsGameobject;
    engine::List<std::string> ExitTextTips;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Slider> musicSlider;
    // Each quality choice's two looks: entry 0 not selected, entry 1 selected.
    engine::List<engine::Ref<engine::Object>> lowQuality;
    engine::List<engine::Ref<engine::Object>> mediumQuality;
    engine::List<engine::Ref<engine::Object>> highQuality;
    engine::List<engine::Ref<engine::Object>> Players;               // one model per character
    int CurrentPlayer = 0;                                           // the character on show
    engine::Ref<engine::VideoPlayer> VideoPlayer;                    // never read
    engine::List<engine::Ref<engine::VideoPlayer>> VideoPlayerList;  // never read
    engine::Ref<engine::Object> PrankCallPopup;
    int NextPrankTimer = 10;                     // seconds until the next prank call
    engine::Ref<engine::Object> scrollRect;      // carries the level list's scroll view
    engine::Ref<engine::Object> CutScene;        // the prank video chosen at creation
    engine::Ref<engine::Object> FirstCutscene;   // "TotalLevel" 3 or less
    engine::Ref<engine::Object> SecondCutScene;  // 4 to 7
    engine::Ref<engine::Object> ThirdCutScene;   // 8 or more

    // The banner, and the prank video chosen by progress.
    void onCreate() override;
    // Cursor, character, sliders and the stored quality.
    void onFirstFrame() override;

    void QualityManager(int index);
    void nextPlayer();
    void backPlayer();
    // "Sound" or "Music": stores the slider's value (and sets the live music volume).
    void SoundAndMusicManager(std::string check);
    // The panel switcher; an action that is none of the sixteen only plays the click.
    void UIManager(std::string Action);
    // Starts the highest unlocked level.
    void OnContinueBtn();
    // Starts level `index` through the hand-off, after an interstitial unless it is the first level.
    void StartGame(int index);

    // Schedules one prank call, NextPrankTimer seconds of scaled time from now.
    void InvokePrankCall();
    void OnPrankCallStart();
    void OnCancelCall();
    // Accepts the call: the chosen video plays with the game's audio silenced, under a time limit
    // that replaces the one of an earlier call.
    void OnPrankVideoStart();
    // After `seconds` of scaled time the video goes, the menu and the game's audio come back.
    engine::Routine PrankVideoTimeLimit(float seconds);
    // The game's audio around a prank video: the first audio source on the sound manager's object,
    // off while a video plays. Nothing happens without a sound manager.
    static void setGameAudio(bool on);

private:
    engine::RoutineId timeLimit_ = 0;  // the time limit of the call accepted last

    void openPanel(const engine::Ref<engine::Object>& panel);
    void closePanel(const engine::Ref<engine::Object>& panel);
    void nextExitTip();
    void unlockLevels();
    void showPlayer(int index);
};

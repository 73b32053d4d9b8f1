// The main menu's controller: its set-up, the handlers of its buttons and sliders, the level start,
// and the timed prank call with its video.

#include "game/menus/MenuManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "game/ads/AdsManager.h"
#include "game/level/SceneLookup.h"
#include "game/level/SoundManager.h"
#include "game/menus/LoadScene.h"
#include "game/menus/QualityLooks.h"

// Drives the main menu from handlers bound by name, and keeps the player's choices in the
// preference store. Creation picks the prank video from "TotalLevel", the first frame restores
// character, sliders and quality, and later handlers write each change back at once. Panels open
// and close through one pair of helpers that swap them with the main panel and the current
// character model. Starting a level stores its index and leaves through LoadScene::handOff. A
// prank call goes from a delayed call to a popup and, once accepted, to a video that a timed
// routine ends.
engine::Ref<MenuManager> MenuManager::Instance;

ENGINE_COMPONENT(MenuManager, "MenuManager") {
    d.field("MainCanvas", &MenuManager::MainCanvas);
    d.field("Enviroment", &MenuManager::Enviroment);
    d.field("MainMenuPanel", &MenuManager::MainMenuPanel);
    d.field("SettingPanel", &MenuManager::SettingPanel);
    d.field("RateUsPanel", &MenuManager::RateUsPanel);
    d.field("ExitPanel", &MenuManager::ExitPanel);
    d.field("MoreGamePanel", &MenuManager::MoreGamePanel);
    d.field("PrivacyPolicyPanel", &MenuManager::PrivacyPolicyPanel);
    d.field("LevelSelectionPanel", &MenuManager::LevelSelectionPanel);
    d.field("Levels", &MenuManager::Levels);
    d.field("ExitTextTipsGameobject", &MenuManager::ExitTextTipsGameobject);
    d.field("ExitTextTips", &MenuManager::ExitTextTips);
    d.field("soundSlider", &MenuManager::soundSlider);
    d.field("musicSlider", &MenuManager::musicSlider);
    d.field("lowQuality", &MenuManager::lowQuality);
    d.field("mediumQuality", &MenuManager::mediumQuality);
    d.field("highQuality", &MenuManager::highQuality);
    d.field("Players", &MenuManager::Players);
    d.field("CurrentPlayer", &MenuManager::CurrentPlayer);
    d.field("VideoPlayer", &MenuManager::VideoPlayer);
    d.field("VideoPlayerList", &MenuManager::VideoPlayerList);
    d.field("PrankCallPopup", &MenuManager::PrankCallPopup);
    d.field("NextPrankTimer", &MenuManager::NextPrankTimer);
    d.field("scrollRect", &MenuManager::scrollRect);
    d.field("CutScene", &MenuManager::CutScene);
    d.field("FirstCutscene", &MenuManager::FirstCutscene);
    d.field("SecondCutScene", &MenuManager::SecondCutScene);
    d.field("ThirdCutScene", &MenuManager::ThirdCutScene);
    d.method("QualityManager", &MenuManager::QualityManager);
    d.method("nextPlayer", &MenuManager::nextPlayer);
    d.method("backPlayer", &MenuManager::backPlayer);
    d.method("SoundAndMusicManager", &MenuManager::SoundAndMusicManager);
    d.method("UIManager", &MenuManager::UIManager);
    d.method("OnContinueBtn", &MenuManager::OnContinueBtn);
    d.method("StartGame", &MenuManager::StartGame);
    d.method("InvokePrankCall", &MenuManager::InvokePrankCall);
    // InvokePrankCall schedules this method by the same string, so a rename has to change both
    // places.
    d.method("OnPrankCallStart", &MenuManager::OnPrankCallStart);
    d.method("OnCancelCall", &MenuManager::OnCancelCall);
    d.method("OnPrankVideoStart", &MenuManager::OnPrankVideoStart);
}

namespace {

// The reference is used unchecked, so each object passed here must be assigned.
void show(const engine::Ref<engine::Object>& object, bool on) { object->setOwnActive(on); }

// Without a sound manager the click is skipped and the calling handler carries on.
void click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->onClick();
}

}  // namespace

void MenuManager::onCreate() {
    Instance = this;
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestBannerAd();
    const int total = world().prefs().readInt("TotalLevel");
    // The video is picked once per controller: 3 gives the first, 4 and 7 the second, 8 the third.
    // OnPrankVideoStart repeats these bounds for its time limit, so change them together.
    CutScene = total <= 3 ? FirstCutscene : total <= 7 ? SecondCutScene : ThirdCutScene;
}

void MenuManager::onFirstFrame() {
    engine::Prefs& prefs = world().prefs();
    world().service<engine::TouchInput>().setCursorVisible(true);
    world().service<engine::TouchInput>().setCursorLocked(false);
    // The index is used as stored. Within this class only showPlayer writes it, and its callers
    // wrap it first, so it fits as long as Players does not get shorter.
    CurrentPlayer = prefs.readInt("CurrentPlayer");
    show(Enviroment, true);
    show(MainCanvas, true);
    show(Players[CurrentPlayer], true);
    musicSlider->setValue(prefs.readFloat("music"));
    soundSlider->setValue(prefs.readFloat("sound"));
    // Tests for the key and not for zero, because a stored 0 is a real choice, the low quality,
    // and must not be replaced by 1.
    if (!prefs.contains("QualityIndex")) prefs.writeInt("QualityIndex", 1);
    QualityManager(prefs.readInt("QualityIndex"));
}

// The quality buttons and the first frame both come through here, so the store, the platform's
// level and the button looks change together. On the first frame it writes back the value just
// read.
void MenuManager::QualityManager(int index) {
    world().prefs().writeInt("QualityIndex", index);
    world().service<engine::AppServices>().setQualityLevel(index);
    menus::showQualityLooks(index, lowQuality, mediumQuality, highQuality);
}

// Makes `index` the current character, shows its model and stores the choice. The caller must hide
// the old model first, because CurrentPlayer is overwritten here and the old index is lost.
void MenuManager::showPlayer(int index) {
    CurrentPlayer = index;
    show(Players[CurrentPlayer], true);
    world().prefs().writeInt("CurrentPlayer", CurrentPlayer);
}

void MenuManager::nextPlayer() {
    click();
    show(Players[CurrentPlayer], false);
    // Wraps past the end: with 4 players, index 3 gives 4 > 3, so index 0 follows.
    showPlayer(CurrentPlayer + 1 > Players.length() - 1 ? 0 : CurrentPlayer + 1);
}

void MenuManager::backPlayer() {
    click();
    show(Players[CurrentPlayer], false);
    // Wraps the other way: from index 0 the step gives -1, so with 4 players index 3 follows.
    showPlayer(CurrentPlayer - 1 < 0 ? Players.length() - 1 : CurrentPlayer - 1);
}

void MenuManager::SoundAndMusicManager(std::string check) {
    if (check == "Sound") {
        world().prefs().writeFloat("sound", soundSlider->value);
    } else if (check == "Music") {
        // Stored outside the check for a sound manager, so the choice is kept even when there is
        // no manager to apply it.
        world().prefs().writeFloat("music", musicSlider->value);
        if (SoundManager* sound = SoundManager::Instance()) sound->musicPlayer->volume = musicSlider->value;
    }
}

// Hides the character model together with the main panel; closePanel reverses these three
// switches. Panels are not stacked: opening one does not close another that is already up.
void MenuManager::openPanel(const engine::Ref<engine::Object>& panel) {
    show(Players[CurrentPlayer], false);
    show(MainMenuPanel, false);
    show(panel, true);
}

// Brings back whichever character is current at this moment, so CurrentPlayer must stay a valid
// index while a panel is open.
void MenuManager::closePanel(const engine::Ref<engine::Object>& panel) {
    show(panel, false);
    show(MainMenuPanel, true);
    show(Players[CurrentPlayer], true);
}

// Names are matched exactly and at most one branch runs. The On and Off names only switch panels,
// apart from the preparation two of them do first. "RateUs", "MoreGames" and "PrivacyPolicy" close
// their panel before they open the store page or a link, so the main menu is already back behind
// it.
void MenuManager::UIManager(std::string Action) {
    click();
    AdsManager* ads = AdsManager::Instance();
    if (Action == "RateUsOn") {
        openPanel(RateUsPanel);
    } else if (Action == "RateUsOff") {
        closePanel(RateUsPanel);
    } else if (Action == "RateUs") {
        closePanel(RateUsPanel);
        world().service<engine::AppServices>().openStorePage();
    } else if (Action == "SettingPanelOn") {
        openPanel(SettingPanel);
    } else if (Action == "SettingPanelOff") {
        closePanel(SettingPanel);
    } else if (Action == "ExitPanelOn") {
        // The tip is set before the panel is shown, so the panel opens with its new text.
        nextExitTip();
        openPanel(ExitPanel);
    } else if (Action == "ExitPanelOff") {
        closePanel(ExitPanel);
    } else if (Action == "LevelSelectionOn") {
        unlockLevels();
        openPanel(LevelSelectionPanel);
    } else if (Action == "LevelSelectionOff") {
        closePanel(LevelSelectionPanel);
    } else if (Action == "MoreGamePanelOn") {
        openPanel(MoreGamePanel);
    } else if (Action == "MoreGamePanelOff") {
        closePanel(MoreGamePanel);
    } else if (Action == "MoreGames") {
        closePanel(MoreGamePanel);
        // The link is held by the ads manager; without one the panel still closes but nothing
        // opens.
        if (ads) world().service<engine::AppServices>().openLink(ads->moreGamesLink);
    } else if (Action == "PrivacyPolicyPanelOn") {
        openPanel(PrivacyPolicyPanel);
    } else if (Action == "PrivacyPolicyPanelOff") {
        closePanel(PrivacyPolicyPanel);
    } else if (Action == "PrivacyPolicy") {
        closePanel(PrivacyPolicyPanel);
        if (ads) world().service<engine::AppServices>().openLink(ads->PrivacyPolicyLink);
    } else if (Action == "Exit") {
        world().service<engine::AppServices>().quit();
    }
}

// Steps a stored counter so that the tips go on in turn from one visit to the next. With 3 tips, a
// stored 1 becomes 2 and shows the last one; the next call reaches 3, falls back to 0 and shows
// the first. The list needs at least one tip, since index 0 is read after a wrap.
void MenuManager::nextExitTip() {
    engine::Prefs& prefs = world().prefs();
    prefs.writeInt("ExitCount", prefs.readInt("ExitCount") + 1);
    if (prefs.readInt("ExitCount") >= ExitTextTips.length()) prefs.writeInt("ExitCount", 0);
    ExitTextTipsGameobject->text = ExitTextTips[prefs.readInt("ExitCount")];
}

// Runs each time the level panel is about to open, so levels gained since then show as open. It
// only unlocks: buttons above `total` keep the state they already had.
void MenuManager::unlockLevels() {
    const int total = world().prefs().readInt("TotalLevel");
    auto& scroll = level::componentOn<engine::ScrollView>(*scrollRect);
    scroll.horizontalPosition = total >= 6 ? 1.0f : total == 5 ? 0.73f : 0.0f;
    // Starts at 1 because the button of level 0 is not locked by this list. `total` counts as an
    // index, so 2 opens buttons 1 and 2 and skips 3 onwards.
    for (int i = 1; i < Levels.length(); ++i) {
        if (i > total) continue;
        engine::Object& button = *Levels[i];
        level::componentOn<engine::Button>(button).interactable = true;
        engine::Object& picture = level::firstChild(level::firstChild(button));
        level::componentOn<engine::Image>(picture).color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        // The lock mark is switched off and not destroyed, because the next opening of the panel
        // walks the same path and looks for this first child again.
        level::firstChild(picture).setOwnActive(false);
    }
}

void MenuManager::StartGame(int index) {
    click();
    engine::Prefs& prefs = world().prefs();
    // The level index travels in the store, since the hand-off itself carries only a scene name.
    // It has to be written before the scene is left.
    prefs.writeInt("CurrentLevel", index);
    prefs.writeString("LoadScene", "Gameplay");
    if (prefs.readInt("CurrentLevel") == 0) {
        // The game logs this line so on purpose (tests match it); it is not stray debug output to remove.
        engine::log::info("First level No add  ");
    } else if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowAds(false);
    }
    LoadScene::handOff(world(), "Gameplay");
}

// "TotalLevel" is used directly as a level index, as in unlockLevels: a stored 5 starts level 5,
// with the click and the ad of a normal start.
void MenuManager::OnContinueBtn() { StartGame(world().prefs().readInt("TotalLevel")); }

// --- the prank call -------------------------------------------------------------------------------

void MenuManager::InvokePrankCall() { callLater("OnPrankCallStart", NextPrankTimer); }

// Called by the delay that InvokePrankCall sets. The popup has no time limit of its own here; it
// stays until the call is cancelled or accepted.
void MenuManager::OnPrankCallStart() {
    if (AdsManager* ads = AdsManager::Instance()) ads->LogEvent("Phone_icon_tapped");
    show(PrankCallPopup, true);
}

void MenuManager::OnCancelCall() {
    if (AdsManager* ads = AdsManager::Instance()) ads->LogEvent("Call_Rejected");
    // Only sets the delay for the next InvokePrankCall; no call is scheduled here. Accepting a
    // call leaves the delay as it was.
    NextPrankTimer = engine::randomRange(10, 20);
    show(PrankCallPopup, false);
}

void MenuManager::OnPrankVideoStart() {
    // The game's audio is silenced until the video ends, is left, or runs out of time.
    setGameAudio(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->LogEvent("Call_Accepted");
    show(CutScene, true);
    show(MainCanvas, false);
    show(PrankCallPopup, false);
    const int total = world().prefs().readInt("TotalLevel");
    // An earlier call's time limit would end this call's video early and give the audio back while it
    // plays: this call's own limit takes its place.
    stopRoutine(timeLimit_);
    // The limit follows the bounds of onCreate: 15 seconds for the first and third video, 14 for
    // the second, so 7 gives 14 and 8 gives 15. The id is kept so that the next accepted call can
    // stop this routine.
    timeLimit_ = startRoutine(PrankVideoTimeLimit(total <= 3 || total >= 8 ? 15.0f : 14.0f), "PrankVideoTimeLimit");
}

// Puts back the canvas and the audio that OnPrankVideoStart took away; the call popup stays
// closed.
engine::Routine MenuManager::PrankVideoTimeLimit(float seconds) {
    co_await engine::waitSeconds(seconds);
    show(CutScene, false);
    show(MainCanvas, true);
    setGameAudio(true);
}

// Switches only the audio source component, so the sound manager's object and its other components
// stay as they are.
void MenuManager::setGameAudio(bool on) {
    if (SoundManager* sound = SoundManager::Instance())
        level::componentOn<engine::AudioSource>(sound->object()).setEnabled(on);
}

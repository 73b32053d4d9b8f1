// The main menu on its real scene: set-up, the sixteen actions, characters, quality looks, the level
// list, the level start, exit tips, the prank call and its video, the menu's popups and rate-us.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/core/Json.h"
#include "game/ads/AdsManager.h"
#include "game/level/SoundManager.h"
#include "game/menus/FreeCash.h"
#include "game/menus/MainMenuButton.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/VideoCompleteChecker.h"
#include "game/menus/RateUS_Popup.h"
#include "game/menus/popupExit.h"
#include "game/progress/Constants.h"
#include "services/AdSimulation.h"
#include "services/Analytics.h"

using engine::json;
using services::AdFormat;
using services::AdNetworkId;
using Kind = services::AdSimulation::Entry::Kind;

namespace {

// Steps the main menu scene in frames of a sixtieth of a second and checks what each action leaves
// behind in the objects, the stored keys, the opened links, the sounds, the events and the ad log.
// A test begins with openMenu, which gives the menu alone, or with launchToMenu, which goes
// through the start-up scene and so brings the ads and sound managers along. Keys the menu reads
// while it opens must be written before either call. After that the tests call the menu's methods
// directly and let time pass with run, often stopping a few frames before and after a limit.
constexpr double kDt = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so the world and its store start afresh. Only
// static state, such as the audio history, the ad and analytics logs and the skip flag, can reach
// from one test into the next.
class MenuTest : public ::testing::Test {
protected:
    // The audio history is cleared, but the ad and analytics logs are left to grow: their sizes at
    // this moment become marks, and the helpers count only what comes after them. The skip flag is
    // static, so a test that stopped while it was set would otherwise hold back an ad in a later
    // one.
    MenuTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, &prefs, true}) {
        world.loadBuildList();
        engine::AudioSource::clearHistory();
        services::AdSimulation::instance().resetBehaviours();
        adsMark = services::AdSimulation::instance().size();
        eventsMark = services::Analytics::instance().size();
        Constants::DontShowAdonContinue = false;
    }
    // The logging switch is not part of the fixture, so a test that leaves it off would affect the
    // log lines the next one counts.
    ~MenuTest() override { engine::log::setEnabled(true); }

    // The menu alone: no ads manager, no sound manager. One frame in.
    void openMenu() {
        world.loadScene("MainMenu");
        world.step(kDt);
    }
    // The game as launched: consent answered before, the start-up scene hands over to the menu.
    void launchToMenu() {
        prefs.writeInt("isConsentYes", 1);
        prefs.writeInt("PlayerAge", 20);
        world.loadScene(0);
        // Gives up after 600 frames, 10 simulated seconds, so a start-up that never hands over
        // fails the assertion below instead of looping forever.
        for (int i = 0; i < 600 && world.activeSceneName() != "MainMenu"; ++i) world.step(kDt);
        // A fatal assertion leaves only this helper, not the test that called it, so after a
        // failed launch the caller still runs on.
        ASSERT_EQ(world.activeSceneName(), "MainMenu");
        world.step(kDt);
    }
    // Steps whole frames until the clock has moved on by at least the given time. The tiny amount
    // taken off the target absorbs rounding in the summed frame times: run(2.0) takes 120 frames,
    // where a sum just short of 2 would otherwise cost a 121st.
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    // Looked up on each call instead of being kept, because several tests open the scene
    // repeatedly and need the menu of the latest load. A menu must have been opened first, as the
    // instance is dereferenced unchecked.
    MenuManager& menu() const { return *MenuManager::Instance; }
    engine::Object* find(const std::string& path) const { return world.findScene("MainMenu")->findPath(path); }
    // Counts since the constructor cleared the history, so tests compare the number before and
    // after an action.
    int clicks() const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::AudioSource::history())
            if (p.clip == "audio/click.wav") ++n;
        return n;
    }
    int events(const std::string& name) const { return services::Analytics::instance().countSince(eventsMark, name); }
    // Counts shows on the first network only; one on another network would not appear here.
    int interstitialShows() const {
        return services::AdSimulation::instance().count(adsMark, AdNetworkId::First, AdFormat::Interstitial,
                                                        Kind::Show);
    }
    // Compares whole lines, so the two blanks at the end of "First level No add  " are part of the
    // match.
    int logCount(const std::string& text) const {
        int n = 0;
        for (const engine::LogLine& l : log.lines())
            if (l.text == text) ++n;
        return n;
    }

    // The store comes before the world because the world is given its address: members are built
    // in this order and destroyed in reverse, so the store outlives the world that uses it. The
    // log capture likewise starts before the world is built.
    engine::Prefs prefs;
    engine::LogCapture log;
    engine::World world;
    std::size_t adsMark = 0, eventsMark = 0;
};

TEST_F(MenuTest, AFreshInstallWritesMediumQualityAndTheSlidersStandAtTheStoredVolumes) {
    // The cursor is hidden and locked beforehand, so the two expectations after opening prove that
    // the menu itself shows and frees it.
    world.service<engine::TouchInput>().setCursorVisible(false);
    world.service<engine::TouchInput>().setCursorLocked(true);
    openMenu();
    EXPECT_TRUE(world.service<engine::TouchInput>().cursorVisible());
    EXPECT_FALSE(world.service<engine::TouchInput>().cursorLocked());
    EXPECT_EQ(prefs.readInt("QualityIndex"), 1);
    EXPECT_EQ(world.service<engine::AppServices>().qualityLevel(), 1);
    // Each quality has two looks: index 1 is up for the chosen quality and index 0 for the others.
    // With index 1 stored, medium shows its [1] while low shows its [0].
    EXPECT_TRUE(menu().mediumQuality[1]->ownActive());
    EXPECT_FALSE(menu().mediumQuality[0]->ownActive());
    EXPECT_TRUE(menu().lowQuality[0]->ownActive());
    EXPECT_FALSE(menu().highQuality[1]->ownActive());
    // Nothing was ever stored for the volumes, so both sliders stand at 0.
    EXPECT_FLOAT_EQ(menu().musicSlider->value, 0.0f);
    EXPECT_FLOAT_EQ(menu().soundSlider->value, 0.0f);
    EXPECT_TRUE(menu().MainCanvas->activeInTree());
    EXPECT_TRUE(menu().Enviroment->activeInTree());
    EXPECT_TRUE(menu().Players[0]->activeInTree());
    EXPECT_FALSE(menu().Players[1]->ownActive());
    EXPECT_FALSE(menu().PrankCallPopup->ownActive());
}

TEST_F(MenuTest, StoredVolumesCharacterAndQualityComeBack) {
    prefs.writeFloat("music", 0.4f);
    prefs.writeFloat("sound", 0.7f);
    prefs.writeInt("CurrentPlayer", 2);
    prefs.writeInt("QualityIndex", 3);  // beyond the looks: applied and stored, no look changes
    openMenu();
    EXPECT_FLOAT_EQ(menu().musicSlider->value, 0.4f);
    EXPECT_FLOAT_EQ(menu().soundSlider->value, 0.7f);
    // The sliders are bound: setting them wrote the same values back.
    EXPECT_FLOAT_EQ(prefs.readFloat("music"), 0.4f);
    // The stored number is used directly as the index into the characters, so 2 shows the third
    // one.
    EXPECT_TRUE(menu().Players[2]->ownActive());
    EXPECT_EQ(prefs.readInt("QualityIndex"), 3);
    // Unlike on a fresh install, where 1 is written and medium is marked as chosen, the stored 3
    // leaves medium with its unchosen look.
    EXPECT_TRUE(menu().mediumQuality[0]->ownActive());
    EXPECT_FALSE(menu().mediumQuality[1]->ownActive());
}

TEST_F(MenuTest, CharactersCycleBothWaysAndTheChoiceIsStored) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    // There are three characters, and both directions wrap: next from 2 gives 0, and back from 0
    // gives 2. The other two cases are plain steps.
    for (const Case& c : {Case{0, true, 1}, Case{2, true, 0}, Case{0, false, 2}, Case{1, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " back"));
        // Has to be stored before the scene opens, since the menu takes its current character from
        // the store at set-up.
        prefs.writeInt("CurrentPlayer", c.from);
        openMenu();
        const int before = clicks();
        engine::callByName(menu(), c.next ? "nextPlayer" : "backPlayer");
        EXPECT_EQ(menu().CurrentPlayer, c.to);
        EXPECT_EQ(prefs.readInt("CurrentPlayer"), c.to);
        // Exactly one model may be up, so the two others are checked as well as the chosen one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(menu().Players[i]->ownActive(), i == c.to);
        EXPECT_EQ(clicks(), before);  // no sound manager here
    }
}

// Every panel action opens its panel in place of the main panel and the model, and its partner closes
// it again; the three link actions close and open their link; an unknown name only clicks.
TEST_F(MenuTest, TheSixteenActionsOpenAndCloseTheirPanelsAndOpenTheirLinks) {
    launchToMenu();
    struct Case {
        const char* on;
        const char* off;
        // A pointer to member names the panel without tying the table to one menu object; the loop
        // applies it to the current menu.
        engine::Ref<engine::Object> MenuManager::*panel;
    };
    // The first six rows pair each opener with its own closer. The last three open a panel again
    // and close it with the action that also opens a link. That makes fifteen different names, and
    // Exit, tried at the end, is the sixteenth.
    const std::vector<Case> cases = {
        {"RateUsOn", "RateUsOff", &MenuManager::RateUsPanel},
        {"SettingPanelOn", "SettingPanelOff", &MenuManager::SettingPanel},
        {"ExitPanelOn", "ExitPanelOff", &MenuManager::ExitPanel},
        {"LevelSelectionOn", "LevelSelectionOff", &MenuManager::LevelSelectionPanel},
        {"MoreGamePanelOn", "MoreGamePanelOff", &MenuManager::MoreGamePanel},
        {"PrivacyPolicyPanelOn", "PrivacyPolicyPanelOff", &MenuManager::PrivacyPolicyPanel},
        {"RateUsOn", "RateUs", &MenuManager::RateUsPanel},
        {"MoreGamePanelOn", "MoreGames", &MenuManager::MoreGamePanel},
        {"PrivacyPolicyPanelOn", "PrivacyPolicy", &MenuManager::PrivacyPolicyPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " / " + c.off);
        const engine::Object& panel = *(menu().*c.panel);
        const int before = clicks();
        // Links pile up over the whole table, so each row compares with the number before it, not
        // with a fixed total.
        const std::size_t links = world.service<engine::AppServices>().openedLinks().size();
        menu().UIManager(c.on);
        EXPECT_TRUE(panel.ownActive());
        EXPECT_FALSE(menu().MainMenuPanel->ownActive());
        EXPECT_FALSE(menu().Players[0]->ownActive());
        menu().UIManager(c.off);
        EXPECT_FALSE(panel.ownActive());
        EXPECT_TRUE(menu().MainMenuPanel->ownActive());
        EXPECT_TRUE(menu().Players[0]->ownActive());
        // One click for opening and one for closing. They are heard because launching brought the
        // sound manager along; with the menu alone the count would not move.
        EXPECT_EQ(clicks(), before + 2);
        const std::string off = c.off;
        const std::string link = off == "RateUs"          ? world.service<engine::AppServices>().storeDetailsLink()
                                 : off == "MoreGames"     ? AdsManager::Instance()->moreGamesLink
                                 : off == "PrivacyPolicy" ? AdsManager::Instance()->PrivacyPolicyLink
                                                          : "";
        // A plain closer must leave the number of links as it was, while a link action adds
        // exactly one. This assertion is fatal because the last link is read next, which needs a
        // list that isn't empty.
        ASSERT_EQ(world.service<engine::AppServices>().openedLinks().size(), links + (link.empty() ? 0 : 1));
        if (!link.empty()) {
            EXPECT_EQ(world.service<engine::AppServices>().openedLinks().back(), link);
        }
    }
    EXPECT_EQ(world.service<engine::AppServices>().storeDetailsLink(),
              "https://store.example/store/apps/details?id=com.housegames.nightmarehouse");
    EXPECT_FALSE(prefs.contains("isRated"));  // the menu's own rate action writes no key

    const int before = clicks();
    // Action names are matched with their case: the small first letter makes this an unknown name,
    // so it clicks but leaves the panels alone.
    menu().UIManager("settingPanelOn");
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(menu().MainMenuPanel->ownActive());
    EXPECT_FALSE(menu().SettingPanel->ownActive());
    EXPECT_FALSE(world.service<engine::AppServices>().quitRequested());
    // Quitting is only a request recorded by the platform service, so the test can still look at
    // the menu afterwards and see that its main panel stayed up.
    menu().UIManager("Exit");
    EXPECT_TRUE(world.service<engine::AppServices>().quitRequested());
    EXPECT_TRUE(menu().MainMenuPanel->ownActive());
}

TEST_F(MenuTest, WithoutTheAdsManagerTheLinkActionsOnlyClose) {
    openMenu();
    // Both panels are opened first, so that the closing checked below is a real change. Their
    // links are held by the ads manager, which this scene alone does not have.
    for (const char* on : {"MoreGamePanelOn", "PrivacyPolicyPanelOn"}) menu().UIManager(on);
    menu().UIManager("MoreGames");
    menu().UIManager("PrivacyPolicy");
    EXPECT_TRUE(world.service<engine::AppServices>().openedLinks().empty());
    EXPECT_FALSE(menu().MoreGamePanel->ownActive());
    EXPECT_FALSE(menu().PrivacyPolicyPanel->ownActive());
}

TEST_F(MenuTest, TheLevelListScrollsAndUnlocksUpToTheHighestLevel) {
    struct Case {
        int total;
        float position;
    };
    // The position has three values: 0 for the cases up to level 4, 0.73 at 5 and 1 from 6 on. The
    // cases 4, 5 and 6 stand on both sides of each change, and 9 shows that a higher level scrolls
    // no further.
    for (const Case& c : {Case{0, 0.0f}, Case{4, 0.0f}, Case{5, 0.73f}, Case{6, 1.0f}, Case{9, 1.0f}}) {
        SCOPED_TRACE("TotalLevel " + std::to_string(c.total));
        prefs.writeInt("TotalLevel", c.total);
        openMenu();
        menu().UIManager("LevelSelectionOn");
        EXPECT_FLOAT_EQ(menu().scrollRect->get<engine::ScrollView>()->horizontalPosition, c.position);
        // Starts at 1 because the first level is open whatever is stored; it is checked on its own
        // after the loop.
        for (int i = 1; i < menu().Levels.length(); ++i) {
            engine::Object& button = *menu().Levels[i];
            // The picture is the first child of the button's first child, and its own first child
            // is the mark shown on a locked level. Changing that nesting in the scene data breaks
            // these checks.
            engine::Object& picture = *button.children()[0]->children()[0];
            // The highest level reached is itself open. With a total of 4, buttons 1 to 4 respond,
            // have a white picture and hide their mark, and from 5 on it is the other way round;
            // with 0 only the first level is left.
            const bool open = i <= c.total;
            EXPECT_EQ(button.get<engine::Button>()->interactable, open) << i;
            EXPECT_EQ(picture.get<engine::Image>()->color == (engine::Color{1, 1, 1, 1}), open) << i;
            EXPECT_EQ(picture.children()[0]->ownActive(), !open) << i;
        }
        EXPECT_TRUE(menu().Levels[0]->get<engine::Button>()->interactable);
    }
}

TEST_F(MenuTest, TheFirstLevelStartsWithoutAnAdAndAnyOtherAfterOne) {
    launchToMenu();
    run(2.0);  // the interstitial slots are loaded
    menu().StartGame(0);
    EXPECT_EQ(logCount("First level No add  "), 1);
    // The slots had two seconds to load, so a zero here means that level 0 skips the ad, not that
    // no ad was ready.
    EXPECT_EQ(interstitialShows(), 0);
    EXPECT_EQ(prefs.readInt("CurrentLevel"), 0);
    EXPECT_EQ(prefs.readString("LoadScene"), "Gameplay");
    // The level scene isn't opened directly: its name waits in the LoadScene key while the Loading
    // scene comes up first.
    world.step(kDt);
    EXPECT_EQ(world.activeSceneName(), "Loading");
}

TEST_F(MenuTest, ALaterLevelShowsAnInterstitialFirstAndTheContinueButtonStartsTheHighestLevel) {
    launchToMenu();
    run(2.0);
    // Written after the menu has opened, so the button has to read the key when it is pressed
    // instead of relying on a value kept from set-up.
    prefs.writeInt("TotalLevel", 3);
    const int before = clicks();
    menu().OnContinueBtn();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(interstitialShows(), 1);
    EXPECT_EQ(logCount("First level No add  "), 0);
    EXPECT_EQ(prefs.readInt("CurrentLevel"), 3);
    EXPECT_EQ(prefs.readString("LoadScene"), "Gameplay");
    // The show pauses the app; once it ends the hand-off goes on to the level.
    for (int i = 0; i < 1200 && world.activeSceneName() != "Gameplay"; ++i) world.step(kDt);
    // The wait above ends after 1200 frames, 20 simulated seconds, so a hand-off that never
    // happens fails here instead of hanging.
    EXPECT_EQ(world.activeSceneName(), "Gameplay");
}

TEST_F(MenuTest, TheContinueButtonWithNothingStoredStartsTheFirstLevelWithoutAnAd) {
    launchToMenu();
    run(2.0);
    // Launching wrote only the consent and the age, so no highest level is stored. The button then
    // takes level 0 and follows the same path without an ad as choosing the first level.
    menu().OnContinueBtn();
    EXPECT_EQ(prefs.readInt("CurrentLevel"), 0);
    EXPECT_EQ(interstitialShows(), 0);
    EXPECT_EQ(logCount("First level No add  "), 1);
}

// Three tips on successive openings after a fresh install: 1, 2, 0, then 1 after a restart.
TEST_F(MenuTest, ExitTipsGoRoundAndTheCountSurvivesARestart) {
    openMenu();
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        menu().UIManager("ExitPanelOn");
        // The text is taken while the panel is open, since each opening puts the next tip in its
        // place.
        shown.push_back(menu().ExitTextTipsGameobject->text);
        menu().UIManager("ExitPanelOff");
    }
    const auto& tips = menu().ExitTextTips;
    // The count moves on before the tip is picked: from nothing stored it goes to 1, then 2, then
    // wraps to 0, which is why the first tip comes last.
    EXPECT_EQ(shown, (std::vector<std::string>{tips[1], tips[2], tips[0]}));
    EXPECT_EQ(prefs.readInt("ExitCount"), 0);

    // A second world on the same store stands for the restart: nothing but the stored keys passes
    // from the first to the second.
    engine::World restarted(engine::WorldOptions{GAME_SOURCE_DATA_DIR, &prefs, true});
    restarted.loadBuildList();
    restarted.loadScene("MainMenu");
    restarted.step(kDt);
    // Taken from the restarted world itself, because menu() goes through a static instance that
    // both worlds share.
    MenuManager& fresh = *restarted.findFirst<MenuManager>();
    fresh.UIManager("ExitPanelOn");
    // The stored 0 moves on to 1, just as on the first opening.
    EXPECT_EQ(fresh.ExitTextTipsGameobject->text, fresh.ExitTextTips[1]);
}

TEST_F(MenuTest, TheVideoIsChosenByProgressAndItsTimeLimitIs14Or15Seconds) {
    struct Case {
        int total;
        const char* video;
        double limit;
    };
    // The cases stand on both sides of each change: 3 still gives the first video and 4 the
    // second, 7 still the second and 8 the third. Only the second video has the shorter limit of
    // 14 seconds.
    const std::vector<Case> cases = {{2, "FirstCutscene", 15},  {3, "FirstCutscene", 15},  {4, "SecondCutScene", 14},
                                     {5, "SecondCutScene", 14}, {7, "SecondCutScene", 14}, {8, "ThirdCutScene", 15},
                                     {9, "ThirdCutScene", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("TotalLevel " + std::to_string(c.total));
        prefs.writeInt("TotalLevel", c.total);
        openMenu();
        // The video is already chosen when the menu has opened, before any call is accepted, so
        // the level has to be stored ahead of the opening.
        EXPECT_EQ(menu().CutScene->name(), c.video);
        menu().OnPrankVideoStart();
        engine::Object& video = *menu().CutScene;
        EXPECT_TRUE(video.ownActive());
        EXPECT_FALSE(menu().MainCanvas->ownActive());
        // Without its player the video never ends: the time limit alone brings the menu back.
        video.get<engine::VideoPlayer>()->setEnabled(false);
        // Stops two frames before the limit, and the three frames further down end one frame past
        // it. For 14 seconds that is frame 838 with the video still up and frame 841 with it gone,
        // so a limit that is a few frames out fails.
        run(c.limit - 2 * kDt);
        EXPECT_TRUE(video.ownActive());
        EXPECT_FALSE(menu().MainCanvas->ownActive());
        run(3 * kDt);
        EXPECT_FALSE(video.ownActive());
        EXPECT_TRUE(menu().MainCanvas->ownActive());
        // The line is written when a video plays to its end, so its absence shows that the time
        // limit did the closing.
        EXPECT_EQ(logCount("Video has finished playing."), 0);
    }
}

TEST_F(MenuTest, TheCallRingsAfterItsTimerAndARejectionDrawsTheNextDelay) {
    launchToMenu();
    // The scene rang the first call as it opened: 10 s later the popup opens.
    run(10.0 - 3 * kDt);
    // Three frames of margin allow for those that launching had already run in the menu.
    EXPECT_FALSE(menu().PrankCallPopup->ownActive());
    run(3 * kDt);
    EXPECT_TRUE(menu().PrankCallPopup->ownActive());
    // The event goes out as the popup opens by itself; nobody has tapped anything in this test.
    EXPECT_EQ(events("Phone_icon_tapped"), 1);

    // A fixed seed keeps the draws from std::rand the same from run to run, so a failure in the
    // loop can be repeated.
    std::srand(7);
    for (int i = 0; i < 40; ++i) {
        menu().OnCancelCall();
        // The delay is drawn in whole seconds from 10 to 19, both ends included. Each of the forty
        // rejections draws again and sends its event, although the popup is already closed after
        // the first.
        EXPECT_GE(menu().NextPrankTimer, 10);
        EXPECT_LE(menu().NextPrankTimer, 19);
    }
    EXPECT_EQ(events("Call_Rejected"), 40);
    EXPECT_FALSE(menu().PrankCallPopup->ownActive());

    // Two calls scheduled before either rings: the popup opens twice.
    menu().NextPrankTimer = 10;
    // A scheduled call does not replace one that is still waiting. Each waits its own 10 seconds,
    // so the count goes from the 1 of the first popup to 3.
    menu().InvokePrankCall();
    menu().InvokePrankCall();
    run(10.0 + kDt);
    EXPECT_EQ(events("Phone_icon_tapped"), 3);
}

TEST_F(MenuTest, AnAcceptedCallSilencesTheGameAndTheVideosEndBringsEverythingBack) {
    launchToMenu();
    // Gives the interstitial slots time to load, because the end of the video is expected to show
    // one.
    run(2.0);
    engine::AudioSource& music = *SoundManager::Instance()->object().get<engine::AudioSource>();
    menu().OnPrankVideoStart();
    EXPECT_EQ(events("Call_Accepted"), 1);
    // The game's music is silenced by disabling its source, so the later checks look at the
    // enabled flag and not at the volume.
    EXPECT_FALSE(music.enabled());
    engine::Object& video = *menu().CutScene;
    EXPECT_EQ(video.name(), "FirstCutscene");
    EXPECT_TRUE(video.get<engine::VideoPlayer>()->playing());
    EXPECT_FALSE(menu().MainCanvas->ownActive());
    EXPECT_FALSE(menu().PrankCallPopup->ownActive());
    // The video's own soundtrack plays through its object's audio source while the game's is silent.
    const engine::AudioPlay& soundtrack = engine::AudioSource::history().back();
    // No frame has run since the call was accepted, so the newest entry in the history is the one
    // made by the start of the video.
    EXPECT_EQ(soundtrack.object, "MainMenu:/PrankVideos/FirstCutscene");
    EXPECT_EQ(soundtrack.clip, "video/prank_call_1.mp4");
    EXPECT_TRUE(video.get<engine::AudioSource>()->playing());

    // The clip ends after 6 seconds, long before the 15-second limit, so what follows is the work
    // of the video's end alone.
    run(6.0 + 2 * kDt);  // the clip's own length
    EXPECT_EQ(logCount("Video has finished playing."), 1);
    EXPECT_TRUE(music.enabled());
    EXPECT_TRUE(menu().MainCanvas->ownActive());
    EXPECT_FALSE(video.ownActive());
    EXPECT_EQ(interstitialShows(), 1);
    EXPECT_EQ(events("Call_Completed"), 1);

    // Shown a second time in the same visit: two subscriptions, so the end counts twice.
    for (int i = 0; i < 600 && world.paused(); ++i) world.step(kDt);  // the interstitial ends
    menu().OnPrankVideoStart();
    run(6.0 + 2 * kDt);
    // One line from the first showing and two from the second make three, and the completed events
    // add up the same way.
    EXPECT_EQ(logCount("Video has finished playing."), 3);
    EXPECT_EQ(events("Call_Completed"), 3);
    // The time limit that follows changes nothing visible.
    run(10.0);
    EXPECT_TRUE(menu().MainCanvas->ownActive());
    EXPECT_FALSE(video.ownActive());
}

// Leaving the video early and its time limit bring the menu and the game's audio back, with no ad and
// no event (those follow only a video that plays to its end).
TEST_F(MenuTest, LeavingTheVideoOrItsTimeLimitBringsTheCanvasAndTheAudioBackAlone) {
    launchToMenu();
    engine::AudioSource& music = *SoundManager::Instance()->object().get<engine::AudioSource>();
    // Both ways out share one launch, so the second pass also shows that the first left the menu
    // fit for another call.
    for (bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "left early" : "time limit");
        menu().OnPrankVideoStart();
        engine::Object& video = *menu().CutScene;
        video.get<engine::VideoPlayer>()->setEnabled(false);  // it never ends on its own
        run(2.0);
        EXPECT_FALSE(music.enabled());
        if (leave) {
            // The method is called by its name, which the compiler cannot check; the asserted
            // result makes a name that no longer matches fail here.
            ASSERT_TRUE(engine::callByName(*video.get<VideoCompleteChecker>(), "QuitVideoCall"));
            EXPECT_FALSE(video.get<engine::AudioSource>()->playing());  // the soundtrack ends with it
        } else {
            // With the 2 seconds already run this is two frames short of the first video's
            // 15-second limit, and the three frames after the checks go one frame past it.
            run(13.0 - 2 * kDt);
            EXPECT_TRUE(video.ownActive());
            EXPECT_FALSE(music.enabled());
            run(3 * kDt);
        }
        EXPECT_TRUE(menu().MainCanvas->ownActive());
        EXPECT_FALSE(video.ownActive());
        EXPECT_TRUE(music.enabled());
        // Leaving early does not have to cancel the waiting time limit, so the test runs 17
        // seconds past the acceptance to see that it does no harm. It also keeps that limit out of
        // the next pass.
        run(15.0);  // past the time limit of the call left early
        EXPECT_TRUE(music.enabled());
    }
    EXPECT_EQ(interstitialShows(), 0);
    EXPECT_EQ(events("Call_Completed"), 0);
    EXPECT_EQ(logCount("Video has finished playing."), 0);
}

// An earlier call's time limit falls 14 or 15 s after it was accepted, perhaps within a later call:
// it neither ends the later call's video nor gives the game's audio back while that plays.
TEST_F(MenuTest, AnEarlierCallsTimeLimitLeavesALaterCallAlone) {
    launchToMenu();
    engine::AudioSource& music = *SoundManager::Instance()->object().get<engine::AudioSource>();
    menu().OnPrankVideoStart();
    engine::Object& video = *menu().CutScene;
    video.get<engine::VideoPlayer>()->setEnabled(false);  // it never ends on its own
    run(2.0);
    ASSERT_TRUE(engine::callByName(*video.get<VideoCompleteChecker>(), "QuitVideoCall"));
    EXPECT_TRUE(music.enabled());
    run(8.0);
    // It is the same video object, with its player still off, so once more only a time limit can
    // end it.
    menu().OnPrankVideoStart();  // 10 s after the first
    EXPECT_FALSE(music.enabled());
    // Two frames past 15 seconds from the first acceptance, but only 5 seconds into the second
    // call. A limit that did not tell the calls apart would close the video here.
    run(5.0 + 2 * kDt);  // past the first call's limit
    EXPECT_TRUE(video.ownActive());
    EXPECT_FALSE(menu().MainCanvas->ownActive());
    EXPECT_FALSE(music.enabled());
    // Counted from the second acceptance this is 15 seconds less two frames, as 5 s plus 2 frames
    // have already passed; three more frames go past the limit.
    run(10.0 - 4 * kDt);  // the later call's own limit, 15 s after it was accepted
    EXPECT_TRUE(video.ownActive());
    run(3 * kDt);
    EXPECT_FALSE(video.ownActive());
    EXPECT_TRUE(menu().MainCanvas->ownActive());
    EXPECT_TRUE(music.enabled());
}

TEST_F(MenuTest, TheFreeCashViewShowsBothResultPanelsAndReopensAtTheConfirmation) {
    openMenu();
    MainMenuButton& row = *world.findFirst<MainMenuButton>();
    row.OnClickbtnFreeCash();
    FreeCash& cash = *row.popupFreeCash->get<FreeCash>();
    EXPECT_TRUE(cash.popupViewAddsConfirmation->ownActive());
    EXPECT_FALSE(cash.popupGetReward->ownActive());
    EXPECT_FALSE(cash.popupRewardNotAvailble->ownActive());
    cash.btnViewAdd();
    EXPECT_EQ(cash.cash->text, std::to_string(cash.reward));
    EXPECT_TRUE(cash.popupGetReward->ownActive());
    EXPECT_TRUE(cash.popupRewardNotAvailble->ownActive());
    EXPECT_FALSE(cash.popupViewAddsConfirmation->ownActive());
    cash.btnClosePopup();
    EXPECT_FALSE(row.popupFreeCash->ownActive());
    row.OnClickbtnFreeCash();
    // Closing hid the popup as a whole. These checks read each panel's own flag, so they would
    // still find the result panels on if nothing had put them back before the popup was seen
    // again.
    EXPECT_TRUE(cash.popupViewAddsConfirmation->ownActive());
    EXPECT_FALSE(cash.popupGetReward->ownActive());
    EXPECT_FALSE(cash.popupRewardNotAvailble->ownActive());
}

TEST_F(MenuTest, TheExitPopupPicksADescriptionAndItsYesQuits) {
    openMenu();
    MainMenuButton& row = *world.findFirst<MainMenuButton>();
    popupExit& exit = *row.popupExit->get<popupExit>();
    const std::string sceneText = exit.descriptionText->text;
    // With the flag off, opening must leave the text from the scene data alone, so that text is
    // remembered first.
    exit.showRandomDescriptions = false;
    row.OnClickExit();
    EXPECT_EQ(exit.descriptionText->text, sceneText);
    exit.btnNo();
    exit.showRandomDescriptions = true;
    // Overwrites the text so that a description left from before cannot satisfy the search below.
    exit.descriptionText->text = "none";
    row.OnClickExit();
    // The pick is random, so the test asks only that the text is one of the list, not which one.
    EXPECT_NE(std::find(exit.descritions.begin(), exit.descritions.end(), exit.descriptionText->text),
              exit.descritions.end());
    EXPECT_FALSE(world.service<engine::AppServices>().quitRequested());
    exit.btnYes();
    EXPECT_TRUE(world.service<engine::AppServices>().quitRequested());
}

TEST_F(MenuTest, ThePrivacyPopupsYesNeedsTheAdsManager) {
    openMenu();
    MainMenuButton& row = *world.findFirst<MainMenuButton>();
    row.OnClickPrivcyPolicy();
    row.popupPrivcyPolicy->get<PrivacyPolicy>()->btnYes();
    // Without the manager there is no link to open, and the popup stays up; with it, as the next
    // test shows, the same button opens the link and closes the popup.
    EXPECT_TRUE(row.popupPrivcyPolicy->ownActive());
    EXPECT_TRUE(world.service<engine::AppServices>().openedLinks().empty());
}

TEST_F(MenuTest, ThePopupRowOpensItsPopupsAndTheSkipFlagHoldsBackOneAd) {
    launchToMenu();
    run(2.0);
    MainMenuButton& row = *world.findFirst<MainMenuButton>();
    row.OnClickPrivcyPolicy();
    row.popupPrivcyPolicy->get<PrivacyPolicy>()->btnYes();
    EXPECT_FALSE(row.popupPrivcyPolicy->ownActive());
    EXPECT_EQ(world.service<engine::AppServices>().openedLinks().back(), AdsManager::Instance()->PrivacyPolicyLink);
    row.OnClickMoreGames();
    row.OnclickFacebook();
    // Opening one popup of the row does not close another, so both are up together.
    EXPECT_TRUE(row.popupMoreGame->ownActive());
    EXPECT_TRUE(row.popupFacebook->ownActive());

    // The flag works once: the first request uses it up and shows nothing, and the second shows an
    // ad as usual. The slots were given time to load, so the zero comes from the flag.
    Constants::DontShowAdonContinue = true;
    row.ShowAds();
    EXPECT_FALSE(Constants::DontShowAdonContinue);
    EXPECT_EQ(interstitialShows(), 0);
    row.ShowAds();
    EXPECT_EQ(interstitialShows(), 1);
}

// The prompt in the start-up scene: the counted check with displayPopupAfter 3 and 0, a rated game,
// the rate button, and the copy a second load of that scene brings.
TEST_F(MenuTest, TheRateUsPromptCountsItsChecksUntilThePlayerRates) {
    launchToMenu();
    // The prompt belongs to the start-up scene and outlives it, so it can be used from the menu.
    RateUS_Popup& prompt = *RateUS_Popup::instance;
    struct Case {
        int after;
        std::vector<bool> opens;
    };
    // With 3, the first three checks only count, the fourth opens the prompt and the fifth starts
    // a new count. With 0 every check opens it.
    for (const Case& c : {Case{3, {false, false, false, true, false}}, Case{0, {true, true, true}}}) {
        SCOPED_TRACE("displayPopupAfter " + std::to_string(c.after));
        prompt.displayPopupAfter = c.after;
        prompt.rateUScount = 0;
        for (std::size_t i = 0; i < c.opens.size(); ++i) {
            // Hidden before each check, so that an open prompt can only come from this check and
            // not from the one before.
            prompt.popUp->setOwnActive(false);
            EXPECT_EQ(prompt.CheckRateUS(), c.opens[i]) << i;
            EXPECT_EQ(prompt.popUp->ownActive(), c.opens[i]) << i;
        }
    }
    world.findFirst<MainMenuButton>()->OnClickRateus();
    EXPECT_TRUE(prompt.popUp->ownActive());
    ASSERT_TRUE(engine::callByName(prompt, "btnRateClick"));
    EXPECT_EQ(world.service<engine::AppServices>().openedLinks().back(), world.service<engine::AppServices>().storeDetailsLink());
    // This button writes the key that ends the counted checks, unlike the menu's own rate action.
    EXPECT_EQ(prefs.readInt("isRated"), 1);
    EXPECT_FALSE(prompt.popUp->ownActive());
    // At 0 an unrated game would open the prompt on any check, so the refusal can only come from
    // the stored rating. The counter must not move either.
    prompt.displayPopupAfter = 0;
    const int count = prompt.rateUScount;
    EXPECT_FALSE(prompt.CheckRateUS());
    EXPECT_EQ(prompt.rateUScount, count);
    // Rated or not, the menu's rate button opens the prompt.
    world.findFirst<MainMenuButton>()->OnClickRateus();
    EXPECT_TRUE(prompt.popUp->ownActive());

    // The start-up scene again: its copy goes, the kept prompt and its counter stay.
    prompt.rateUScount = 2;
    world.loadScene(0);
    world.step(kDt);
    world.step(kDt);
    // Compares addresses: the instance has to be the very object from before the second load, not
    // a copy with the same values.
    EXPECT_EQ(RateUS_Popup::instance.get(), &prompt);
    EXPECT_EQ(prompt.rateUScount, 2);
    int prompts = 0;
    world.walkActive([&](engine::Object& o) {
        if (o.get<RateUS_Popup>()) ++prompts;
        return false;
    });
    // Checking the instance alone would miss a copy left in the scene beside it, so the active
    // prompts are counted too.
    EXPECT_EQ(prompts, 1);
}

}  // namespace

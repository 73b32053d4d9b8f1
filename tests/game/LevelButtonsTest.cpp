// The level's buttons: the keys each stores, the interstitial slot it asks for, the hand-off to
// "Loading"; the skip rule and its last level; the pause panel and the volume sliders.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/level/GameManager.h"
#include "game/level/SoundManager.h"

using leveltest::LevelFixture;
using leveltest::SceneOptions;

namespace {

// Calls GameManager's button handlers on a scene built by LevelFixture and reads the results back
// from stored preferences, the audio history, analytics counts and the active scene name. The
// constructor loads the build list before a test body starts, so it is in place when a handler
// asks for another scene. The table tests keep one world for their rows, so a row writes its
// preferences before playLevel and compares counts as differences. A scene change is checked one
// frame after the handler returns.
class LevelButtonsTest : public LevelFixture {
protected:
    LevelButtonsTest() { world.loadBuildList(); }
    // Scans the whole history, which the fixture's constructor clears. A test that plays several
    // levels therefore compares differences, while one without a SoundManager can expect plain 0.
    int clicks() const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::AudioSource::history())
            if (p.clip == "audio/click.wav") ++n;
        return n;
    }
};

TEST_F(LevelButtonsTest, EachButtonStoresItsKeysAsksForItsSlotAndHandsOverToLoading) {
    struct Case {
        const char* method;
        int retry;  // -1: left as it was (7)
        int currentLevel;
        const char* target;
        const char* missEvent;  // the slot asked for shows as its miss: no ad is loaded here
    };
    const std::vector<Case> cases = {
        {"Replay", -1, 2, "Gameplay", "Add_Miss_Interstitial"},
        {"Retry", 1, 2, "Gameplay", "Add_Miss_Interstitial"},
        {"RetryFromGameOver", 1, 2, "Gameplay", "Add_Miss_Interstitial_GameOver"},
        {"Next", 0, 3, "Gameplay", "Add_Miss_Interstitial"},
        {"SkipLevel", 0, 3, "Gameplay", nullptr},
        {"MainMenu", 0, 2, "MainMenu", "Add_Miss_Interstitial"},
        {"MainMenuFromGameOver", 0, 2, "MainMenu", "Add_Miss_Interstitial_GameOver"},
    };
    allowErrors = true;  // the bare ads manager has no privacy link and no consent popup
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Seven is a value that no row writes, so Replay must still show 7 while the other rows
        // must replace it with 0 or 1.
        world.prefs().writeInt("Retry", 7);
        world.prefs().writeInt("TotalLevel", 5);
        // Overwritten for each row, so a "Gameplay" left by the previous row can't satisfy the
        // check below.
        world.prefs().writeString("LoadScene", "");
        SceneOptions options;
        options.ads = true;
        playLevel(2, options);
        const int clicksBefore = clicks();
        // Counts build up across rows: Retry already starts with the miss that Replay caused, so
        // only the difference belongs to this row.
        const int plain = events("Add_Miss_Interstitial"), gameOver = events("Add_Miss_Interstitial_GameOver");
        // A name that can't be called ends the whole test, because the checks below would then
        // read state that no handler had touched.
        ASSERT_TRUE(engine::callByName(gm(), c.method));
        EXPECT_EQ(world.prefs().readInt("Retry"), c.retry < 0 ? 7 : c.retry);
        EXPECT_EQ(world.prefs().readInt("CurrentLevel"), c.currentLevel);
        EXPECT_EQ(world.prefs().readString("LoadScene"), c.target);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        // The expected side is a bool compared as 0 or 1. For Next this difference must be 1 and
        // the game-over one 0; for SkipLevel both must be 0, and the null test comes first so that
        // no string is built from a null pointer.
        EXPECT_EQ(events("Add_Miss_Interstitial") - plain,
                  c.missEvent && std::string(c.missEvent) == "Add_Miss_Interstitial");
        EXPECT_EQ(events("Add_Miss_Interstitial_GameOver") - gameOver,
                  c.missEvent && std::string(c.missEvent) == "Add_Miss_Interstitial_GameOver");
        frames(1);
        EXPECT_EQ(world.activeSceneName(), "Loading");
    }
}

// Leaves allowErrors alone, so an error line logged because of the absent sound manager would also
// fail the test, in TearDown.
TEST_F(LevelButtonsTest, WithoutTheServicesAButtonStillStoresAndHandsOver) {
    SceneOptions options;
    options.sound = false;
    playLevel(4, options);
    gm().Next();
    EXPECT_EQ(world.prefs().readInt("CurrentLevel"), 5);
    EXPECT_EQ(world.prefs().readString("LoadScene"), "Gameplay");
    EXPECT_EQ(clicks(), 0);
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "Loading");
}

// SkipLevel on a level of ten: the event names the stored level, "TotalLevel" rises only on the highest
// unlocked level, and the last level has nothing to skip to.
TEST_F(LevelButtonsTest, TheSkipRaisesTheHighestLevelOnlyWhenPlayingItAndNeverPastTheLast) {
    struct Case {
        int level, total;
        int totalAfter, currentAfter;
        bool skips;
    };
    // Levels count from 0, so 9 is the last of ten. Level 3 with a total of 5 moves on to 4 and
    // keeps the 5; level 8 with a total of 8 raises both to 9; level 9 changes nothing.
    const std::vector<Case> cases = {
        {3, 3, 4, 4, true}, {3, 5, 5, 4, true}, {8, 8, 9, 9, true}, {8, 9, 9, 9, true}, {9, 9, 9, 9, false},
    };
    allowErrors = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", TotalLevel " + std::to_string(c.total));
        world.prefs().writeInt("TotalLevel", c.total);
        // Stored before the load so that the level starts as a retried one. A skip that goes
        // through resets it to 0, and a refused one leaves the 1.
        world.prefs().writeInt("Retry", 1);
        SceneOptions options;
        options.ads = true;
        playLevel(c.level, options);
        // The retried level offers the skip, except the last one.
        EXPECT_EQ(shown("/UI/Skip"), c.skips);
        // Levels 3 and 8 each appear in two rows, so the second of each pair starts with one event
        // already counted.
        const int skipEvents = events("level_skip_" + std::to_string(c.level));
        gm().SkipLevel();
        EXPECT_EQ(world.prefs().readInt("TotalLevel"), c.totalAfter);
        EXPECT_EQ(world.prefs().readInt("CurrentLevel"), c.currentAfter);
        EXPECT_EQ(events("level_skip_" + std::to_string(c.level)) - skipEvents, c.skips ? 1 : 0);
        EXPECT_EQ(world.prefs().readInt("Retry"), c.skips ? 0 : 1);
        frames(1);
        EXPECT_EQ(world.activeSceneName(), c.skips ? "Loading" : "Gameplay");
    }
}

TEST_F(LevelButtonsTest, ThePausePanelStopsTimeAndHidesTheControlsUntilItCloses) {
    playLevel(1);
    const int before = clicks();
    gm().UIManager("PausePanelOn");
    EXPECT_DOUBLE_EQ(world.time().scale, 0.0);
    EXPECT_TRUE(gm().PausePanel->ownActive());
    EXPECT_FALSE(gm().PlayerControls->ownActive());
    gm().UIManager("pausepanelon");  // not an action: only the click
    EXPECT_DOUBLE_EQ(world.time().scale, 0.0);
    gm().UIManager("PausePanelOff");
    EXPECT_DOUBLE_EQ(world.time().scale, 1.0);
    EXPECT_FALSE(gm().PausePanel->ownActive());
    EXPECT_TRUE(gm().PlayerControls->ownActive());
    // Each call clicks, the unmatched name included: two actions and one miss make three.
    EXPECT_EQ(clicks(), before + 3);
}

TEST_F(LevelButtonsTest, TheSlidersStoreTheirVolumesAndTheMusicOneSetsTheLiveVolume) {
    playLevel(1);
    const int before = clicks();
    gm().soundSlider->setValueQuietly(0.25f);
    gm().musicSlider->setValueQuietly(0.75f);
    // Differs from the slider's 0.75, so a "Sound" action that also saved the music slider would
    // show up.
    world.prefs().writeFloat("music", 0.5f);
    gm().SoundAndMusicManager("Sound");
    EXPECT_FLOAT_EQ(world.prefs().readFloat("sound"), 0.25f);
    EXPECT_FLOAT_EQ(world.prefs().readFloat("music"), 0.5f);
    gm().SoundAndMusicManager("music");  // the wrong case does nothing
    EXPECT_FLOAT_EQ(world.prefs().readFloat("music"), 0.5f);
    gm().SoundAndMusicManager("Music");
    EXPECT_FLOAT_EQ(world.prefs().readFloat("music"), 0.75f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->musicPlayer->volume, 0.75f);
    EXPECT_EQ(clicks(), before);
}

}  // namespace

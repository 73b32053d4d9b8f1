// The sound manager: stored defaults, music, effect volumes and delays, the start-up data, one copy per run.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/level/SoundManager.h"

using engine::AudioPlay;
using engine::AudioSource;
using engine::json;
using engine::World;

namespace {

// Builds a small scene around one sound manager, loads it into a test world and reads back what
// the audio sources recorded as played. The stored volumes sit in the world's preferences under
// "sound" and "music", so a test writes them before the call that should read them. The play
// history is static and outlives a world, so it is cleared when the fixture is built and again
// just before an action whose plays are counted. Frames advance by hand, which lets a test tell
// what happens within a call from what waits for the next frame.
constexpr double kDt = 1.0 / 60.0;

// The position is the clip index: the start-up scene's table is compared entry by entry with this
// array, and onClick plays entry 0. Reordering it changes which file the manager's calls play in
// the scenes built below.
const char* kClipFiles[] = {"audio/click.wav", "audio/menu_change.wav", "audio/gameplay_music.wav", "audio/trap.wav",
                            "audio/unused.wav", "audio/scare.wav",      "audio/caught.wav",         "audio/win.wav"};

// A scene with one manager laid out as the start-up scene has it: the music player on the manager's
// own object, the other two players on children. `fields` overrides the manager's fields.
json managerScene(const json& fields = json::object()) {
    json doc = json::parse(R"({"objects": [
      {"name": "SoundManager", "components": [
         {"type": "AudioSource", "clip": "audio/gameplay_music.wav", "loop": true},
         {"type": "SoundManager", "musicPlayer": "/SoundManager", "sfxPlayer": "/SoundManager/SfxPlayer",
          "soundPlayer": "/SoundManager/SoundPlayer"}],
       "children": [
         {"name": "SfxPlayer", "components": [{"type": "AudioSource"}]},
         {"name": "SoundPlayer", "components": [{"type": "AudioSource"}]}]}
    ]})");
    // A reference into the document, so the writes below land in the returned scene. Index 1 is
    // the manager because its AudioSource comes first in the component list.
    json& manager = doc["objects"][0]["components"][1];
    manager["clips"] = json::array();
    for (const char* clip : kClipFiles) manager["clips"].push_back(clip);
    // Applied last, so an override replaces the whole value: passing "clips" with one file leaves
    // a manager with one clip, not nine.
    for (const auto& [key, value] : fields.items()) manager[key] = value;
    return doc;
}

// The innermost pair becomes an object and the braces around it a list, so "Menu" gives
// {"objects": [{"name": "Menu"}]}.
json emptyScene(const std::string& root) { return {{"objects", {{{"name", root}}}}}; }

// GoogleTest builds a new fixture for each test, so the world and its preferences start afresh,
// while the static play history has to be cleared by hand.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        AudioSource::clearHistory();
    }
    // Returns right after creation, with no frame run, so a caller can look at the manager before
    // its music starts. If a manager is already alive, the result is that first one and not the
    // copy just loaded.
    SoundManager* load(const json& fields = json::object(), const std::string& scene = "Startup") {
        world.loadSceneNow(managerScene(fields), scene);
        return SoundManager::Instance();
    }
    // Counts frames instead of watching the clock, so it also ends while the time scale is zero.
    // Adding a half rounds to the nearest frame: 0.4 s is 24 frames, and a product a hair under 24
    // does not drop to 23.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.step(kDt);
    }
    const std::vector<AudioPlay>& plays() const { return AudioSource::history(); }
    static std::shared_ptr<const engine::AudioClip> clip(SoundManager& m, int index) { return m.clips[index]; }
    int managers() const {
        int n = 0;
        // The visitor returns false to let the walk go on to the next object; the count needs the
        // whole tree.
        world.walkActive([&](engine::Object& o) {
            n += o.get<SoundManager>() != nullptr;
            return false;
        });
        return n;
    }

    // Declared before the world, so it is destroyed after it and still captures what is logged
    // while the world is torn down.
    engine::LogCapture log;
    World world;
};

TEST(SoundManagerDefaultsTest, CreationStoresOnlyTheAbsentVolumesAndKeepsTheManagerAcrossScenes) {
    struct Case {
        const char* name;
        std::optional<float> storedSound, storedMusic;
        float editorSound, editorMusic;
        float sound, music;  // stored after creation
    };
    const Case cases[] = {
        {"first run, initial values", {}, {}, 1.0f, 1.0f, 1.0f, 1.0f},
        {"first run, editor values", {}, {}, 0.8f, 0.6f, 0.8f, 0.6f},
        {"a stored zero counts as present", 0.0f, {}, 0.8f, 0.6f, 0.0f, 0.6f},
        {"only music stored", {}, 0.25f, 0.8f, 0.6f, 0.8f, 0.25f},
        {"both stored", 0.5f, 0.0f, 0.8f, 0.6f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        // Must come before the scene loads, since the manager decides at creation which volumes
        // are absent. In the third case the stored 0.0 stays for sound, while music, which has no
        // key, takes the editor's 0.6.
        if (c.storedSound) world.prefs().writeFloat("sound", *c.storedSound);
        if (c.storedMusic) world.prefs().writeFloat("music", *c.storedMusic);
        world.loadSceneNow(managerScene({{"sound", c.editorSound}, {"music", c.editorMusic}}), "Startup");
        // Written at creation, before any frame.
        EXPECT_FLOAT_EQ(world.prefs().readFloat("sound", -1.0f), c.sound);
        // The fallback of -1 is no volume used here, so a key that was not written fails the
        // check.
        EXPECT_FLOAT_EQ(world.prefs().readFloat("music", -1.0f), c.music);
        SoundManager* manager = SoundManager::Instance();
        ASSERT_NE(manager, nullptr);
        // The manager has moved out of the scene it was loaded with, which is why replacing that
        // scene below leaves the same pointer valid.
        EXPECT_EQ(manager->object().scene()->name(), "Kept");
        world.loadSceneNow(emptyScene("Menu"), "MainMenu");
        world.step(kDt);
        EXPECT_EQ(SoundManager::Instance(), manager);
    }
}

TEST_F(SoundManagerTest, MusicStartsAtTheFirstFrameAtTheStoredMusicVolume) {
    world.prefs().writeFloat("music", 0.4f);
    SoundManager* manager = load();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(plays().empty());  // nothing plays at creation
    world.step(kDt);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "audio/gameplay_music.wav");
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.4f);
    EXPECT_TRUE(plays()[0].loop);
    EXPECT_FALSE(plays()[0].once);
    EXPECT_TRUE(manager->musicPlayer->playing());
    // Sixty more frames must add no play; music started per frame or per second would show up
    // here.
    run(1.0);
    EXPECT_EQ(plays().size(), 1u);  // the first frame comes once
}

TEST_F(SoundManagerTest, ClickAndInterfaceChangePlayAtTheEffectsVolumeOfTheMomentOnTheSoundPlayer) {
    SoundManager* manager = load();
    world.step(kDt);
    AudioSource::clearHistory();
    for (float stored : {0.35f, 0.0f, 1.0f}) {
        SCOPED_TRACE(stored);
        world.prefs().writeFloat("sound", stored);
        AudioSource::clearHistory();
        manager->onClick();
        // Calls the method by its name, the way scene data does, so renaming it breaks this line
        // as well as the scenes. Both effects play within their calls: no frame runs before the
        // count.
        ASSERT_TRUE(engine::callByName(*manager, "uiChange"));  // bound in scenes
        ASSERT_EQ(plays().size(), 2u);
        EXPECT_EQ(plays()[0].clip, "audio/click.wav");
        EXPECT_EQ(plays()[1].clip, "audio/menu_change.wav");
        for (const AudioPlay& p : plays()) {
            EXPECT_TRUE(p.once);
            EXPECT_FLOAT_EQ(p.volume, stored);  // 0.0 still plays, silently
            EXPECT_EQ(p.object, "Kept:/SoundManager/SoundPlayer");
        }
    }
    EXPECT_TRUE(manager->musicPlayer->playing());  // effects leave the music alone
}

TEST_F(SoundManagerTest, AnEffectWaitsForItsDelayInScaledTimeAndTakesTheVolumeWhenItPlays) {
    SoundManager* manager = load();
    world.step(kDt);
    AudioSource::clearHistory();
    world.prefs().writeFloat("sound", 0.7f);

    // Delay 0: not within the call, at the routine's next resumption.
    manager->playSfx(manager->soundPlayer, clip(*manager, SoundManager::kCaughtClip), 0.0f);
    EXPECT_TRUE(plays().empty());
    world.step(kDt);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "audio/caught.wav");
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.7f);
    EXPECT_TRUE(plays()[0].once);

    // Delay 0.5 s: held while time stands still, survives a scene change, and reads the volume that is
    // stored when it plays.
    AudioSource::clearHistory();
    // Taken before the clock stops. The 2 s of frames at scale zero add nothing to this time, so
    // the play is still expected about 0.5 after it.
    const double start = world.time().sinceStart;
    manager->playSfx(manager->soundPlayer, clip(*manager, SoundManager::kWinClip), 0.5f);
    world.time().scale = 0.0;
    run(2.0);
    EXPECT_TRUE(plays().empty());
    world.time().scale = 1.0;
    world.loadSceneNow(emptyScene("Level"), "Gameplay");
    world.prefs().writeFloat("sound", 0.25f);
    // The wait has used 0.4 s of its 0.5 s here; the next 0.2 s carries it past the end. The new
    // volume is written after the effect was asked for, so a volume read at the call would give
    // 0.7 and not 0.25.
    run(0.4);
    EXPECT_TRUE(plays().empty());
    run(0.2);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "audio/win.wav");
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.25f);
    EXPECT_NEAR(plays()[0].time - start, 0.5, 2 * kDt);
}

TEST_F(SoundManagerTest, WinFailSoundPlaysAtItsOwnVolumeOnlyWhileEffectsAreOn) {
    SoundManager* manager = load();
    world.step(kDt);
    struct Case {
        float stored, argument;
        bool plays;
    };
    // The stored volume is just a switch here: 0.01 lets the sound play at the full argument of
    // 0.3, not at a product of the two, and 0.0 keeps it from playing at all.
    for (const Case c : {Case{0.5f, 1.0f, true}, Case{0.01f, 0.3f, true}, Case{0.0f, 1.0f, false}}) {
        SCOPED_TRACE(c.stored);
        world.prefs().writeFloat("sound", c.stored);
        AudioSource::clearHistory();
        manager->win_fail_Sound(clip(*manager, SoundManager::kWinClip), c.argument);
        ASSERT_EQ(plays().size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_FLOAT_EQ(plays()[0].volume, c.argument);
        }
    }
}

TEST_F(SoundManagerTest, ChangingTheMusicKeepsTheVolumeLastSetAndRestartsAStoppedPlayer) {
    world.prefs().writeFloat("music", 0.6f);
    SoundManager* manager = load();
    world.step(kDt);
    manager->musicPlayer->volume = 0.3f;  // a music slider moved
    ASSERT_TRUE(engine::callByName(*manager, "StopBg"));
    EXPECT_FALSE(manager->musicPlayer->playing());
    // Makes the stored volume differ from the player's 0.3, so the two checks below tell which one
    // was used: ChangeBgSound keeps 0.3, PlayBg takes 0.9.
    world.prefs().writeFloat("music", 0.9f);
    AudioSource::clearHistory();

    manager->ChangeBgSound(clip(*manager, SoundManager::kScareClip));
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "audio/scare.wav");
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.3f);
    EXPECT_TRUE(manager->musicPlayer->playing());

    manager->PlayBg();  // takes the stored volume again
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].clip, "audio/scare.wav");
    EXPECT_FLOAT_EQ(plays()[1].volume, 0.9f);
}

TEST_F(SoundManagerTest, AClipIndexBeyondTheListIsOneSceneDataErrorAndPlaysNothing) {
    SoundManager* manager = load({{"clips", {"audio/click.wav"}}});
    world.step(kDt);
    AudioSource::clearHistory();
    manager->onClick();  // index 0 is there
    EXPECT_EQ(plays().size(), 1u);
    // Called directly, the bad index reaches the caller as an exception. Through callByName the
    // same failure becomes a false result and one logged error, so a button bound to a missing
    // clip does not stop the game.
    EXPECT_THROW(manager->uiChange(), engine::SceneDataError);
    // A snapshot, so the check counts just the error added by the next call.
    const int errors = log.count(engine::LogLevel::Error);
    EXPECT_FALSE(engine::callByName(*manager, "uiChange"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), errors + 1);
    EXPECT_EQ(plays().size(), 1u);
}

TEST_F(SoundManagerTest, ASecondCopyRemovesItselfAndTheFirstServesTheWholeRun) {
    world.prefs().writeFloat("music", 0.5f);
    SoundManager* first = load();
    world.step(kDt);
    // The first manager stored this key at its creation. With it gone, a write by the second copy,
    // whose scene value is 0.2, would be visible.
    world.prefs().erase("sound");
    SoundManager* second = nullptr;
    world.loadSceneNow(managerScene({{"sound", 0.2f}}), "Startup");
    world.walkActive([&](engine::Object& o) {
        if (auto* m = o.get<SoundManager>(); m && m != first) second = m;
        return false;
    });
    // The copy still exists straight after loading and is gone after the frames below, so a lookup
    // in between has to pick the first manager.
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(world.prefs().contains("sound"));  // the copy stores nothing
    run(1.0);
    EXPECT_EQ(managers(), 1);
    EXPECT_EQ(SoundManager::Instance(), first);
    // The history has not been cleared since the fixture was built, so the one entry is the first
    // manager's music, and the copy left none before it went.
    ASSERT_EQ(plays().size(), 1u);  // only the first copy's music
    EXPECT_EQ(plays()[0].object, "Kept:/SoundManager");
}

TEST_F(SoundManagerTest, InstanceFindsTheLiveManagerAndLooksAgainAfterItsDestruction) {
    world.loadSceneNow(emptyScene("Level"), "Gameplay");
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* manager = load();
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_EQ(manager, world.findFirst<SoundManager>());
    world.destroy(&manager->object());
    // The frame lets the destruction be carried out. After it Instance() must give null and not a
    // stale pointer to the old manager.
    world.step(kDt);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    AudioSource::clearHistory();
    // Empty braces make a null JSON value, whose items() yields nothing, so the manager keeps the
    // default layout.
    SoundManager* next = load({}, "MainMenu");
    ASSERT_NE(next, nullptr);
    world.step(kDt);
    EXPECT_EQ(managers(), 1);
    EXPECT_EQ(plays().size(), 1u);  // the new manager is the first now and plays its music
}

TEST_F(SoundManagerTest, TheStartupSceneCarriesOneManagerWithTheClipTable) {
    std::ifstream file(std::string(GAME_SOURCE_DATA_DIR) + "/scenes/Startup.json");
    ASSERT_TRUE(file);
    world.loadSceneNow(json::parse(file), "Startup", "scenes/Startup.json");
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(managers(), 1);
    ASSERT_GE(manager->clips.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(manager->clips[i]);
        EXPECT_EQ(manager->clips[i]->path, kClipFiles[i]);
    }
    // The first sound player on the manager's object is the music (the one that a video silences).
    EXPECT_EQ(manager->object().get<AudioSource>(), manager->musicPlayer.get());
    // Three distinct players are needed: stopping or changing the music on a shared one would also
    // touch the effects.
    ASSERT_TRUE(manager->sfxPlayer && manager->soundPlayer);
    EXPECT_NE(manager->soundPlayer.get(), manager->musicPlayer.get());
    EXPECT_NE(manager->sfxPlayer.get(), manager->soundPlayer.get());
    EXPECT_TRUE(manager->musicPlayer->loop);
    world.step(kDt);
    // The music starts when its source wakes and again, at the stored volume, on the manager's first
    // frame, before any of it is heard.
    ASSERT_EQ(plays().size(), 2u);
    // The last entry is the manager's own start of the music; the one before it comes from the
    // source waking.
    EXPECT_FLOAT_EQ(plays().back().volume, 1.0f);
    EXPECT_TRUE(manager->musicPlayer->playing());
    // Silenced by disabling its source (as a prank video does), it plays again when the source is
    // enabled, from its start.
    manager->musicPlayer->setEnabled(false);
    EXPECT_FALSE(manager->musicPlayer->playing());
    manager->musicPlayer->setEnabled(true);
    EXPECT_TRUE(manager->musicPlayer->playing());
    EXPECT_EQ(plays().size(), 3u);
}

TEST_F(SoundManagerTest, ASelfDestroyingObjectPlaysItsSoundAtTheEffectsVolume) {
    world.prefs().writeFloat("sound", 0.3f);
    // The manager of this world sets the volume; a world without one leaves it as it is.
    {
        // Lives in its own block, so it is destroyed before the fixture's world is used.
        World other(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        other.prefs().writeFloat("sound", 0.3f);
        other.loadSceneNow(json::parse(R"({"objects": [{"name": "Footstep", "components": [
          {"type": "AudioSource", "volume": 1.0}, {"type": "SelfDestruct", "delay": 1.0}]}]})"), "Gameplay");
        EXPECT_FLOAT_EQ(other.activeScene()->findPath("/Footstep")->get<AudioSource>()->volume, 1.0f);
    }
    // load() asks the static Instance(), which is given no world, so the fixture's world is made
    // current again after the other one was built.
    world.makeCurrent();
    ASSERT_NE(load(), nullptr);
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Footstep", "components": [{"type": "AudioSource", "volume": 1.0}, {"type": "SelfDestruct", "delay": 1.0}]},
      {"name": "Dust", "components": [{"type": "SelfDestruct", "delay": 1.0}]},
      {"name": "Lamp", "components": [{"type": "AudioSource", "volume": 0.9}]}
    ]})"), "Gameplay");
    engine::Scene* scene = world.activeScene();
    // Checked with no frame run since loading: the volume is already set when the object is
    // created, before its sound could be heard at 1.0.
    EXPECT_FLOAT_EQ(scene->findPath("/Footstep")->get<AudioSource>()->volume, 0.3f);
    EXPECT_FLOAT_EQ(scene->findPath("/Lamp")->get<AudioSource>()->volume, 0.9f);  // only self-destroying ones
    // A little over the delay of 1.0 s. Dust has no audio source, so it also shows that
    // self-destruction works without a sound and logs no error.
    run(1.1);
    EXPECT_EQ(scene->findPath("/Footstep"), nullptr);
    EXPECT_EQ(scene->findPath("/Dust"), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace

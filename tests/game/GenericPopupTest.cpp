// The named popup service: search by name, texts, the timed hides and the sound rule.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/GenericPopup.h"

using engine::Object;

namespace {

// One frame at 60 per second. The fixture's run turns seconds into steps with the same 60, so the
// two must change together or the timed checks drift.
constexpr double kDt = 1.0 / 60.0;

// Two popups named "popup" (the first must win) and one with a flashing extra object.
const char* kScene = R"({"objects": [
  {"name": "Popups", "components": [
     {"type": "AudioSource"},
     {"type": "GenericPopup", "startAudioSource": "/Popups", "popups": [
        {"popupName": "popup", "panel": "/Popups/First", "heading": "/Popups/First/Heading",
         "description": "/Popups/First/Description", "btn_ok": "/Popups/First/Ok", "additionalObjs": [],
         "audio": "audio/popup.wav"},
        {"popupName": "popup", "panel": "/Popups/Second", "heading": "/Popups/Second/Heading",
         "description": "/Popups/Second/Description", "btn_ok": "/Popups/Second/Ok", "additionalObjs": []},
        {"popupName": "flash", "panel": "/Popups/Second", "heading": "/Popups/Second/Heading",
         "description": "/Popups/Second/Description", "btn_ok": "/Popups/Second/Ok",
         "additionalObjs": ["/Popups/Spark"]}]}],
   "children": [
     {"name": "First", "children": [
        {"name": "Heading", "components": [{"type": "Text"}]},
        {"name": "Description", "components": [{"type": "Text"}]},
        {"name": "Ok", "components": [{"type": "Button"}]}]},
     {"name": "Second", "children": [
        {"name": "Heading", "components": [{"type": "Text"}]},
        {"name": "Description", "components": [{"type": "Text"}]},
        {"name": "Ok", "components": [{"type": "Button"}]}]},
     {"name": "Spark", "active": false}]}
]})";

// Members are built in the order they are declared, so the log capture exists before the world and
// is destroyed after it. The raw pointers are borrowed from the world and are never deleted here.
class GenericPopupTest : public ::testing::Test {
protected:
    // The scene is loaded as "Startup" but find searches "Kept", so the lookups must wait until
    // the load and a first step have put the service there.
    GenericPopupTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        // The play history is static and outlives a world, so plays from an earlier test would
        // otherwise be counted in the sound test.
        engine::AudioSource::clearHistory();
        world.loadSceneNow(engine::json::parse(kScene), "Startup");
        world.step(kDt);
        popup = GenericPopup::instance.get();
        first = find("/Popups/First");
        second = find("/Popups/Second");
    }
    Object* find(const std::string& path) { return world.findScene("Kept")->findPath(path); }
    // Rounds to whole frames: run(0.5) gives 30 steps and run(3) gives 180. The added 0.5 keeps a
    // product just below a whole number from losing a frame.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.step(kDt);
    }
    std::string text(const std::string& path) { return find(path)->get<engine::Text>()->text; }

    engine::LogCapture log;
    engine::World world;
    GenericPopup* popup = nullptr;
    Object* first = nullptr;
    Object* second = nullptr;
};

// The scene text leaves both panels active, so finding them inactive shows that the setup hid
// them.
TEST_F(GenericPopupTest, SetUpHidesEveryPanelAndKeepsTheServiceAcrossScenes) {
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(first->ownActive());
    EXPECT_FALSE(second->ownActive());
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Menu"}]})"), "MainMenu");
    EXPECT_TRUE(GenericPopup::instance);
}

TEST_F(GenericPopupTest, TheFirstPopupOfANameIsFilledAndShownAndItsOkButtonHidesIt) {
    EXPECT_TRUE(popup->ShowPopup("popup", "NETWORK ERROR", "Rewarded ad not available check your internet.", false));
    EXPECT_TRUE(first->ownActive());
    EXPECT_FALSE(second->ownActive());
    EXPECT_EQ(text("/Popups/First/Heading"), "NETWORK ERROR");
    EXPECT_EQ(text("/Popups/First/Description"), "Rewarded ad not available check your internet.");
    // Far longer than the three seconds of a timed hide, so a timer started by mistake would have
    // closed the panel by now.
    run(10);
    EXPECT_TRUE(first->ownActive());  // no automatic hide was asked for
    // The scene gives this button no onClick entry, so the hide has to come from the handler the
    // service attaches through btn_ok.
    EXPECT_TRUE(find("/Popups/First/Ok")->get<engine::Button>()->click());
    EXPECT_FALSE(first->ownActive());
}

// The clone's references must lead to its own children and its button handler to its own panel.
// Both panels are shown before the first click, so a handler still tied to the original would
// close the wrong one.
TEST_F(GenericPopupTest, ACopiedServicesOkButtonHidesOnlyItsOwnPanel) {
    Object* copy = world.clone(*find("/Popups"));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->get<GenericPopup>();
    ASSERT_NE(copied, nullptr);
    Object* copiedFirst = copy->findPath("First");
    ASSERT_NE(copiedFirst, nullptr);
    EXPECT_TRUE(popup->ShowPopup("popup", "original", "shown", false));
    EXPECT_TRUE(copied->ShowPopup("popup", "copy", "shown", false));
    EXPECT_TRUE(copy->findPath("First/Ok")->get<engine::Button>()->click());
    EXPECT_FALSE(copiedFirst->ownActive());
    EXPECT_TRUE(first->ownActive());
    EXPECT_TRUE(find("/Popups/First/Ok")->get<engine::Button>()->click());
    EXPECT_FALSE(first->ownActive());
}

TEST_F(GenericPopupTest, AnUnknownNameLogsAndChangesNothing) {
    // "null" is an ordinary text here, and "Popup" differs from an existing name only in case, so
    // the search has to be case-sensitive.
    for (const char* name : {"missing", "null", "Popup"}) {
        log.lines();
        EXPECT_FALSE(popup->ShowPopup(name, "h", "d", true)) << name;
        EXPECT_TRUE(log.contains(std::string("popup ") + name + " not available.")) << name;
    }
    EXPECT_FALSE(first->ownActive());
    EXPECT_FALSE(second->ownActive());
    EXPECT_EQ(text("/Popups/First/Heading"), "");
    // An automatic hide was asked for, yet no routine exists: the failed search returns before any
    // timer starts.
    EXPECT_EQ(world.routineCount(), 0u);
}

// Showing a popup again neither cancels nor extends an earlier timer. Calls at 0 s and 2 s hide
// the panel at 3 s and 5 s.
TEST_F(GenericPopupTest, EachTimedHideRunsThreeSecondsAfterItsOwnCallInScaledTime) {
    popup->ShowPopup("popup", "a", "b", true);
    run(2);
    popup->ShowPopup("popup", "a", "b", true);
    run(1);
    EXPECT_FALSE(first->ownActive());  // the first timer, 3 s after the first call
    run(1);
    EXPECT_FALSE(first->ownActive());
    popup->ShowPopup("popup", "a", "b", true);
    world.time().scale = 0.0;
    run(10);
    EXPECT_TRUE(first->ownActive());  // stands still while time does
    world.time().scale = 1.0;
    // The panel was shown again at scaled second 4, with the second call's timer still due at 5.
    // That one already hides it, and the third, due at 7, finds it hidden.
    run(3);
    EXPECT_FALSE(first->ownActive());
}

TEST_F(GenericPopupTest, ExtraObjectsFlashForOneSecondAndOnlyThenStartARoutine) {
    popup->ShowPopup("popup", "a", "b", false);
    // The "popup" entry has an empty additionalObjs list. This zero makes the count of one below
    // belong to the flash alone.
    EXPECT_EQ(world.routineCount(), 0u);
    Object* spark = find("/Popups/Spark");
    popup->ShowPopup("flash", "a", "b", false);
    EXPECT_TRUE(spark->ownActive());
    EXPECT_EQ(world.routineCount(), 1u);
    run(0.5);
    EXPECT_TRUE(spark->ownActive());
    run(0.5);
    EXPECT_FALSE(spark->ownActive());
    EXPECT_TRUE(second->ownActive());
}

// Nothing is played before the test stores a value, nor with 2, so the rule is equality with 1 and
// not merely a non-zero value.
TEST_F(GenericPopupTest, TheClipPlaysOnlyWhenTheStoredSoundIsOne) {
    popup->ShowPopup("popup", "a", "b", false);
    world.prefs().writeInt("Sound", 2);
    popup->ShowPopup("popup", "a", "b", false);
    EXPECT_TRUE(engine::AudioSource::history().empty());
    world.prefs().writeInt("Sound", 1);
    popup->ShowPopup("popup", "a", "b", false);
    popup->ShowPopup("popup", "a", "b", false);
    // Showing a panel that is already open plays the clip again, so two calls leave two entries.
    EXPECT_EQ(engine::AudioSource::history().size(), 2u);
}

TEST_F(GenericPopupTest, BtnOkClickHidesTheObjectItIsGiven) {
    popup->ShowPopup("popup", "a", "b", false);
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Closer", "components": [{"type": "Button",
        "onClick": [{"target": "/Closer", "component": "Button", "method": "click"}]}]}]})"), "MainMenu");
    // The pointer is still valid after the scene change because the panel lives in the "Kept"
    // scene. The method hides the very object passed to it, without looking up a popup.
    popup->BtnOkClick(engine::Ref<Object>(first));
    EXPECT_FALSE(first->ownActive());
}

}  // namespace

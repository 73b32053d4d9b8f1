// The timed chest: its first period, a stored moment in the past or in the future, the countdown
// texts, taking the reward, real-time counting while the game is paused, clock changes, and a
// damaged stored moment. CTest also runs these with TZ set, so local time is not universal time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/platform/WallClock.h"
#include "engine/core/Json.h"
#include "game/menus/ChestByTime.h"

using engine::DateTime;
using engine::json;

namespace {

const DateTime kNow{2026, 3, 28, 22, 30, 0};  // the night before summer time in much of Europe

json chestScene(double hours, int cash) {
    json scene = json::parse(R"({"objects": [
      {"name": "Chest", "components": [{"type": "ChestByTime", "lockedObject": "/Chest/Locked",
        "unlockedObject": "/Chest/Unlocked", "cashDisplayerText": "/Chest/Unlocked/Amount", "hours": "/Chest/Locked/H",
        "min": "/Chest/Locked/M", "sec": "/Chest/Locked/S", "chestInfo": "/Chest/Info", "recievedCash": "/Chest/Unlocked/Receive"}],
       "children": [
        {"name": "Locked", "active": false, "children": [
          {"name": "H", "components": [{"type": "Text"}]}, {"name": "M", "components": [{"type": "Text"}]},
          {"name": "S", "components": [{"type": "Text"}]}]},
        {"name": "Unlocked", "children": [
          {"name": "Amount", "components": [{"type": "Text"}]}, {"name": "Receive", "components": [{"type": "Text"}]}]},
        {"name": "Info", "components": [{"type": "Text"}]}
      ]}
    ]})");
    scene["objects"][0]["components"][0]["timeInHours"] = hours;
    scene["objects"][0]["components"][0]["rewardCash"] = cash;
    return scene;
}

class ChestTest : public ::testing::Test {
protected:
    void start(double hours = 24.0, int cash = 500) {
        world = std::make_unique<engine::World>(engine::WorldOptions{{}, &prefs});
        world->service<engine::WallClock>().setFixed(clockAt);
        world->service<engine::WallClock>().advance(moved);
        world->loadSceneNow(chestScene(hours, cash), "MainMenu");
    }
    std::string text(const std::string& path) const {
        return world->activeScene()->findPath(path)->get<engine::Text>()->text;
    }
    bool shown(const std::string& path) const { return world->activeScene()->findPath(path)->ownActive(); }
    std::string hms() const { return text("/Chest/Locked/H") + " " + text("/Chest/Locked/M") + " " + text("/Chest/Locked/S"); }
    // Whole seconds of frames; the wall clock moves on by a second in the middle of each, so every
    // once-a-second comparison sees it a whole number of seconds on.
    void run(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            for (int i = 0; i < 30; ++i) world->step(1.0 / 60.0);
            world->service<engine::WallClock>().advance(1.0);
            moved += 1.0;
            for (int i = 0; i < 30; ++i) world->step(1.0 / 60.0);
        }
    }
    void moveClock(double seconds) {
        world->service<engine::WallClock>().advance(seconds);
        moved += seconds;
    }
    void storeMoment(const DateTime& at) { prefs.writeString("UnlockChestTime", std::to_string(at.storedForm())); }

    engine::LogCapture log;
    engine::Prefs prefs;
    DateTime clockAt = kNow;
    double moved = 0.0;
    std::unique_ptr<engine::World> world;
};

TEST_F(ChestTest, AFirstCreationStoresTheNextMomentAndCountsDownFromIt) {
    struct Case {
        double hours;
        const char* first;
    };
    for (const Case& c : {Case{24.0, "23 59 59"}, Case{30.0, "5 59 59"}, Case{1.5, "1 29 59"}}) {
        SCOPED_TRACE(c.hours);
        prefs.eraseAll();
        moved = 0.0;
        engine::log::clearLines();
        start(c.hours);
        const DateTime expected = kNow.plusSeconds(c.hours * 3600.0);
        EXPECT_EQ(prefs.readString("UnlockChestTime"), std::to_string(expected.storedForm()));
        EXPECT_EQ(prefs.readString("UnlockChestTime")[0], '-');
        EXPECT_TRUE(log.contains(expected.text()));
        EXPECT_EQ(log.count(engine::LogLevel::Info), 1);
        EXPECT_TRUE(shown("/Chest/Locked"));
        EXPECT_FALSE(shown("/Chest/Unlocked"));
        run(1);
        EXPECT_EQ(hms(), c.first);
    }
}

TEST_F(ChestTest, TheCountdownTextsCutTheSpanIntoHoursMinutesAndSeconds) {
    storeMoment(kNow.plusSeconds(3600 + 2 * 60 + 3));
    start();
    EXPECT_EQ(hms(), "1 2 3");
    EXPECT_EQ(text("/Chest/Info"), "Get 500 cash in 1 : 2 : 3 .");
    // The moment itself still counts (0 0 0); the next second unlocks.
    run(3600 + 2 * 60 + 3);
    EXPECT_TRUE(shown("/Chest/Locked"));
    EXPECT_EQ(hms(), "0 0 0");
    run(1);
    EXPECT_TRUE(shown("/Chest/Unlocked"));
}

TEST_F(ChestTest, AMomentInThePastShowsTheOfferAtOnceAndLeavesTheCountdownAlone) {
    storeMoment(kNow.plusSeconds(-60));
    start();
    EXPECT_TRUE(shown("/Chest/Unlocked"));
    EXPECT_FALSE(shown("/Chest/Locked"));
    EXPECT_EQ(text("/Chest/Info"), "Get 500 cash Now.");
    EXPECT_EQ(text("/Chest/Unlocked/Receive"), "Recieve 500 cash");
    EXPECT_EQ(text("/Chest/Unlocked/Amount"), "500 $");
    EXPECT_EQ(hms(), "  ");
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(ChestTest, TakingTheRewardLogsTheCashAndLocksForAFullPeriod) {
    storeMoment(kNow.plusSeconds(-60));
    start();
    world->activeScene()->findPath("/Chest")->get<ChestByTime>()->GetReward();
    EXPECT_TRUE(log.contains("Add Cash Here. Cash To Add is = 500"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(shown("/Chest/Locked"));
    EXPECT_FALSE(shown("/Chest/Unlocked"));
    EXPECT_EQ(prefs.readString("UnlockChestTime"), std::to_string(kNow.plusSeconds(24 * 3600.0).storedForm()));
    EXPECT_EQ(hms(), "0 0 0");  // 24 h: whole days are not shown
    run(2);
    EXPECT_EQ(hms(), "23 59 58");
    EXPECT_EQ(world->routineCount(), 1u);
}

// Hiding the chest (opening another panel hides the menu's) ends its timer with its object's
// routines; each showing counts on from the stored moment and unlocks on time.
TEST_F(ChestTest, ShownAgainAfterBeingHiddenTheChestCountsOnAndUnlocksOnTime) {
    storeMoment(kNow.plusSeconds(10));
    start();
    engine::Object& chest = *world->activeScene()->findPath("/Chest");
    EXPECT_EQ(hms(), "0 0 10");
    chest.setOwnActive(false);
    run(3);
    EXPECT_EQ(hms(), "0 0 10");  // nothing counts while it is hidden
    chest.setOwnActive(true);
    EXPECT_EQ(hms(), "0 0 7");
    run(2);
    EXPECT_EQ(hms(), "0 0 5");
    EXPECT_EQ(world->routineCount(), 1u);
    chest.setOwnActive(false);
    run(10);
    chest.setOwnActive(true);
    EXPECT_TRUE(shown("/Chest/Unlocked"));
    EXPECT_FALSE(shown("/Chest/Locked"));
    EXPECT_EQ(text("/Chest/Info"), "Get 500 cash Now.");
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(ChestTest, TheCountdownRunsInRealTimeWhileTheGameIsPaused) {
    start();
    world->time().scale = 0.0;
    run(3);
    EXPECT_EQ(hms(), "23 59 57");
}

TEST_F(ChestTest, TheCountdownFollowsTheWallClockForwardAndBack) {
    start();
    moveClock(-3600.0);  // the device's clock set back an hour
    run(1);
    EXPECT_EQ(hms(), "0 59 59");  // 24:59:59 left: the day is not shown
    moveClock(25 * 3600.0);
    run(1);
    EXPECT_TRUE(shown("/Chest/Unlocked"));
    // The stored moment outlives the scene: a restart shows the offer at once.
    start();
    EXPECT_TRUE(shown("/Chest/Unlocked"));
}

TEST_F(ChestTest, ADamagedStoredMomentStartsAFreshPeriodWithOneLine) {
    for (const char* stored : {"", "soon", "-12x", "99999999999999999999", " -5", "1.5"}) {
        SCOPED_TRACE(stored);
        prefs.eraseAll();
        prefs.writeString("UnlockChestTime", stored);
        engine::log::clearLines();
        start();
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        EXPECT_EQ(prefs.readString("UnlockChestTime"), std::to_string(kNow.plusSeconds(24 * 3600.0).storedForm()));
        EXPECT_TRUE(shown("/Chest/Locked"));
        EXPECT_EQ(hms(), "0 0 0");
    }
    // A key of another type reads as an empty text: the same fresh period.
    prefs.writeInt("UnlockChestTime", 5);
    engine::log::clearLines();
    start();
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(ChestByTime::parseStored("-8584343812854775808"), -8584343812854775808LL);
    EXPECT_EQ(ChestByTime::parseStored("-9223372036854775809"), std::nullopt);
}

}  // namespace

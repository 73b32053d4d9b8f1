// The timed chest: its stored unlock moment, the countdown and the relock.

#include "game/menus/ChestByTime.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/platform/WallClock.h"

// Keeps one unlock moment in the preferences, so the wait goes on while the game is closed, and
// compares it with the wall clock. onCreate loads that moment into targetDate, or creates it, and
// onEnable starts Timer. Timer runs CompairTime once per real second until the moment has passed.
// GetReward stores a new moment and starts the cycle again.
ENGINE_COMPONENT(ChestByTime, "ChestByTime") {
    d.field("rewardCash", &ChestByTime::rewardCash);
    d.field("timeInHours", &ChestByTime::timeInHours);
    d.field("lockedObject", &ChestByTime::lockedObject);
    d.field("unlockedObject", &ChestByTime::unlockedObject);
    d.field("cashDisplayerText", &ChestByTime::cashDisplayerText);
    d.field("hours", &ChestByTime::hours);
    d.field("min", &ChestByTime::min);
    d.field("sec", &ChestByTime::sec);
    d.field("chestInfo", &ChestByTime::chestInfo);
    d.field("recievedCash", &ChestByTime::recievedCash);
    d.field("time", &ChestByTime::time);
    d.field("clearPrefs", &ChestByTime::clearPrefs);
    d.method("GetReward", &ChestByTime::GetReward);
}

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

}  // namespace

// from_chars stops at the first character it cannot use, so the stop position must also be the end
// of the text: "12x" yields 12 but is refused. An empty text and a number beyond 64 bits give
// nothing too.
std::optional<std::int64_t> ChestByTime::parseStored(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Fractions of an hour count: a timeInHours of 1.5 puts the moment 5400 seconds ahead.
engine::DateTime ChestByTime::storeNextMoment() {
    const engine::DateTime next = world().service<engine::WallClock>().now().plusSeconds(timeInHours * 3600.0);
    world().prefs().writeString(kKey, std::to_string(next.storedForm()));
    return next;
}

void ChestByTime::onCreate() {
    // clearPrefs acts only inside the development editor, which this game never runs in.
    engine::Prefs& prefs = world().prefs();
    if (!prefs.contains(kKey)) {
        const engine::DateTime next = storeNextMoment();
        engine::log::info(next.text());
    }
    // A moment stored just above is read back here, so a new chest and a returning one take the
    // same path.
    const std::string stored = prefs.readString(kKey);
    std::optional<std::int64_t> form = parseStored(stored);
    if (!form) {
        // Only this chest writes the key, so a text that is no number is damage: the chest starts a
        // fresh period rather than staying locked (or open) for ever.
        const engine::DateTime next = storeNextMoment();
        engine::log::warning("ChestByTime: the stored UnlockChestTime \"" + stored +
                             "\" is not a signed 64-bit number; a fresh period ends at " + next.text());
        form = next.storedForm();
    }
    targetDate = engine::DateTime::fromStoredForm(*form);
    showLocked();
    // The timer begins in onEnable, which follows at once.
}

void ChestByTime::onEnable() {
    // Ends a countdown that may still be running, so that two Timers never refresh the texts side
    // by side.
    stopAllRoutines();
    startRoutine(Timer(), "Timer");
}

void ChestByTime::showLocked() {
    lockedObject->setOwnActive(true);
    unlockedObject->setOwnActive(false);
}

engine::Routine ChestByTime::Timer() {
    for (;;) {
        CompairTime();
        co_await engine::waitRealSeconds(1.0);
    }
}

void ChestByTime::CompairTime() {
    currentDate = world().service<engine::WallClock>().now();
    const std::string amount = std::to_string(rewardCash);
    // The comparison is strict: at the exact moment the chest still counts as locked and shows
    // zeros until the next check.
    if (targetDate < currentDate) {
        lockedObject->setOwnActive(false);
        unlockedObject->setOwnActive(true);
        chestInfo->text = "Get " + amount + " cash Now.";
        recievedCash->text = "Recieve " + amount + " cash";
        cashDisplayerText->text = amount + " $";
        stopAllRoutines();
        return;
    }
    // Whole seconds left, with the fraction cut off. A span of 3725 gives 3725 / 3600 = 1 hour, 62
    // % 60 = 2 minutes and 5 seconds, shown as "1 : 2 : 5" without leading zeros.
    const std::int64_t span = (targetDate.ticks() - currentDate.ticks()) / kTicksPerSecond;
    const std::string h = std::to_string(span / 3600 % 24);
    const std::string m = std::to_string(span / 60 % 60);
    const std::string s = std::to_string(span % 60);
    hours->text = h;
    min->text = m;
    sec->text = s;
    chestInfo->text = "Get " + amount + " cash in " + h + " : " + m + " : " + s + " .";
}

void ChestByTime::GetReward() {
    engine::log::error("Add Cash Here. Cash To Add is = " + std::to_string(rewardCash));
    // targetDate has to move ahead before Timer restarts; with the old moment the first
    // CompairTime would unlock the chest again.
    targetDate = storeNextMoment();
    showLocked();
    stopAllRoutines();
    startRoutine(Timer(), "Timer");
}

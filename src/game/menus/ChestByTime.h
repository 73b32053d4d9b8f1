#pragma once
// A chest on a menu screen that unlocks at a stored moment of the wall clock: a countdown while
// locked, refreshed once per second of real time, and an offer of cash once unlocked. Taking the
// reward sets the next moment `timeInHours` ahead.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/WallClock.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class ChestByTime : public engine::Component {
public:
    int rewardCash = 0;
    double timeInHours = 0.0;
    engine::Ref<engine::Object> lockedObject;
    engine::Ref<engine::Object> unlockedObject;
    engine::Ref<engine::Text> cashDisplayerText;
    engine::Ref<engine::Text> hours;
    engine::Ref<engine::Text> min;
    engine::Ref<engine::Text> sec;
    engine::Ref<engine::Text> chestInfo;
    engine::Ref<engine::Text> recievedCash;
    int time = 0;            // never read
    bool clearPrefs = false;  // a development aid that acts only inside the development editor
    engine::DateTime currentDate;
    engine::DateTime targetDate;

    static constexpr const char* kKey = "UnlockChestTime";

    void onCreate() override;
    // Each showing counts down again from the stored moment: hiding the chest's object (opening
    // another panel hides the menu's) ends its timer with its other routines.
    void onEnable() override;
    void GetReward();

    // Parses a stored "UnlockChestTime": the whole text a signed 64-bit decimal, else nothing.
    static std::optional<std::int64_t> parseStored(const std::string& text);

private:
    engine::Routine Timer();
    void CompairTime();
    // Now plus `timeInHours`, stored under kKey in the 64-bit form as decimal text.
    engine::DateTime storeNextMoment();
    void showLocked();
};

// Tests of the progress store: its keys, defaults, setter kinds, saves, level/experience rules and resets.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "game/progress/Constants.h"

namespace {

using Category = Constants::Category;
using Value = engine::Prefs::Value;
using Snapshot = std::map<std::string, Value>;

// Records every text the store saves, so a test sees how often and what was saved.
class RecordingBackend : public engine::PrefsBackend {
public:
    // Keeps a reference, not a copy, so the vector passed in must outlive the store that owns this
    // backend.
    explicit RecordingBackend(std::vector<std::string>& saves) : saves_(saves) {}
    // No text to load, so a store on this backend starts empty.
    std::optional<std::string> read() override { return std::nullopt; }
    // Appends instead of replacing, so the vector's size is the number of saves and its last entry
    // is the newest. Returning true reports the write as successful.
    bool write(const std::string& text) override {
        saves_.push_back(text);
        return true;
    }
    std::string moveAside() override { return {}; }

private:
    std::vector<std::string>& saves_;
};

// Hands a saved text back to a new store, to look at what a save contained.
class TextBackend : public engine::PrefsBackend {
public:
    // Owns its text, so a store loaded from it does not depend on the list of saves any longer.
    explicit TextBackend(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> read() override { return text_; }
    // Accepts and drops writes: looking at a save must not add another one to the list being
    // examined.
    bool write(const std::string&) override { return true; }
    std::string moveAside() override { return {}; }

private:
    std::string text_;
};

// Copies every key with its typed value into an ordered map. The value is dereferenced unchecked,
// which relies on each key the store lists also having a value.
Snapshot snapshotOf(const engine::Prefs& store) {
    Snapshot out;
    for (const std::string& key : store.keys()) out.emplace(key, *store.value(key));
    return out;
}

// The type is part of the text because it is part of the comparison: an integer 1 prints as "int
// 1" and a float 1 as "float 1.000000". Whatever is neither int nor float is taken as a string.
std::string describe(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string " + std::get<std::string>(v);
}

// Lists every key whose presence or value differs, so a failure names what went wrong.
void expectSnapshot(const Snapshot& actual, const Snapshot& expected) {
    // The first pass goes over what should be there and reports missing and differing keys. Values
    // are variants, so an integer 1 does not equal a float 1.0 even though the numbers agree.
    for (const auto& [key, value] : expected) {
        auto it = actual.find(key);
        if (it == actual.end())
            ADD_FAILURE() << "missing key \"" << key << "\" (expected " << describe(value) << ")";
        else if (it->second != value)
            ADD_FAILURE() << "key \"" << key << "\": " << describe(it->second) << ", expected " << describe(value);
    }
    // The second pass goes the other way and catches keys that nobody expected, which the first
    // pass cannot see. Together they make the comparison exact.
    for (const auto& [key, value] : actual)
        if (!expected.count(key)) ADD_FAILURE() << "unexpected key \"" << key << "\" = " << describe(value);
    EXPECT_EQ(actual.size(), expected.size());
}

class ConstantsTest : public ::testing::Test {
protected:
    // The functions under test are mostly static and take no store, so the fixture's store has to
    // be made the current one before any of them is called.
    ConstantsTest() : store(std::make_unique<RecordingBackend>(saves)) { store.makeCurrent(); }

    // The store as the last save left it.
    Snapshot lastSaved() const {
        // Needs at least one save, since back() on an empty vector is undefined. The loaded store
        // is not made current, so calls on Constants keep going to the fixture's own store.
        engine::Prefs loaded(std::make_unique<TextBackend>(saves.back()));
        return snapshotOf(loaded);
    }

    // Must stay declared before the store: members are built in this order and destroyed in
    // reverse, and the store's backend refers to this vector for its whole life.
    std::vector<std::string> saves;
    engine::Prefs store;
};

// ---- keys and plain accessors -------------------------------------------------------------

struct WriteCase {
    const char* what;
    // Run on a store that has just been emptied, so a setter that depends on an earlier value sees
    // its starting point.
    std::function<void()> op;
    std::string key;
    Value value;
};

TEST_F(ConstantsTest, EachWriteOnAnEmptyStoreStoresExactlyItsKeyAndValue) {
    // Keys are written out in full, so a change to how one is put together shows up here; such a
    // change would leave players' stored values unread. Add-on keys share a prefix and differ in
    // the count of numbers: category 0, id 12 gives Addon_0_12 for unlocked, while skin 4,
    // category 1, id 7 gives Addon_4_1_7 for equipped. Counts clamp at 0, flags become 1 or 0, and
    // volume, act and theme numbers are stored as given.
    const std::vector<WriteCase> cases{
        {"Coins 7", [] { Constants::Coins(7); }, "Coins", 7},
        {"Coins -250 clamps", [] { Constants::Coins(-250); }, "Coins", 0},
        {"StarCash -1 clamps", [] { Constants::StarCash(-1); }, "StarCash", 0},
        {"StarCash 12", [] { Constants::StarCash(12); }, "StarCash", 12},
        {"Act0StarCount", [] { Constants::Act0StarCount(5); }, "Act0StarCount", 5},
        {"Act1StarCount clamps", [] { Constants::Act1StarCount(-5); }, "Act1StarCount", 0},
        {"Act2StarCount", [] { Constants::Act2StarCount(6); }, "Act2StarCount", 6},
        {"Act3StarCount", [] { Constants::Act3StarCount(7); }, "Act3StarCount", 7},
        {"PlayerDeadCount clamps", [] { Constants::PlayerDeadCount(-3); }, "PlayerDeadCount_", 0},
        {"PlayerDeadCount", [] { Constants::PlayerDeadCount(8); }, "PlayerDeadCount_", 8},
        {"DifficultyLevel", [] { Constants::DifficultyLevel(4); }, "DifficultyLevel_", 4},
        {"DifficultyLevel clamps", [] { Constants::DifficultyLevel(INT_MIN); }, "DifficultyLevel_", 0},
        {"LaughAbilityCount clamps", [] { Constants::LaughAbilityCount(-2); }, "LaughAbilityCount_", 0},
        {"FreezeAbilityCount", [] { Constants::FreezeAbilityCount(3); }, "FreezeAbilityCount_", 3},
        {"ShockAbilityCount clamps", [] { Constants::ShockAbilityCount(-1); }, "ShockAbilityCount_", 0},
        {"SmoothMouseLook on", [] { Constants::SmoothMouseLook(true); }, "SmoothMouseLook", 1},
        {"SmoothMouseLook off", [] { Constants::SmoothMouseLook(false); }, "SmoothMouseLook", 0},
        {"IsExtraSlotAvailed", [] { Constants::IsExtraSlotAvailed(true); }, "IsExtraSlotAvailed", 1},
        {"PlayedActOneFirstTime", [] { Constants::PlayedActOneFirstTime(true); }, "PlayedActOneFirstTime_", 1},
        {"PlayedGameOnce off", [] { Constants::PlayedGameOnce(false); }, "playedGameOnce", 0},
        {"PlayedGameOnce on", [] { Constants::PlayedGameOnce(true); }, "playedGameOnce", 1},
        {"Volume unclamped", [] { Constants::Volume(-3.5f); }, "Volume", -3.5f},
        {"Sensitivity 0", [] { Constants::Sensitivity(0.0f); }, "Sensitivity", 0.0f},
        {"CurrentActPlaying -1", [] { Constants::CurrentActPlaying(-1); }, "Act_no_", -1},
        {"TotalActsCompleted", [] { Constants::TotalActsCompleted(5); }, "Act_no_total", 5},
        {"SetThemeNumber", [] { Constants::SetThemeNumber(-7); }, "CurrentTheme", -7},
        {"UnlockTheme -1", [] { Constants::UnlockTheme(-1); }, "UnlockTheme_-1", 1},
        {"SetThemeEquipStatus", [] { Constants::SetThemeEquipStatus(3, true); }, "3_ThemeEquipped_", 1},
        {"SetThemeEquipStatus int min", [] { Constants::SetThemeEquipStatus(INT_MIN, true); },
         "-2147483648_ThemeEquipped_", 1},
        {"SetThemeAddonNumber", [] { Constants::SetThemeAddonNumber(4); }, "CurrentThemeAddon", 4},
        {"UnlockThemeAddon", [] { Constants::UnlockThemeAddon(12); }, "UnlockThemeAddon_12", 1},
        {"SetThemeAddonEquipStatus off", [] { Constants::SetThemeAddonEquipStatus(12, false); },
         "12_ThemeAddonEquipped_", 0},
        {"SetThemeAddonEquipStatus -1", [] { Constants::SetThemeAddonEquipStatus(-1, true); },
         "-1_ThemeAddonEquipped_", 1},
        {"SetObjectiveStatus", [] { Constants::SetObjectiveStatus(1, 2, 1); }, "ObjectiveStatus_1_2", 1},
        {"SetObjectiveStatus raw", [] { Constants::SetObjectiveStatus(-3, 10, 2); }, "ObjectiveStatus_-3_10", 2},
        {"SetSkinUnlockedStatus", [] { Constants::SetSkinUnlockedStatus(Category::Osquin, 3, true); },
         "Skin_1_3_isUnlocked_", 1},
        {"SetSkinUnlockedStatus category 7",
         [] { Constants::SetSkinUnlockedStatus(static_cast<Category>(7), -2, false); }, "Skin_7_-2_isUnlocked_", 0},
        {"SetSkinAddonUnlockedStatus", [] { Constants::SetSkinAddonUnlockedStatus(Category::Velthra, 12, true); },
         "Addon_0_12", 1},
        {"SetSkinAddonEquippedStatus", [] { Constants::SetSkinAddonEquippedStatus(4, Category::Osquin, 7, true); },
         "Addon_4_1_7", 1},
        {"SetSkinAddonEquippedStatus off",
         [] { Constants::SetSkinAddonEquippedStatus(-1, Category::Dog, 0, false); }, "Addon_-1_2_0", 0},
        {"IsTutorialComplete", [] { Constants::IsTutorialComplete(true); }, "isTutorialComplete", 1},
        {"IsTutorialComplete off", [] { Constants::IsTutorialComplete(false); }, "isTutorialComplete", 0},
        {"IsElectricBoxUnlocked", [] { Constants::IsElectricBoxUnlocked(true); }, "isElectricBoxUnlocked", 1},
        {"UnlockNextLevel 0", [] { Constants::UnlockNextLevel(0); }, "Level1", 1},
        {"UnlockNextLevel -5", [] { Constants::UnlockNextLevel(-5); }, "Level-4", 1},
        {"playerXP adds to 0", [] { Constants::playerXP(5); }, "playerXP", 5},
        {"SetActStarCount", [] { Constants::SetActStarCount(2); }, "Act2StarCount", 1},
        {"SetCutSceneStatus act first", [] { Constants::SetCutSceneStatus(2, 1); }, "cutScene_1_2", 1},
        {"SetCutSceneStatus negative", [] { Constants::SetCutSceneStatus(-4, 7); }, "cutScene_7_-4", 1},
        {"SetHintViewd act 0", [] { Constants::SetHintViewd(3); }, "HintViewd_0_3", 1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without emptying the store, keys from the cases before would show up as unexpected ones.
        store.eraseAll();
        c.op();
        // Exactly one key may exist afterwards, so a setter that also touched a second key would
        // fail even if its own value were right.
        expectSnapshot(snapshotOf(store), {{c.key, c.value}});
    }
}

struct ReadCase {
    const char* what;
    // What the store holds before the read, and also what it must hold after it.
    Snapshot stored;
    std::function<int()> read;  // bools read as 0 or 1
    int expected;
};

TEST_F(ConstantsTest, EachReadTakesItsOwnKey) {
    using C = Constants;
    // Where the default is not 0, some cases store 0, as for StarCash, so falling back to the
    // default cannot pass for a real read. Flags are true at exactly integer 1: a stored 2, -1 or
    // float 1.0 reads as false. The swapped and other-category cases make sure that a neighbouring
    // key is not picked up.
    const std::vector<ReadCase> cases{
        {"Coins", {{"Coins", 5000}}, [] { return C::Coins(); }, 5000},
        {"StarCash", {{"StarCash", 0}}, [] { return C::StarCash(); }, 0},
        {"Act0StarCount", {{"Act0StarCount", 4}}, [] { return C::Act0StarCount(); }, 4},
        {"Act1StarCount", {{"Act1StarCount", 5}}, [] { return C::Act1StarCount(); }, 5},
        {"Act2StarCount", {{"Act2StarCount", 6}}, [] { return C::Act2StarCount(); }, 6},
        {"Act3StarCount", {{"Act3StarCount", 7}}, [] { return C::Act3StarCount(); }, 7},
        {"PlayerDeadCount", {{"PlayerDeadCount_", 9}}, [] { return C::PlayerDeadCount(); }, 9},
        {"DifficultyLevel", {{"DifficultyLevel_", 0}}, [] { return C::DifficultyLevel(); }, 0},
        {"LaughAbilityCount", {{"LaughAbilityCount_", 0}}, [] { return C::LaughAbilityCount(); }, 0},
        {"FreezeAbilityCount", {{"FreezeAbilityCount_", 4}}, [] { return C::FreezeAbilityCount(); }, 4},
        {"ShockAbilityCount", {{"ShockAbilityCount_", 5}}, [] { return C::ShockAbilityCount(); }, 5},
        {"CurrentActPlaying", {{"Act_no_", -1}}, [] { return C::CurrentActPlaying(); }, -1},
        {"TotalActsCompleted", {{"Act_no_total", 2}}, [] { return C::TotalActsCompleted(); }, 2},
        {"GetThemeNumber", {{"CurrentTheme", 3}}, [] { return C::GetThemeNumber(); }, 3},
        {"GetThemeAddonNumber", {{"CurrentThemeAddon", 0}}, [] { return C::GetThemeAddonNumber(); }, 0},
        {"GetEquipedSkinNumber", {{"Skin_2_EquipNum_", 4}}, [] { return C::GetEquipedSkinNumber(Category::Dog); }, 4},
        {"GetEquipedSkinNumber other category", {{"Skin_2_EquipNum_", 4}},
         [] { return C::GetEquipedSkinNumber(Category::Osquin); }, 0},
        {"SmoothMouseLook 1", {{"SmoothMouseLook", 1}}, [] { return int{C::SmoothMouseLook()}; }, 1},
        {"SmoothMouseLook 2 is false", {{"SmoothMouseLook", 2}}, [] { return int{C::SmoothMouseLook()}; }, 0},
        {"SmoothMouseLook -1 is false", {{"SmoothMouseLook", -1}}, [] { return int{C::SmoothMouseLook()}; }, 0},
        {"flag stored as a float is false", {{"SmoothMouseLook", 1.0f}},
         [] { return int{C::SmoothMouseLook()}; }, 0},
        {"IsExtraSlotAvailed", {{"IsExtraSlotAvailed", 1}}, [] { return int{C::IsExtraSlotAvailed()}; }, 1},
        {"PlayedActOneFirstTime", {{"PlayedActOneFirstTime_", 1}},
         [] { return int{C::PlayedActOneFirstTime()}; }, 1},
        {"PlayedGameOnce", {{"playedGameOnce", 1}}, [] { return int{C::PlayedGameOnce()}; }, 1},
        {"IsThemeUnlocked -1", {{"UnlockTheme_-1", 1}}, [] { return int{C::IsThemeUnlocked(-1)}; }, 1},
        {"IsThemeUnlocked 2 is false", {{"UnlockTheme_4", 2}}, [] { return int{C::IsThemeUnlocked(4)}; }, 0},
        {"GetThemeEquipStatus", {{"3_ThemeEquipped_", 1}}, [] { return int{C::GetThemeEquipStatus(3)}; }, 1},
        {"IsThemeAddonUnlocked", {{"UnlockThemeAddon_12", 1}}, [] { return int{C::IsThemeAddonUnlocked(12)}; }, 1},
        {"GetThemeAddonEquipStatus", {{"12_ThemeAddonEquipped_", 1}},
         [] { return int{C::GetThemeAddonEquipStatus(12)}; }, 1},
        {"GetObjectiveStatus", {{"ObjectiveStatus_1_2", 1}}, [] { return int{C::GetObjectiveStatus(1, 2)}; }, 1},
        {"GetObjectiveStatus swapped", {{"ObjectiveStatus_1_2", 1}},
         [] { return int{C::GetObjectiveStatus(2, 1)}; }, 0},
        {"GetObjectiveStatus 2 is not done", {{"ObjectiveStatus_1_2", 2}},
         [] { return int{C::GetObjectiveStatus(1, 2)}; }, 0},
        {"GetSkinUnlockedStatus", {{"Skin_1_3_isUnlocked_", 1}},
         [] { return int{C::GetSkinUnlockedStatus(Category::Osquin, 3)}; }, 1},
        {"GetSkinUnlockedStatus category 7", {{"Skin_7_0_isUnlocked_", 1}},
         [] { return int{C::GetSkinUnlockedStatus(static_cast<Category>(7), 0)}; }, 1},
        {"GetSkinAddonUnlockedStatus", {{"Addon_0_12", 1}},
         [] { return int{C::GetSkinAddonUnlockedStatus(Category::Velthra, 12)}; }, 1},
        {"unlocked add-on is not equipped", {{"Addon_0_12", 1}},
         [] { return int{C::GetSkinAddonEquippedStatus(0, Category::Velthra, 12)}; }, 0},
        {"GetSkinAddonEquippedStatus", {{"Addon_4_1_7", 1}},
         [] { return int{C::GetSkinAddonEquippedStatus(4, Category::Osquin, 7)}; }, 1},
        {"IsTutorialComplete", {{"isTutorialComplete", 1}}, [] { return int{C::IsTutorialComplete()}; }, 1},
        {"IsElectricBoxUnlocked", {{"isElectricBoxUnlocked", 1}},
         [] { return int{C::IsElectricBoxUnlocked()}; }, 1},
        {"GetLevelStars", {{"star4", 2}}, [] { return Constants().GetLevelStars(4); }, 2},
        {"playerXP", {{"playerXP", 300}}, [] { return C::playerXP(); }, 300},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        store.eraseAll();
        for (const auto& [key, value] : c.stored) {
            // The cases hold integers and floats, so anything that is not an int is read as a
            // float; a string value added to the table would throw here.
            if (const int* i = std::get_if<int>(&value)) store.writeInt(key, *i);
            else store.writeFloat(key, std::get<float>(value));
        }
        EXPECT_EQ(c.read(), c.expected);
        expectSnapshot(snapshotOf(store), c.stored);  // a read writes nothing
    }
}

TEST_F(ConstantsTest, AnEmptyStoreReadsTheDefaultsAndStaysEmpty) {
    using C = Constants;
    // These defaults apply to reading alone: the value comes back although no key exists, and the
    // size check at the end shows that none is created.
    EXPECT_EQ(C::Coins(), 100);
    EXPECT_EQ(C::StarCash(), 1);
    EXPECT_EQ(C::DifficultyLevel(), 1);
    EXPECT_EQ(C::LaughAbilityCount(), 1);
    EXPECT_EQ(C::FreezeAbilityCount(), 1);
    EXPECT_EQ(C::ShockAbilityCount(), 1);
    // With nothing stored the theme and add-on numbers are -1, which keeps "none chosen" apart
    // from number 0.
    EXPECT_EQ(C::GetThemeNumber(), -1);
    EXPECT_EQ(C::GetThemeAddonNumber(), -1);
    EXPECT_FLOAT_EQ(C::Volume(), 1.0f);
    EXPECT_FLOAT_EQ(C::Sensitivity(), 2.0f);
    EXPECT_EQ(C::Act0StarCount() + C::Act1StarCount() + C::Act2StarCount() + C::Act3StarCount(), 0);
    EXPECT_EQ(C::PlayerDeadCount(), 0);
    EXPECT_EQ(C::CurrentActPlaying(), 0);
    EXPECT_EQ(C::TotalActsCompleted(), 0);
    EXPECT_EQ(C::GetEquipedSkinNumber(Category::Velthra), 0);
    // Reading gives 10 on an empty store, but adding starts from 0;
    // ExperienceReadsTenButAddsFromZero covers the two together.
    EXPECT_EQ(C::playerXP(), 10);
    // Unlike the calls above, the level star functions are not static and need an object. The
    // stars still come from the current store.
    Constants instance;
    EXPECT_EQ(instance.GetLevelStars(1), 0);

    // Every flag is read while this list is being built, so the loop below merely reports, with
    // the name of the one that was not false.
    const std::vector<std::pair<const char*, bool>> flags{
        {"SmoothMouseLook", C::SmoothMouseLook()},
        {"IsExtraSlotAvailed", C::IsExtraSlotAvailed()},
        {"PlayedActOneFirstTime", C::PlayedActOneFirstTime()},
        {"PlayedGameOnce", C::PlayedGameOnce()},
        {"IsTutorialComplete", C::IsTutorialComplete()},
        {"IsElectricBoxUnlocked", C::IsElectricBoxUnlocked()},
        {"IsThemeUnlocked", C::IsThemeUnlocked(0)},
        {"GetThemeEquipStatus", C::GetThemeEquipStatus(0)},
        {"IsThemeAddonUnlocked", C::IsThemeAddonUnlocked(0)},
        {"GetThemeAddonEquipStatus", C::GetThemeAddonEquipStatus(0)},
        {"GetObjectiveStatus", C::GetObjectiveStatus(0, 0)},
        {"GetSkinUnlockedStatus", C::GetSkinUnlockedStatus(Category::Dog, 0)},
        {"GetSkinAddonUnlockedStatus", C::GetSkinAddonUnlockedStatus(Category::Dog, 0)},
        {"GetSkinAddonEquippedStatus", C::GetSkinAddonEquippedStatus(0, Category::Dog, 0)},
        {"IsHintViewd", C::IsHintViewd(0)},
    };
    for (const auto& [name, value] : flags) EXPECT_FALSE(value) << name;
    // None of the reads above may leave a key behind or cause a save.
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(saves.empty());
}

TEST_F(ConstantsTest, OneWayFlagsAreNeverClearedAndFalseWritesNothing) {
    struct Flag {
        std::string key;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    // Setter and getter share one name as overloads, so the bare name could not be turned into a
    // std::function; each lambda picks the overload it needs.
    const std::vector<Flag> flags{
        {"IsExtraSlotAvailed", [](bool v) { Constants::IsExtraSlotAvailed(v); },
         [] { return Constants::IsExtraSlotAvailed(); }},
        {"PlayedActOneFirstTime_", [](bool v) { Constants::PlayedActOneFirstTime(v); },
         [] { return Constants::PlayedActOneFirstTime(); }},
        {"isElectricBoxUnlocked", [](bool v) { Constants::IsElectricBoxUnlocked(v); },
         [] { return Constants::IsElectricBoxUnlocked(); }},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        store.eraseAll();
        // False on an empty store must not even create the key. After a true, the second false has
        // to leave the stored 1 alone.
        f.set(false);
        EXPECT_FALSE(store.contains(f.key));
        f.set(true);
        f.set(false);
        EXPECT_TRUE(f.get());
        expectSnapshot(snapshotOf(store), {{f.key, 1}});
    }
}

TEST_F(ConstantsTest, TotalActsCompletedOnlyRises) {
    // A new value is written only if it is greater than the one held. Starting at 3, the 2 and the
    // 3 change nothing and the 5 replaces it.
    store.writeInt("Act_no_total", 3);
    Constants::TotalActsCompleted(2);
    EXPECT_EQ(Constants::TotalActsCompleted(), 3);
    Constants::TotalActsCompleted(3);
    EXPECT_EQ(Constants::TotalActsCompleted(), 3);
    Constants::TotalActsCompleted(5);
    EXPECT_EQ(Constants::TotalActsCompleted(), 5);

    store.eraseAll();
    // A missing key counts as 0, and neither 0 nor -1 is greater, so no key appears at all.
    Constants::TotalActsCompleted(0);
    Constants::TotalActsCompleted(-1);
    EXPECT_FALSE(store.contains("Act_no_total"));
}

TEST_F(ConstantsTest, ObjectiveStatusIsDoneOnlyAtOne) {
    Constants::SetObjectiveStatus(1, 2, 1);
    EXPECT_TRUE(Constants::GetObjectiveStatus(1, 2));
    // The status is stored as the raw number, and a later write replaces an earlier one. Writing 2
    // over 1 therefore makes the objective read as not done, while the 2 itself stays in the
    // store.
    Constants::SetObjectiveStatus(1, 2, 2);
    EXPECT_FALSE(Constants::GetObjectiveStatus(1, 2));
    EXPECT_EQ(store.readInt("ObjectiveStatus_1_2"), 2);
}

struct SaveCase {
    const char* what;
    std::function<void()> op;
    // The exact number of saves expected, not a minimum: 0 means that the operation leaves saving
    // to a later call.
    std::size_t saves;
};

TEST_F(ConstantsTest, OnlyObjectivesTutorialAndElectricBoxSaveAndTheySaveAfterWriting) {
    // The electric box saves even for false, which writes no key on an empty store. The other
    // setters listed with 0 change the store in memory and do not save.
    const std::vector<SaveCase> cases{
        {"SetObjectiveStatus", [] { Constants::SetObjectiveStatus(1, 2, 1); }, 1},
        {"IsTutorialComplete true", [] { Constants::IsTutorialComplete(true); }, 1},
        {"IsTutorialComplete false", [] { Constants::IsTutorialComplete(false); }, 1},
        {"IsElectricBoxUnlocked true", [] { Constants::IsElectricBoxUnlocked(true); }, 1},
        {"IsElectricBoxUnlocked false", [] { Constants::IsElectricBoxUnlocked(false); }, 1},
        {"Coins", [] { Constants::Coins(5); }, 0},
        {"UnlockTheme", [] { Constants::UnlockTheme(1); }, 0},
        {"IsExtraSlotAvailed", [] { Constants::IsExtraSlotAvailed(true); }, 0},
        {"UnlockNextLevel", [] { Constants::UnlockNextLevel(1); }, 0},
        {"playerXP", [] { Constants::playerXP(1); }, 0},
        {"SetCutSceneStatus", [] { Constants::SetCutSceneStatus(1, 1); }, 0},
        {"ResetStarStatus", [] { Constants::ResetStarStatus(); }, 0},
        {"ResetActStatus", [] { Constants::ResetActStatus(); }, 0},
    };
    // Some of these operations write log lines, ResetActStatus for one; the capture takes them in
    // while the cases run.
    engine::LogCapture quiet;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        store.eraseAll();
        // Cleared after the store is emptied, so anything the erasing itself might save is not
        // counted against the operation.
        saves.clear();
        c.op();
        ASSERT_EQ(saves.size(), c.saves);
        // A save made before the write would lack the new value, so the saved text must match the
        // store as it is now. The condition is needed as well: without a save there is no last
        // entry to load.
        if (c.saves) expectSnapshot(lastSaved(), snapshotOf(store));
    }
}

// ---- level, star, experience and cut-scene rules ------------------------------------------

TEST_F(ConstantsTest, LevelLocks) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // under "Level" + level
        int level;
        bool locked;
    };
    // Level 0 is open even with 0 stored. The other levels are locked while their key is missing
    // or 0, and any other number opens them, including -1 and 2; this is looser than the flags,
    // which need exactly 1.
    const std::vector<Case> cases{
        {"level 0 empty", std::nullopt, 0, false},
        {"level 0 stored 0", 0, 0, false},
        {"level 1 empty", std::nullopt, 1, true},
        {"level -1 empty", std::nullopt, -1, true},
        {"level 3 stored 0", 0, 3, true},
        {"level 3 stored 1", 1, 3, false},
        {"level 3 stored -1", -1, 3, false},
        {"level 3 stored 2", 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.eraseAll();
        // An empty optional leaves the key out altogether, so a missing key and a stored 0 are
        // tested as separate cases.
        if (c.stored) store.writeInt("Level" + std::to_string(c.level), *c.stored);
        EXPECT_EQ(Constants::isLevelLocked(c.level), c.locked);
    }
}

TEST_F(ConstantsTest, UnlockNextLevelOpensALockedLevelOnce) {
    // The argument is the level just finished, so 0 opens level 1. The result tells whether this
    // call did the opening: true the first time, false once the level is open.
    EXPECT_TRUE(Constants::UnlockNextLevel(0));
    EXPECT_FALSE(Constants::isLevelLocked(1));
    EXPECT_FALSE(Constants::UnlockNextLevel(0));
    expectSnapshot(snapshotOf(store), {{"Level1", 1}});

    for (int held : {-1, 2}) {
        store.eraseAll();
        // Level 5 is already open with either number, so the call returns false and must not tidy
        // the value to 1.
        store.writeInt("Level5", held);
        EXPECT_FALSE(Constants::UnlockNextLevel(4));
        EXPECT_EQ(store.readInt("Level5"), held);
    }

    // No level follows the largest number: nothing wraps around to the smallest.
    store.eraseAll();
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour, so the call
    // has to turn this level down before it computes the next one.
    EXPECT_FALSE(Constants::UnlockNextLevel(INT_MAX));
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(ConstantsTest, SetLevelStarsReturnsStoredStarsOrTheCapAndWritesNothing) {
    Constants c;
    // With no stars stored, the result is the argument capped at 3: 5 gives 3 and 2 gives 2. There
    // is no lower limit, so -1 comes back as -1.
    EXPECT_EQ(c.setLevelStars(4, 5), 3);
    EXPECT_EQ(c.setLevelStars(4, 3), 3);
    EXPECT_EQ(c.setLevelStars(4, 2), 2);
    EXPECT_EQ(c.setLevelStars(4, -1), -1);
    EXPECT_EQ(c.GetLevelStars(4), 0);
    EXPECT_EQ(store.size(), 0u);

    store.writeInt("star4", 2);
    // Stars already stored take precedence over the argument and are returned as they are. The cap
    // does not apply to them, so a stored 7 comes back as 7.
    EXPECT_EQ(c.setLevelStars(4, 5), 2);
    EXPECT_EQ(c.GetLevelStars(4), 2);
    store.writeInt("star4", 7);
    EXPECT_EQ(c.setLevelStars(4, 1), 7);
    expectSnapshot(snapshotOf(store), {{"star4", 7}});
}

TEST_F(ConstantsTest, PlayerLevelAtEachThresholdEdge) {
    // Each pair sits on one side of a threshold: 109 is still level 1 and 110 is level 2. Anything
    // below 0 is level -1, and from 5000000 up to the largest int the level stays at 11.
    const std::vector<std::pair<int, int>> cases{
        {INT_MIN, -1}, {-1, -1},    {0, 0},     {9, 0},        {10, 1},       {109, 1},     {110, 2},
        {309, 2},      {310, 3},    {499, 3},   {500, 4},      {999, 4},      {1000, 5},    {1999, 5},
        {2000, 6},     {4999, 6},   {5000, 7},  {9999, 7},     {10000, 8},    {14999, 8},   {15000, 9},
        {19999, 9},    {20000, 10}, {4999999, 10}, {5000000, 11}, {INT_MAX, 11},
    };
    for (const auto& [xp, level] : cases) {
        SCOPED_TRACE("experience " + std::to_string(xp));
        store.writeInt("playerXP", xp);
        EXPECT_EQ(Constants::playerLevel(), level);
        // playerLevel and isXpReached must agree on the same thresholds: the level just computed
        // counts as reached and the next one does not. At 310 that means 3 is reached and 4 is
        // not.
        EXPECT_TRUE(Constants::isXpReached(level));
        EXPECT_FALSE(Constants::isXpReached(level + 1));
    }
}

TEST_F(ConstantsTest, ExperienceReadsTenButAddsFromZero) {
    // With no key the experience reads as 10, which is exactly the threshold of level 1.
    EXPECT_EQ(Constants::playerXP(), 10);
    EXPECT_EQ(Constants::playerLevel(), 1);
    EXPECT_TRUE(Constants::isXpReached(1));
    EXPECT_FALSE(Constants::isXpReached(2));

    // The sum starts at 0 and not at the 10 just read, so adding 5 stores 5 and the level falls
    // from 1 to 0. A further 100 makes 105, five short of level 2.
    Constants::playerXP(5);
    EXPECT_EQ(store.readInt("playerXP"), 5);
    EXPECT_EQ(Constants::playerLevel(), 0);
    Constants::playerXP(100);
    EXPECT_EQ(store.readInt("playerXP"), 105);
    EXPECT_EQ(Constants::playerLevel(), 1);
    // Experience has no lower limit at 0: 105 - 200 gives -95, which does not even reach level 0.
    Constants::playerXP(-200);
    EXPECT_EQ(Constants::playerXP(), -95);
    EXPECT_FALSE(Constants::isXpReached(0));
}

TEST_F(ConstantsTest, ExperienceStopsAtTheEndsOfTheIntRange) {
    // One below the maximum plus 5 would overflow, so the sum stops at INT_MAX. The same holds at
    // the lower end, where INT_MIN + 1 minus 5 stops at INT_MIN.
    store.writeInt("playerXP", INT_MAX - 1);
    Constants::playerXP(5);
    EXPECT_EQ(Constants::playerXP(), INT_MAX);
    EXPECT_EQ(Constants::playerLevel(), 11);

    store.writeInt("playerXP", INT_MIN + 1);
    Constants::playerXP(-5);
    EXPECT_EQ(Constants::playerXP(), INT_MIN);
}

TEST_F(ConstantsTest, SetActStarCountAddsOneToActsZeroToThree) {
    const std::vector<std::pair<int, std::function<int()>>> acts{
        {0, [] { return Constants::Act0StarCount(); }},
        {1, [] { return Constants::Act1StarCount(); }},
        {2, [] { return Constants::Act2StarCount(); }},
        {3, [] { return Constants::Act3StarCount(); }},
    };
    for (const auto& [act, count] : acts) {
        SCOPED_TRACE("act " + std::to_string(act));
        store.eraseAll();
        Constants::SetActStarCount(act);
        EXPECT_EQ(count(), 1);
        Constants::SetActStarCount(act);
        EXPECT_EQ(count(), 2);
        // A size of 1 shows that the other acts' counts were not touched or created.
        EXPECT_EQ(store.size(), 1u);
    }

    store.eraseAll();
    // Acts outside 0 to 3 have no star count, and the call must ignore them without making up a
    // key.
    for (int act : {4, -1, INT_MAX}) Constants::SetActStarCount(act);
    EXPECT_EQ(store.size(), 0u);

    // A count below zero goes through the clamping setter; a full count stays full.
    store.writeInt("Act1StarCount", -3);
    // -3 plus 1 is -2, which the setter clamps to 0, so one added star lifts any negative count to
    // 0 rather than by one.
    Constants::SetActStarCount(1);
    // The fallback of -99 tells a stored 0 from a missing key, which would otherwise read as 0
    // too.
    EXPECT_EQ(store.readInt("Act1StarCount", -99), 0);
    store.writeInt("Act3StarCount", INT_MAX);
    Constants::SetActStarCount(3);
    EXPECT_EQ(Constants::Act3StarCount(), INT_MAX);
}

TEST_F(ConstantsTest, CutSceneStatusIsTrueUntilPlayedWithTheActFirstInTheKey) {
    EXPECT_TRUE(Constants::GetCutSceneStatus(2, 1));
    // The arguments are the scene and then the act, while the key has them the other way round:
    // (2, 1) is stored under cutScene_1_2.
    Constants::SetCutSceneStatus(2, 1);
    EXPECT_EQ(store.readInt("cutScene_1_2"), 1);
    EXPECT_FALSE(Constants::GetCutSceneStatus(2, 1));
    // With the arguments swapped the key is cutScene_2_1, a different scene that has not been
    // played.
    EXPECT_TRUE(Constants::GetCutSceneStatus(1, 2));

    for (int held : {-1, 5}) {
        // Any number other than 0 counts as played, unlike the flags that need exactly 1.
        store.writeInt("cutScene_2_1", held);
        EXPECT_FALSE(Constants::GetCutSceneStatus(1, 2)) << held;
    }
}

TEST_F(ConstantsTest, HintsFollowTheCurrentAct) {
    // The act is not an argument; it is taken from the stored current act, which is 0 here because
    // nothing has been set.
    Constants::SetHintViewd(3);
    EXPECT_TRUE(Constants::IsHintViewd(3));
    EXPECT_FALSE(Constants::IsHintViewd(4));

    Constants::CurrentActPlaying(2);
    // The same hint number in act 2 has a key of its own, HintViewd_2_3, so having seen hint 3 in
    // act 0 does not carry over.
    EXPECT_FALSE(Constants::IsHintViewd(3));
    Constants::SetHintViewd(3);
    EXPECT_EQ(store.readInt("HintViewd_2_3"), 1);
    EXPECT_TRUE(Constants::IsHintViewd(3));
    store.writeInt("HintViewd_2_3", 2);
    EXPECT_FALSE(Constants::IsHintViewd(3));

    Constants::CurrentActPlaying(-1);
    store.writeInt("HintViewd_-1_3", 1);
    // In act -1 the hint reads as not viewed whatever is stored, even with a 1 under the matching
    // key.
    EXPECT_FALSE(Constants::IsHintViewd(3));
    // The key is erased first, so the 1 read back below can only come from the setter, which does
    // write in act -1.
    store.erase("HintViewd_-1_3");
    Constants::SetHintViewd(3);
    EXPECT_EQ(store.readInt("HintViewd_-1_3"), 1);
}

TEST_F(ConstantsTest, TutorialReadsFalseInActMinusOneButItsSetterIgnoresTheAct) {
    store.writeInt("isTutorialComplete", 1);
    EXPECT_TRUE(Constants::IsTutorialComplete());
    Constants::CurrentActPlaying(-1);
    // The stored 1 is still there; the getter answers false because the current act is -1.
    EXPECT_FALSE(Constants::IsTutorialComplete());

    Constants::IsTutorialComplete(false);
    // Both writes are checked in the store itself, because in act -1 the getter would say false
    // either way. Once the act is 3, the getter shows the stored value again.
    EXPECT_EQ(store.readInt("isTutorialComplete", -99), 0);
    Constants::IsTutorialComplete(true);
    EXPECT_EQ(store.readInt("isTutorialComplete"), 1);
    Constants::CurrentActPlaying(3);
    EXPECT_TRUE(Constants::IsTutorialComplete());
}

TEST_F(ConstantsTest, ElectricBoxStaysUnlockedAndSavesOnEveryWrite) {
    Constants::IsElectricBoxUnlocked(true);
    Constants::IsElectricBoxUnlocked(false);
    EXPECT_TRUE(Constants::IsElectricBoxUnlocked());
    // The second call leaves the flag at 1 but still saves, so two calls make two saves.
    EXPECT_EQ(saves.size(), 2u);
    EXPECT_EQ(lastSaved().count("isElectricBoxUnlocked"), 1u);
}

// ---- resets -------------------------------------------------------------------------------

// What the full reset writes on an empty store: every carried value at its default.
Snapshot resetOfEmptyStore() {
    Snapshot s;
    // Act 0 has a single star to pick and acts 1 to 3 have five each, which gives 1 + 15 = 16
    // keys.
    s["Act_0_Star_0_Picked"] = 0;
    for (int a = 1; a <= 3; ++a)
        for (int st = 0; st <= 4; ++st)
            s["Act_" + std::to_string(a) + "_Star_" + std::to_string(st) + "_Picked"] = 0;
    for (const char* c : {"0", "1", "2"}) s[std::string("Skin_") + c + "_EquipNum_"] = 0;
    // Both numbers are counts starting at 0: for category 0 the skins are 0 to 4 and the add-on
    // ids 0 to 12. These ranges decide what the full reset keeps, so a skin or add-on beyond them
    // would be lost by it.
    const std::vector<std::pair<std::string, std::pair<int, int>>> ranges{
        {"0", {5, 13}}, {"1", {4, 12}}, {"2", {11, 6}}};  // category, (skins, add-on ids)
    for (const auto& [c, range] : ranges) {
        for (int skin = 0; skin < range.first; ++skin)
            s["Skin_" + c + "_" + std::to_string(skin) + "_isUnlocked_"] = 0;
        for (int id = 0; id < range.second; ++id) s["Addon_" + c + "_" + std::to_string(id)] = 0;
        // Equipped add-ons are kept for every pairing of skin and id, which makes up most of the
        // keys: 5 x 13 = 65 for category 0, 4 x 12 = 48 for category 1 and 11 x 6 = 66 for
        // category 2.
        for (int skin = 0; skin < range.first; ++skin)
            for (int id = 0; id < range.second; ++id)
                s["Addon_" + std::to_string(skin) + "_" + c + "_" + std::to_string(id)] = 0;
    }
    // Both ranges start at -1, the number that stands for no chosen theme, so they hold 11 and 14
    // keys. Unlock keys are absent from this list because the reset writes them back only when
    // they were exactly 1.
    for (int n = -1; n <= 9; ++n) s[std::to_string(n) + "_ThemeEquipped_"] = 0;
    for (int n = -1; n <= 12; ++n) s[std::to_string(n) + "_ThemeAddonEquipped_"] = 0;
    s["CurrentTheme"] = -1;
    s["CurrentThemeAddon"] = -1;
    s["StarCash"] = 1;
    for (const char* a : {"Act0StarCount", "Act1StarCount", "Act2StarCount", "Act3StarCount"}) s[a] = 0;
    s["AssetDownloaded"] = 0;
    s["Act_no_"] = 0;
    // These two must be floats: the comparison includes the type, so a plain 1 or 2 would not
    // match what the store holds.
    s["Volume"] = 1.0f;
    s["Sensitivity"] = 2.0f;
    s["isTutorialComplete"] = 0;
    s["isRated"] = 0;
    s["isConsentYes"] = 1;
    s["DifficultyLevel_"] = 1;
    s["playedGameOnce"] = 0;
    s["UIButtonsSize"] = 0;
    return s;
}

class DeletePrefsTest : public ConstantsTest {
protected:
    // The full reset writes to the log, so each of these tests captures it. As a member of the
    // derived class it is built after the store is ready.
    engine::LogCapture log;
};

TEST_F(DeletePrefsTest, OnAnEmptyStoreLeavesExactlyTheCarriedDefaults) {
    Constants::DeletePrefs();
    const Snapshot expected = resetOfEmptyStore();
    // The total is 16 star picks, 3 equipped skins, 83 + 64 + 83 keys for the three categories, 11
    // + 14 equip flags and 17 single values. It guards the expected list itself, so extending the
    // carried ranges means changing this number as well.
    EXPECT_EQ(expected.size(), 291u);
    expectSnapshot(snapshotOf(store), expected);
    EXPECT_TRUE(log.contains("<color=red>!!!! DELETING PREFS !!!!</color>"));
}

TEST_F(DeletePrefsTest, SavesOnceWithTheTutorialFlagAndNotWhatIsWrittenAfterIt) {
    // Gives one of the later keys a real value, so its absence from the saved text below is due to
    // the order of writing and not to having nothing to carry.
    store.writeInt("isRated", 1);
    Constants::DeletePrefs();
    ASSERT_EQ(saves.size(), 1u);
    const Snapshot saved = lastSaved();
    // The one save happens when the tutorial flag is written, so the saved text holds what came up
    // to that point. The keys in the list below are written afterwards: the store in memory has
    // them, and they reach a save with the next one.
    EXPECT_EQ(saved.count("isTutorialComplete"), 1u);
    EXPECT_EQ(saved.count("Sensitivity"), 1u);
    for (const char* later : {"isRated", "isConsentYes", "DifficultyLevel_", "playedGameOnce", "UIButtonsSize"})
        EXPECT_EQ(saved.count(later), 0u) << later;
}

TEST_F(DeletePrefsTest, CarriesOverItsValuesAndLosesEverythingElse) {
    const auto put = [this](const std::string& key, int v) { store.writeInt(key, v); };
    // Carried over.
    put("DifficultyLevel_", 3);
    put("isConsentYes", 0);
    put("isRated", 1);
    put("Act_no_", 2);
    put("isTutorialComplete", 1);
    put("Act_no_total", 3);
    put("IsExtraSlotAvailed", 1);
    // The layout count decides how many numbered layouts are carried: 2 means layouts 0 and 1.
    put("UIButtonsSize", 2);
    store.writeFloat("0positionX", 12.5f);
    store.writeFloat("0positionY", -4.0f);
    store.writeFloat("0scaleX", 0.5f);
    store.writeFloat("0scaleY", 0.75f);
    store.writeFloat("0scaleZ", 2.0f);
    store.writeFloat("0Transparency", 0.25f);
    store.writeFloat("1scaleY", 3.0f);  // the rest of layout 1 comes back as defaults
    put("playedGameOnce", 1);
    store.writeFloat("Volume", 0.25f);
    store.writeFloat("Sensitivity", 3.5f);
    put("StarCash", 9);
    put("Act0StarCount", 1);
    put("Act1StarCount", 2);
    put("Act2StarCount", 3);
    put("Act3StarCount", 4);
    put("AssetDownloaded", 1);
    put("CurrentTheme", 9);
    put("CurrentThemeAddon", 12);
    put("9_ThemeEquipped_", 1);
    put("-1_ThemeEquipped_", 2);  // not exactly 1: comes back as 0
    put("12_ThemeAddonEquipped_", 1);
    put("Act_2_Star_3_Picked", 5);  // raw integer, kept as it is
    put("Act_3_Star_4_Picked", 1);
    put("UnlockTheme_9", 1);
    put("UnlockTheme_-1", 1);
    put("UnlockTheme_4", 2);  // not exactly 1: not written back
    put("UnlockThemeAddon_-1", 1);
    put("UnlockThemeAddon_12", 1);
    put("Skin_2_EquipNum_", 10);
    put("Skin_2_10_isUnlocked_", 1);
    put("Addon_0_12", 1);
    // Skin 10 and id 5 are the last ones of category 2, and the next line does the same for
    // category 0 with skin 4 and id 12, so a range that stops one short would show.
    put("Addon_10_2_5", 1);
    put("Addon_4_0_12", 1);
    // Lost: outside the carried ranges, or not carried at all.
    put("Act_0_Star_1_Picked", 1);
    // The keys from here to Skin_3_EquipNum_ each lie just past the end of a carried range. Theme
    // 10 follows the last carried 9, and Addon_0_2_6 has id 6 where category 2 ends at 5.
    put("UnlockTheme_10", 1);
    put("UnlockThemeAddon_13", 1);
    put("10_ThemeEquipped_", 1);
    put("Skin_0_5_isUnlocked_", 1);
    put("Addon_1_12", 1);
    put("Addon_5_0_0", 1);
    put("Addon_0_2_6", 1);
    put("Skin_3_EquipNum_", 1);
    put("Coins", 5000);
    put("playerXP", 300);
    put("Level3", 1);
    put("star3", 2);
    put("SmoothMouseLook", 1);
    put("HintViewd_2_1", 1);
    put("PlayerDeadCount_", 4);
    put("LaughAbilityCount_", 5);
    put("PlayedActOneFirstTime_", 1);
    put("ObjectiveStatus_1_1", 1);
    put("cutScene_1_1", 1);
    put("isElectricBoxUnlocked", 1);
    put("ACT 0COMPLETED", 1);
    put("IsPositionChanged", 1);
    // With a count of 2 the last carried layout is number 1, so this one is dropped.
    put("2positionX", 1);
    put("CurrentLevel", 4);
    put("music", 0);
    store.writeString("PlayerAge", "12");

    Constants::DeletePrefs();

    // Starts from the defaults and then puts the carried values on top. Keys that a reset of an
    // empty store does not write, such as Act_no_total or the layout values, are added by the same
    // assignment.
    Snapshot expected = resetOfEmptyStore();
    const std::vector<std::pair<std::string, Value>> carried{
        {"DifficultyLevel_", 3}, {"isConsentYes", 0}, {"isRated", 1}, {"Act_no_", 2}, {"isTutorialComplete", 1},
        {"Act_no_total", 3}, {"IsExtraSlotAvailed", 1}, {"UIButtonsSize", 2}, {"0positionX", 12.5f},
        {"0positionY", -4.0f}, {"0scaleX", 0.5f}, {"0scaleY", 0.75f}, {"0scaleZ", 2.0f}, {"0Transparency", 0.25f},
        {"1positionX", 0.0f}, {"1positionY", 0.0f}, {"1scaleX", 1.0f}, {"1scaleY", 3.0f}, {"1scaleZ", 1.0f},
        {"1Transparency", 0.0f}, {"playedGameOnce", 1}, {"Volume", 0.25f}, {"Sensitivity", 3.5f}, {"StarCash", 9},
        {"Act0StarCount", 1}, {"Act1StarCount", 2}, {"Act2StarCount", 3}, {"Act3StarCount", 4},
        {"AssetDownloaded", 1}, {"CurrentTheme", 9}, {"CurrentThemeAddon", 12}, {"9_ThemeEquipped_", 1},
        {"-1_ThemeEquipped_", 0}, {"12_ThemeAddonEquipped_", 1}, {"Act_2_Star_3_Picked", 5},
        {"Act_3_Star_4_Picked", 1}, {"UnlockTheme_9", 1}, {"UnlockTheme_-1", 1}, {"UnlockThemeAddon_-1", 1},
        {"UnlockThemeAddon_12", 1}, {"Skin_2_EquipNum_", 10}, {"Skin_2_10_isUnlocked_", 1}, {"Addon_0_12", 1},
        {"Addon_10_2_5", 1}, {"Addon_4_0_12", 1},
    };
    for (const auto& [key, value] : carried) expected[key] = value;
    expectSnapshot(snapshotOf(store), expected);

    // The dropped values read as their defaults again: 5000 coins become 100, and level 3 is
    // locked once more.
    EXPECT_EQ(Constants::Coins(), 100);
    EXPECT_EQ(Constants::playerXP(), 10);
    EXPECT_TRUE(Constants::isLevelLocked(3));
    EXPECT_EQ(Constants::LaughAbilityCount(), 1);
}

TEST_F(DeletePrefsTest, TutorialFlagReadInActMinusOneComesBackAsZero) {
    // The act is carried over as -1, and in that act the tutorial flag reads as false. The reset
    // takes over what the getter says, so the stored 1 comes back as 0.
    store.writeInt("Act_no_", -1);
    store.writeInt("isTutorialComplete", 1);
    Constants::DeletePrefs();
    EXPECT_EQ(store.readInt("Act_no_"), -1);
    EXPECT_EQ(store.readInt("isTutorialComplete", -99), 0);
}

TEST_F(DeletePrefsTest, NoCompletedActsLeaveNoCountKey) {
    store.writeInt("Act_no_total", 0);
    Constants::DeletePrefs();
    // The setter writes only a number greater than the one held, and a missing key counts as 0, so
    // a count of 0 leaves no key after the reset.
    EXPECT_FALSE(store.contains("Act_no_total"));
    EXPECT_EQ(Constants::TotalActsCompleted(), 0);
}

TEST_F(DeletePrefsTest, ASavedControlLayoutWithoutACountIsLost) {
    // No UIButtonsSize is written here. A missing count reads as 0, so the reset looks at no
    // layout, and the result equals that of an empty store.
    store.writeInt("IsPositionChanged", 1);
    store.writeFloat("0positionX", 5.0f);
    store.writeFloat("0Transparency", 0.5f);
    Constants::DeletePrefs();
    expectSnapshot(snapshotOf(store), resetOfEmptyStore());
}

TEST_F(DeletePrefsTest, ANegativeLayoutCountCarriesNoLayouts) {
    // A negative count is treated as 0 and also stored as 0, which is why the expected result is
    // the plain set of defaults.
    store.writeInt("UIButtonsSize", -3);
    store.writeFloat("0positionX", 5.0f);
    Constants::DeletePrefs();
    expectSnapshot(snapshotOf(store), resetOfEmptyStore());
}

TEST_F(DeletePrefsTest, AHugeLayoutCountIsCutToTheCarriedMaximum) {
    const int max = Constants::maxCarriedLayouts;
    // The count sets how many layouts the reset goes through, so an absurd stored number must be
    // cut before it is used; otherwise the loop and the store would grow with it.
    store.writeInt("UIButtonsSize", INT_MAX);
    // The last layout inside the limit and the first one beyond it, to pin the cut to the exact
    // number.
    store.writeFloat(std::to_string(max - 1) + "positionX", 7.0f);
    store.writeFloat(std::to_string(max) + "positionX", 8.0f);
    Constants::DeletePrefs();
    EXPECT_EQ(store.readInt("UIButtonsSize"), max);
    EXPECT_FLOAT_EQ(store.readFloat(std::to_string(max - 1) + "positionX", -1.0f), 7.0f);
    EXPECT_FALSE(store.contains(std::to_string(max) + "positionX"));
    // Each carried layout adds six floats: two positions, three scales and the transparency. The
    // 291 keys of an empty reset already include the count itself.
    EXPECT_EQ(store.size(), 291u + 6u * static_cast<unsigned>(max));
}

TEST_F(ConstantsTest, ResetStarStatusZeroesTheActStarsAndTheSixteenPicks) {
    engine::LogCapture log;
    store.writeInt("Act2StarCount", 4);
    store.writeInt("Act_2_Star_3_Picked", 1);
    // Act 0 has just star 0 among the picks that are reset, so this key has to keep its 1.
    store.writeInt("Act_0_Star_1_Picked", 1);
    store.writeInt("Coins", 5);
    Constants::ResetStarStatus();

    // The zeros are written whether or not the key existed before, so the expected store holds all
    // sixteen picks and four counts, besides the two keys that are left alone.
    Snapshot expected{{"Act_0_Star_1_Picked", 1}, {"Coins", 5}, {"Act_0_Star_0_Picked", 0}};
    for (const char* a : {"Act0StarCount", "Act1StarCount", "Act2StarCount", "Act3StarCount"}) expected[a] = 0;
    for (int a = 1; a <= 3; ++a)
        for (int st = 0; st <= 4; ++st)
            expected["Act_" + std::to_string(a) + "_Star_" + std::to_string(st) + "_Picked"] = 0;
    expectSnapshot(snapshotOf(store), expected);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(saves.empty());
}

TEST_F(ConstantsTest, ResetActStatusZeroesTheActMarksTheCurrentActAndTheCount) {
    engine::LogCapture log;
    // The ordinary setter lets this count rise only, so the reset has to bring the 3 down to 0 by
    // writing past that rule.
    store.writeInt("Act_no_total", 3);
    store.writeInt("Act_no_", 2);
    store.writeInt("ACT 4COMPLETED", 1);
    Constants::ResetActStatus();

    // The marks of acts 0 to 3 are set to 0 even where they were missing, and the one for act 4
    // lies outside the reset and keeps its 1.
    expectSnapshot(snapshotOf(store), {{"Act_no_total", 0},
                                       {"Act_no_", 0},
                                       {"ACT 0COMPLETED", 0},
                                       {"ACT 1COMPLETED", 0},
                                       {"ACT 2COMPLETED", 0},
                                       {"ACT 3COMPLETED", 0},
                                       {"ACT 4COMPLETED", 1}});
    EXPECT_TRUE(log.contains("Resetting Act Status"));
    EXPECT_TRUE(saves.empty());
}

// ---- calls by name ------------------------------------------------------------------------

TEST_F(ConstantsTest, PropertiesAndOperationsAreCallableByName) {
    const engine::ClassInfo* info = engine::Registry::instance().findClass("Constants");
    ASSERT_NE(info, nullptr);
    // ASSERT macros return from the function they are in, which must return void. Here they leave
    // just this lambda, so the calls after a failed one still run.
    const auto call = [info](const std::string& name, const std::vector<engine::json>& args) {
        // The arguments help to choose the overload: Coins with one argument is the setter and
        // with none the getter.
        const engine::MethodInfo* m = info->findMethod(name, args);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_TRUE(m->isStatic) << name;
        // No object is needed because the method was just found to be static.
        m->invoke(nullptr, args);
    };
    call("Coins", {-5});
    // The JSON number is a double, but the value must end up in the store as a float.
    call("Volume", {0.5});
    call("IsExtraSlotAvailed", {true});
    call("SetThemeEquipStatus", {3, true});
    call("SetObjectiveStatus", {1, 2, 1});
    call("UnlockNextLevel", {0});
    call("playerXP", {7});
    call("Coins", {});
    call("playerLevel", {});
    // The rules hold for calls by name as well: -5 coins are clamped to 0. The two getters called
    // last add no key.
    expectSnapshot(snapshotOf(store), {{"Coins", 0},
                                       {"Volume", 0.5f},
                                       {"IsExtraSlotAvailed", 1},
                                       {"3_ThemeEquipped_", 1},
                                       {"ObjectiveStatus_1_2", 1},
                                       {"Level1", 1},
                                       {"playerXP", 7}});
    // Checked for presence alone: GetLevelStars is not static, so the helper above would reject
    // it, and DeletePrefs would wipe the store.
    EXPECT_TRUE(info->hasMethod("GetLevelStars"));
    EXPECT_TRUE(info->hasMethod("DeletePrefs"));

    const engine::EnumInfo* category = engine::Registry::instance().findEnum(typeid(Category));
    ASSERT_NE(category, nullptr);
    ASSERT_NE(category->valueOf("Dog"), nullptr);
    // The number matters beyond the enum, since it is the category part of stored keys such as
    // Skin_2_EquipNum_. Renumbering would point existing saves at another category.
    EXPECT_EQ(*category->valueOf("Dog"), 2);
}

}  // namespace

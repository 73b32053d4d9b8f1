// The progress store's keys, accessors, rules and resets over the current preference store.

#include "game/progress/Constants.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/level/GameManager.h"
#include "game/menus/GenericPopup.h"

// Maps game progress onto string keys in the preference store, with no copy held in between: an
// accessor builds its key and reads or writes the store through a few small helpers, which decide
// how flags, floors at zero and missing values behave. The rules for levels, experience, stars,
// hints and cut scenes are built on those accessors. DeletePrefs reads what must survive into
// locals, wipes the store and writes it back, so its two halves must stay in step. Most setters
// leave saving to others; a few call save() themselves. The reward callbacks at the end pay out
// and then set the world's time scale to 1.
struct Constants::SkinAddon {
    Category category = Category::Velthra;
    std::vector<bool> addonId;  // one equipped flag per add-on id
};

namespace {

// Numbers enter keys as plain decimal text, with a leading minus for negative ones.
std::string num(int n) { return std::to_string(n); }
// The category's number becomes part of the stored keys, so renumbering the enum would make saved
// skins and add-ons show up under another category or not at all.
std::string num(Constants::Category c) { return std::to_string(static_cast<int>(c)); }

int readInt(const std::string& key, int fallback) { return engine::prefs().readInt(key, fallback); }
void writeInt(const std::string& key, int value) { engine::prefs().writeInt(key, value); }

// Only a stored 1 is true. A missing key, 0 or any other number, such as 2, reads as false.
bool readFlag(const std::string& key) { return engine::prefs().readInt(key, 0) == 1; }
void writeFlag(const std::string& key, bool value) { engine::prefs().writeInt(key, value ? 1 : 0); }
// Writes 1 for true and nothing for false, so the flag is never cleared through it.
void raiseFlag(const std::string& key, bool value) {
    // Callers rely on this for flags that must survive a later call with false; only a direct
    // write or a wipe of the store lowers them.
    if (value) engine::prefs().writeInt(key, 1);
}
// A negative value is stored as 0, so spending more than is held, such as 30 out of 20, leaves 0
// and not -10.
void writeClamped(const std::string& key, int value) { engine::prefs().writeInt(key, std::max(value, 0)); }

// Sums that stop at the ends of the int range: a counter pushed past the top must not wrap around
// to a negative value.
int saturatingAdd(int a, int b) {
    // The sum is formed in 64 bits because int overflow is undefined. With a = 2147483647 and b =
    // 10000 it is 2147493647, which the clamp brings back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// The texts from here on are the save format, odd spellings and trailing underscores included.
// Changing one leaves the value saved under the old text unread, and the accessor then returns its
// fallback.
const std::string kCoins = "Coins";
const std::string kStarCash = "StarCash";
const std::string kSmoothMouseLook = "SmoothMouseLook";
// The trailing underscore is part of the fixed key: no act number is appended, and the value
// stored under it is the act number itself.
const std::string kCurrentAct = "Act_no_";
const std::string kTotalActs = "Act_no_total";
const std::string kCurrentTheme = "CurrentTheme";
const std::string kCurrentThemeAddon = "CurrentThemeAddon";
const std::string kExtraSlot = "IsExtraSlotAvailed";
const std::string kDeadCount = "PlayerDeadCount_";
const std::string kDifficulty = "DifficultyLevel_";
const std::string kLaugh = "LaughAbilityCount_";
const std::string kFreeze = "FreezeAbilityCount_";
const std::string kShock = "ShockAbilityCount_";
const std::string kPlayedActOne = "PlayedActOneFirstTime_";
const std::string kPlayedOnce = "playedGameOnce";
const std::string kTutorial = "isTutorialComplete";
const std::string kElectricBox = "isElectricBoxUnlocked";
const std::string kVolume = "Volume";
const std::string kSensitivity = "Sensitivity";
const std::string kPlayerXP = "playerXP";
const std::string kConsent = "isConsentYes";
const std::string kRated = "isRated";
const std::string kAssetDownloaded = "AssetDownloaded";
const std::string kLayoutCount = "UIButtonsSize";

std::string actStarKey(int act) { return "Act" + num(act) + "StarCount"; }
std::string themeUnlockKey(int n) { return "UnlockTheme_" + num(n); }
// Here the number leads the key: theme 3 gives "3_ThemeEquipped_" and -1 gives
// "-1_ThemeEquipped_", while the unlock key carries it at the end.
std::string themeEquipKey(int n) { return num(n) + "_ThemeEquipped_"; }
std::string themeAddonUnlockKey(int n) { return "UnlockThemeAddon_" + num(n); }
std::string themeAddonEquipKey(int n) { return num(n) + "_ThemeAddonEquipped_"; }
std::string objectiveKey(int act, int objective) { return "ObjectiveStatus_" + num(act) + "_" + num(objective); }
// Holds one skin number per category, unlike the unlock keys, which hold one flag per skin.
std::string equippedSkinKey(Constants::Category c) { return "Skin_" + num(c) + "_EquipNum_"; }
std::string skinUnlockKey(Constants::Category c, int skin) {
    return "Skin_" + num(c) + "_" + num(skin) + "_isUnlocked_";
}
std::string addonUnlockKey(Constants::Category c, int addon) { return "Addon_" + num(c) + "_" + num(addon); }
// Equipped add-ons are kept per skin: add-on 5 on skin 3 of category 2 is "Addon_3_2_5". The
// unlock key of the same add-on is "Addon_2_5", so the two families share a prefix but differ in
// how many numbers follow, which keeps them apart.
std::string addonEquipKey(int skin, Constants::Category c, int addon) {
    return "Addon_" + num(skin) + "_" + num(c) + "_" + num(addon);
}
std::string hintKey(int act, int object) { return "HintViewd_" + num(act) + "_" + num(object); }
std::string cutSceneKey(int act, int cutscene) { return "cutScene_" + num(act) + "_" + num(cutscene); }
std::string starPickedKey(int act, int star) { return "Act_" + num(act) + "_Star_" + num(star) + "_Picked"; }
// There is no space before the last word: act 1 gives "ACT 1COMPLETED".
std::string actCompletedKey(int n) { return "ACT " + num(n) + "COMPLETED"; }
// Must build the same text as UICustomization::key, for instance 12 and "Transparency" give
// "12Transparency"; otherwise the full reset would carry over other keys than the layout editor
// uses.
std::string layoutKey(int i, const char* part) { return num(i) + part; }

// The theme and theme add-on numbers, and the skins and add-on ids per category, that the full
// reset carries over.
constexpr int kFirstTheme = -1, kLastTheme = 9;
// Both ends are included, so this range covers 14 numbers. It starts at -1, which is also what
// GetThemeAddonNumber returns when nothing is stored. Marks of a number outside the range do not
// survive DeletePrefs.
constexpr int kFirstThemeAddon = -1, kLastThemeAddon = 12;
// Skins and add-ons are counts, so the ids covered run from 0 to the count minus 1.
struct CategoryRange {
    Constants::Category category;
    int skins;
    int addons;
};
// DeletePrefs carries only what these counts cover. A new skin or add-on needs its count raised
// here, or the reset drops its unlock and equip flags. As it stands, Velthra has 5 * 13 = 65 equip
// flags, Osquin 48 and Dog 66.
constexpr std::array<CategoryRange, 3> kCategories{{{Constants::Category::Velthra, 5, 13},
                                                     {Constants::Category::Osquin, 4, 12},
                                                     {Constants::Category::Dog, 11, 6}}};

// The star-picked marks the resets touch: (0, 0), then stars 0 to 4 of acts 1 to 3.
std::vector<std::pair<int, int>> starPicks() {
    // The result holds 1 + 3 * 5 = 16 pairs, in a fixed order, act first and star second.
    std::vector<std::pair<int, int>> pairs{{0, 0}};
    for (int act = 1; act <= 3; ++act)
        for (int star = 0; star <= 4; ++star) pairs.emplace_back(act, star);
    return pairs;
}

}  // namespace

// The getters in this group return their default while nothing is stored, without writing it. The
// setters replace the value, floor it at 0 and do not save the store.
int Constants::Coins() { return readInt(kCoins, defaultCoins); }
void Constants::Coins(int value) { writeClamped(kCoins, value); }
int Constants::StarCash() { return readInt(kStarCash, defaultStarCash); }
void Constants::StarCash(int value) { writeClamped(kStarCash, value); }
// The four star counts share one key pattern and differ only in the act number; a count that was
// never stored is 0.
int Constants::Act0StarCount() { return readInt(actStarKey(0), 0); }
void Constants::Act0StarCount(int value) { writeClamped(actStarKey(0), value); }
int Constants::Act1StarCount() { return readInt(actStarKey(1), 0); }
void Constants::Act1StarCount(int value) { writeClamped(actStarKey(1), value); }
int Constants::Act2StarCount() { return readInt(actStarKey(2), 0); }
void Constants::Act2StarCount(int value) { writeClamped(actStarKey(2), value); }
int Constants::Act3StarCount() { return readInt(actStarKey(3), 0); }
void Constants::Act3StarCount(int value) { writeClamped(actStarKey(3), value); }
int Constants::PlayerDeadCount() { return readInt(kDeadCount, defaultDeadCounter); }
void Constants::PlayerDeadCount(int value) { writeClamped(kDeadCount, value); }
int Constants::DifficultyLevel() { return readInt(kDifficulty, defaultDifficultyLevel); }
void Constants::DifficultyLevel(int value) { writeClamped(kDifficulty, value); }
int Constants::LaughAbilityCount() { return readInt(kLaugh, defaultLaughAbilityCount); }
void Constants::LaughAbilityCount(int value) { writeClamped(kLaugh, value); }
int Constants::FreezeAbilityCount() { return readInt(kFreeze, defaultFreezeAbilityCount); }
void Constants::FreezeAbilityCount(int value) { writeClamped(kFreeze, value); }
int Constants::ShockAbilityCount() { return readInt(kShock, defaultShockAbilityCount); }
void Constants::ShockAbilityCount(int value) { writeClamped(kShock, value); }

// This setter can also clear the flag, unlike the two raise-only ones below it.
bool Constants::SmoothMouseLook() { return readFlag(kSmoothMouseLook); }
void Constants::SmoothMouseLook(bool value) { writeFlag(kSmoothMouseLook, value); }
bool Constants::IsExtraSlotAvailed() { return readFlag(kExtraSlot); }
// Passing false does nothing, so a slot once availed stays availed. DeletePrefs carries the flag
// over as well.
void Constants::IsExtraSlotAvailed(bool value) { raiseFlag(kExtraSlot, value); }
bool Constants::PlayedActOneFirstTime() { return readFlag(kPlayedActOne); }
// Raise-only too, but DeletePrefs does not carry this one, so a full reset does bring it back to
// false.
void Constants::PlayedActOneFirstTime(bool value) { raiseFlag(kPlayedActOne, value); }
bool Constants::PlayedGameOnce() { return readFlag(kPlayedOnce); }
void Constants::PlayedGameOnce(bool value) { writeFlag(kPlayedOnce, value); }

// Stored as given, with no range check here or in the setter; a caller that needs limits has to
// apply them.
float Constants::Volume() { return engine::prefs().readFloat(kVolume, static_cast<float>(defaultVolume)); }
void Constants::Volume(float value) { engine::prefs().writeFloat(kVolume, value); }
float Constants::Sensitivity() {
    return engine::prefs().readFloat(kSensitivity, static_cast<float>(defualtSensitivity));
}
void Constants::Sensitivity(float value) { engine::prefs().writeFloat(kSensitivity, value); }

int Constants::CurrentActPlaying() { return readInt(kCurrentAct, 0); }
// Not floored at 0, because -1 is a value that IsHintViewd and IsTutorialComplete test for.
void Constants::CurrentActPlaying(int value) { writeInt(kCurrentAct, value); }
int Constants::TotalActsCompleted() { return readInt(kTotalActs, 0); }
// Only ever raises the count: with 3 stored, passing 2 changes nothing and passing 4 stores 4.
// Replaying an early act therefore cannot take progress back.
void Constants::TotalActsCompleted(int value) {
    if (readInt(kTotalActs, 0) < value) writeInt(kTotalActs, value);
}

void Constants::SetThemeNumber(int ThemeNumber) { writeInt(kCurrentTheme, ThemeNumber); }
// While no theme was set the answer is -1, since 0 is a number a theme can have.
int Constants::GetThemeNumber() { return readInt(kCurrentTheme, -1); }
bool Constants::IsThemeUnlocked(int themeNumber) { return readFlag(themeUnlockKey(themeNumber)); }
void Constants::UnlockTheme(int themeNumber) { writeInt(themeUnlockKey(themeNumber), 1); }
// Touches only this theme's own flag. It neither clears the flag of another theme nor changes the
// current theme number, so a caller switching themes has to do each step.
void Constants::SetThemeEquipStatus(int ThemeNumber, bool status) { writeFlag(themeEquipKey(ThemeNumber), status); }
bool Constants::GetThemeEquipStatus(int ThemeNumber) { return readFlag(themeEquipKey(ThemeNumber)); }
void Constants::SetThemeAddonNumber(int ThemeAddonNumber) { writeInt(kCurrentThemeAddon, ThemeAddonNumber); }
int Constants::GetThemeAddonNumber() { return readInt(kCurrentThemeAddon, -1); }
bool Constants::IsThemeAddonUnlocked(int themeAddonNumber) { return readFlag(themeAddonUnlockKey(themeAddonNumber)); }
void Constants::UnlockThemeAddon(int themeAddonNumber) { writeInt(themeAddonUnlockKey(themeAddonNumber), 1); }
void Constants::SetThemeAddonEquipStatus(int ThemeAddonNumber, bool status) {
    writeFlag(themeAddonEquipKey(ThemeAddonNumber), status);
}
bool Constants::GetThemeAddonEquipStatus(int ThemeAddonNumber) {
    return readFlag(themeAddonEquipKey(ThemeAddonNumber));
}

bool Constants::GetObjectiveStatus(int ActNumber, int ObjectiveNumber) {
    return readFlag(objectiveKey(ActNumber, ObjectiveNumber));
}
// Any int can be stored, but GetObjectiveStatus answers true only for 1. The store is saved at
// once, so the status does not wait for a later save.
void Constants::SetObjectiveStatus(int ActNumber, int ObjectiveNumber, int status) {
    writeInt(objectiveKey(ActNumber, ObjectiveNumber), status);
    engine::prefs().save();
}

int Constants::GetEquipedSkinNumber(Category category) { return readInt(equippedSkinKey(category), 0); }
bool Constants::GetSkinUnlockedStatus(Category category, int skinNumber) {
    return readFlag(skinUnlockKey(category, skinNumber));
}
void Constants::SetSkinUnlockedStatus(Category category, int skinNumber, bool value) {
    writeFlag(skinUnlockKey(category, skinNumber), value);
}
bool Constants::GetSkinAddonUnlockedStatus(Category category, int addonId) {
    return readFlag(addonUnlockKey(category, addonId));
}
void Constants::SetSkinAddonUnlockedStatus(Category category, int addonId, bool value) {
    writeFlag(addonUnlockKey(category, addonId), value);
}
bool Constants::GetSkinAddonEquippedStatus(int skinNumber, Category category, int addonId) {
    return readFlag(addonEquipKey(skinNumber, category, addonId));
}
void Constants::SetSkinAddonEquippedStatus(int skinNumber, Category category, int addonId, bool value) {
    writeFlag(addonEquipKey(skinNumber, category, addonId), value);
}

// Any stored value other than 0 opens a level. Level 0 is open even with nothing stored, so a
// fresh store has a place to start.
bool Constants::isLevelLocked(int levelNum) {
    if (readInt(levelPref + num(levelNum), 0) != 0) return false;
    return levelNum != 0;
}

bool Constants::UnlockNextLevel(int levelNum) {
    // No level follows the largest level number; forming "levelNum + 1" there would wrap around and
    // unlock the smallest one.
    if (levelNum == INT_MAX) return false;
    // Finishing level 4 works on the key of level 5. The argument is the level just finished, not
    // the one to open.
    const std::string key = levelPref + num(levelNum + 1);
    // An already open level gives false and no write, so true means that this very call opened it
    // and a caller can react to that once.
    if (readInt(key, 0) != 0) return false;
    writeInt(key, 1);
    return true;
}

int Constants::GetLevelStars(int levelNumber) { return readInt(levelStarPrefs + num(levelNumber), 0); }

int Constants::setLevelStars(int levelNumber, int stars) {
    return readInt(levelStarPrefs + num(levelNumber), std::min(stars, totalStars));
}

int Constants::playerXP() { return readInt(kPlayerXP, 10); }
// Adds to the stored total instead of replacing it, unlike the other setters here. A negative
// value lowers the total, and the sum stops at the ends of the int range.
void Constants::playerXP(int value) { writeInt(kPlayerXP, saturatingAdd(readInt(kPlayerXP, 0), value)); }

// Finds the first threshold above the experience and returns the index before it, so the table
// must rise. With made-up thresholds 0, 100 and 250, an experience of 120 first fails at index 2
// and gives level 1; exactly 100 gives level 1 too. Experience below the first threshold gives -1.
int Constants::playerLevel() {
    const int xp = playerXP();
    for (std::size_t i = 0; i < playerLevelExperience.size(); ++i)
        if (playerLevelExperience[i] > xp) return static_cast<int>(i) - 1;
    // Reached when no threshold lies above the experience: the level is then the table's last
    // index and goes no higher.
    return static_cast<int>(playerLevelExperience.size()) - 1;
}

bool Constants::isXpReached(int xplevel) { return playerLevel() >= xplevel; }

// Despite the name it takes no count: it adds one star to the given act, so 4 becomes 5. Each call
// counts, so the caller must see to it that a star is counted once.
void Constants::SetActStarCount(int actNumber) {
    switch (actNumber) {
        case 0: Act0StarCount(saturatingAdd(Act0StarCount(), 1)); break;
        case 1: Act1StarCount(saturatingAdd(Act1StarCount(), 1)); break;
        case 2: Act2StarCount(saturatingAdd(Act2StarCount(), 1)); break;
        case 3: Act3StarCount(saturatingAdd(Act3StarCount(), 1)); break;
        // An act without a star counter is ignored without a message.
        default: break;
    }
}

// The cut scene comes first in the parameters but the act comes first in the key: cut scene 2 of
// act 1 is "cutScene_1_2".
void Constants::SetCutSceneStatus(int cutsceneNumber, int actnumber) { writeInt(cutSceneKey(actnumber, cutsceneNumber), 1); }
bool Constants::GetCutSceneStatus(int cutsceneNumber, int ActNumber) {
    // True means the cut scene has not been marked yet; once SetCutSceneStatus has stored 1 for
    // the pair the answer is false.
    return readInt(cutSceneKey(ActNumber, cutsceneNumber), 0) == 0;
}

// Hints are kept per act, so the same object can count as viewed in one act and not in another.
// With act -1 nothing counts as viewed.
bool Constants::IsHintViewd(int ObjectNumber) {
    const int act = CurrentActPlaying();
    if (act == -1) return false;
    return readFlag(hintKey(act, ObjectNumber));
}
// The mark goes under the act current at the time of the call, so the act number must be set
// before hints are marked.
void Constants::SetHintViewd(int ObjectNumber) { writeInt(hintKey(CurrentActPlaying(), ObjectNumber), 1); }

bool Constants::IsTutorialComplete() {
    // With act -1 the tutorial counts as not complete, whatever is stored.
    if (CurrentActPlaying() == -1) return false;
    return readFlag(kTutorial);
}
void Constants::IsTutorialComplete(bool value) {
    writeFlag(kTutorial, value);
    engine::prefs().save();
}

bool Constants::IsElectricBoxUnlocked() { return readFlag(kElectricBox); }
// Passing false leaves the flag as it was, but the store is still saved.
void Constants::IsElectricBoxUnlocked(bool value) {
    raiseFlag(kElectricBox, value);
    engine::prefs().save();
}

// Only what is read below survives. Coins, experience, open levels, level stars, dead count,
// ability counts, objectives, hints, cut scenes, mouse smoothing and the electric box are left out
// and fall back to their defaults. To keep a new value, add both a read before the wipe and a
// write after it.
void Constants::DeletePrefs() {
    engine::log::info("<color=red>!!!! DELETING PREFS !!!!</color>");
    engine::Prefs& store = engine::prefs();

    // Everything carried over is read first, then the store is wiped and the values written back.
    const int difficulty = DifficultyLevel();
    // Consent falls back to 1 and the rating to 0. As both are written back, a key that was
    // missing before the reset exists afterwards with its fallback.
    const int consent = readInt(kConsent, 1);
    const int rated = readInt(kRated, 0);
    const bool tutorial = IsTutorialComplete();
    const int totalActs = TotalActsCompleted();
    const bool extraSlot = IsExtraSlotAvailed();

    // A negative count counts no layouts; see maxCarriedLayouts for the upper bound.
    const int layoutCount = std::clamp(readInt(kLayoutCount, 0), 0, maxCarriedLayouts);
    // Safe to size by the count only because of the clamp above: a negative count turned into
    // size_t would ask for an enormous reservation.
    std::vector<UICustomizationButton> layouts;
    layouts.reserve(static_cast<std::size_t>(layoutCount));
    for (int i = 0; i < layoutCount; ++i) {
        UICustomizationButton b;
        b.positionX = store.readFloat(layoutKey(i, "positionX"), 0.0f);
        b.positionY = store.readFloat(layoutKey(i, "positionY"), 0.0f);
        // A missing scale falls back to 1, the neutral size, since 0 would shrink the control to
        // nothing.
        b.scaleX = store.readFloat(layoutKey(i, "scaleX"), 1.0f);
        b.scaleY = store.readFloat(layoutKey(i, "scaleY"), 1.0f);
        b.scaleZ = store.readFloat(layoutKey(i, "scaleZ"), 1.0f);
        b.transparency = store.readFloat(layoutKey(i, "Transparency"), 0.0f);
        layouts.push_back(b);
    }

    const bool playedOnce = PlayedGameOnce();
    const float volume = Volume();
    const float sensitivity = Sensitivity();
    const int currentAct = CurrentActPlaying();
    const int starCash = StarCash();
    const std::array<int, 4> actStars{Act0StarCount(), Act1StarCount(), Act2StarCount(), Act3StarCount()};
    const int assetDownloaded = readInt(kAssetDownloaded, 0);
    const int theme = GetThemeNumber();
    const int themeAddon = GetThemeAddonNumber();

    std::vector<bool> themeEquipped, themeAddonEquipped, themeUnlocked, themeAddonUnlocked;
    // The entries go in by ascending number from kFirstTheme, so theme n ends up at index n -
    // kFirstTheme: -1 at 0 and 9 at 10. The write-back relies on this.
    for (int n = kFirstTheme; n <= kLastTheme; ++n) themeEquipped.push_back(GetThemeEquipStatus(n));
    for (int n = kFirstThemeAddon; n <= kLastThemeAddon; ++n) themeAddonEquipped.push_back(GetThemeAddonEquipStatus(n));

    // The same list drives the read here and the write after the wipe, so picked[i] belongs to
    // picks[i].
    const std::vector<std::pair<int, int>> picks = starPicks();
    std::vector<int> picked;
    for (const auto& [act, star] : picks) picked.push_back(readInt(starPickedKey(act, star), 0));

    for (int n = kFirstTheme; n <= kLastTheme; ++n) themeUnlocked.push_back(IsThemeUnlocked(n));
    for (int n = kFirstThemeAddon; n <= kLastThemeAddon; ++n) themeAddonUnlocked.push_back(IsThemeAddonUnlocked(n));

    // These arrays share the index c with kCategories, and the inner vectors use the skin or
    // add-on id as their index.
    std::array<int, kCategories.size()> equippedSkin{};
    std::array<std::vector<bool>, kCategories.size()> skinUnlocked, addonUnlocked;
    std::array<std::vector<SkinAddon>, kCategories.size()> addonEquipped;
    for (std::size_t c = 0; c < kCategories.size(); ++c) equippedSkin[c] = GetEquipedSkinNumber(kCategories[c].category);
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (int skin = 0; skin < kCategories[c].skins; ++skin)
            skinUnlocked[c].push_back(GetSkinUnlockedStatus(kCategories[c].category, skin));
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (int id = 0; id < kCategories[c].addons; ++id)
            addonUnlocked[c].push_back(GetSkinAddonUnlockedStatus(kCategories[c].category, id));
    for (std::size_t c = 0; c < kCategories.size(); ++c) {
        for (int skin = 0; skin < kCategories[c].skins; ++skin) {
            // One entry per skin, pushed in skin order, so the position in addonEquipped[c] is the
            // skin number; the entry itself stores only the category and the flags.
            SkinAddon s{kCategories[c].category, {}};
            for (int id = 0; id < kCategories[c].addons; ++id)
                s.addonId.push_back(GetSkinAddonEquippedStatus(skin, s.category, id));
            addonEquipped[c].push_back(std::move(s));
        }
    }

    // From here on every getter sees an empty store and returns its fallback, so no value to be
    // kept may be read below this line.
    store.eraseAll();

    for (std::size_t i = 0; i < picks.size(); ++i) writeInt(starPickedKey(picks[i].first, picks[i].second), picked[i]);
    for (std::size_t c = 0; c < kCategories.size(); ++c) writeInt(equippedSkinKey(kCategories[c].category), equippedSkin[c]);
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (int skin = 0; skin < kCategories[c].skins; ++skin)
            SetSkinUnlockedStatus(kCategories[c].category, skin, skinUnlocked[c][static_cast<std::size_t>(skin)]);
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (int id = 0; id < kCategories[c].addons; ++id)
            SetSkinAddonUnlockedStatus(kCategories[c].category, id, addonUnlocked[c][static_cast<std::size_t>(id)]);
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (std::size_t skin = 0; skin < addonEquipped[c].size(); ++skin) {
            // The skin number comes from the loop position and the category from the entry;
            // together with the id they rebuild the key that was read.
            const SkinAddon& s = addonEquipped[c][skin];
            for (std::size_t id = 0; id < s.addonId.size(); ++id)
                SetSkinAddonEquippedStatus(static_cast<int>(skin), s.category, static_cast<int>(id), s.addonId[id]);
        }
    for (int n = kFirstTheme; n <= kLastTheme; ++n)
        SetThemeEquipStatus(n, themeEquipped[static_cast<std::size_t>(n - kFirstTheme)]);
    for (int n = kFirstThemeAddon; n <= kLastThemeAddon; ++n)
        SetThemeAddonEquipStatus(n, themeAddonEquipped[static_cast<std::size_t>(n - kFirstThemeAddon)]);
    // UnlockTheme can only write 1, so it is called just for the themes that were unlocked. The
    // others stay without a key, which reads as locked.
    for (int n = kFirstTheme; n <= kLastTheme; ++n)
        if (themeUnlocked[static_cast<std::size_t>(n - kFirstTheme)]) UnlockTheme(n);
    for (int n = kFirstThemeAddon; n <= kLastThemeAddon; ++n)
        if (themeAddonUnlocked[static_cast<std::size_t>(n - kFirstThemeAddon)]) UnlockThemeAddon(n);
    SetThemeNumber(theme);
    SetThemeAddonNumber(themeAddon);
    StarCash(starCash);
    Act0StarCount(actStars[0]);
    Act1StarCount(actStars[1]);
    Act2StarCount(actStars[2]);
    Act3StarCount(actStars[3]);
    writeInt(kAssetDownloaded, assetDownloaded);
    // The raise-only setter is enough here: after the wipe the flag is down, and it needs a write
    // only when it was up.
    IsExtraSlotAvailed(extraSlot);
    CurrentActPlaying(currentAct);
    Volume(volume);
    Sensitivity(sensitivity);
    // This setter compares with the stored count, which the wipe has brought to 0, so any positive
    // count goes back in full.
    TotalActsCompleted(totalActs);
    IsTutorialComplete(tutorial);  // saves the store
    writeInt(kRated, rated);
    writeInt(kConsent, consent);
    DifficultyLevel(difficulty);
    PlayedGameOnce(playedOnce);
    // The clamped count is written, so it matches the number of layouts written below and not a
    // larger number that was stored before.
    writeInt(kLayoutCount, layoutCount);
    for (int i = 0; i < layoutCount; ++i) {
        const UICustomizationButton& b = layouts[static_cast<std::size_t>(i)];
        store.writeFloat(layoutKey(i, "positionX"), b.positionX);
        store.writeFloat(layoutKey(i, "positionY"), b.positionY);
        store.writeFloat(layoutKey(i, "scaleX"), b.scaleX);
        store.writeFloat(layoutKey(i, "scaleY"), b.scaleY);
        store.writeFloat(layoutKey(i, "scaleZ"), b.scaleZ);
        store.writeFloat(layoutKey(i, "Transparency"), b.transparency);
    }
}

// Clears the four counts and the marks of the picked stars together; clearing only one side would
// leave counts that disagree with the marks. Star cash is not touched, and the store is not saved
// here.
void Constants::ResetStarStatus() {
    Act0StarCount(0);
    Act1StarCount(0);
    Act2StarCount(0);
    Act3StarCount(0);
    for (const auto& [act, star] : starPicks()) writeInt(starPickedKey(act, star), 0);
}

void Constants::ResetActStatus() {
    engine::log::info("Resetting Act Status");
    // Covers acts 0 to 3, the same four that have star counters.
    for (int n = 0; n <= 3; ++n) writeInt(actCompletedKey(n), 0);
    CurrentActPlaying(0);
    // Written directly: the raise-only setter cannot lower the count.
    writeInt(kTotalActs, 0);
}

// Ties the names to the numbers. They have to agree with the enum, whose values num() writes into
// the skin and add-on keys.
ENGINE_ENUM(Constants::Category, "Category", {{"Velthra", 0}, {"Osquin", 1}, {"Dog", 2}});
ENGINE_ENUM(Constants::Scene, "Scene", {{"Splash", 0}, {"MainMenu", 1}, {"Gameplay", 2}});

namespace {
using GetInt = int (*)();
using SetInt = void (*)(int);
using GetBool = bool (*)();
using SetBool = void (*)(bool);
using GetFloat = float (*)();
using SetFloat = void (*)(float);
}  // namespace

// The operations that take plain values are callable by name; those taking a Category are not,
// since calls by name carry only ints, floats, bools and strings.
ENGINE_COMPONENT(Constants, "Constants") {
    // The getter and the setter share one C++ name, so a bare &Constants::Coins is ambiguous. The
    // parameter types GetInt and SetInt pick the overload for each, and both are then registered
    // under the same name.
    const auto intProperty = [&d](const char* name, GetInt get, SetInt set) {
        d.staticMethod(name, get).staticMethod(name, set);
    };
    const auto boolProperty = [&d](const char* name, GetBool get, SetBool set) {
        d.staticMethod(name, get).staticMethod(name, set);
    };
    const auto floatProperty = [&d](const char* name, GetFloat get, SetFloat set) {
        d.staticMethod(name, get).staticMethod(name, set);
    };
    intProperty("Coins", &Constants::Coins, &Constants::Coins);
    intProperty("StarCash", &Constants::StarCash, &Constants::StarCash);
    intProperty("Act0StarCount", &Constants::Act0StarCount, &Constants::Act0StarCount);
    intProperty("Act1StarCount", &Constants::Act1StarCount, &Constants::Act1StarCount);
    intProperty("Act2StarCount", &Constants::Act2StarCount, &Constants::Act2StarCount);
    intProperty("Act3StarCount", &Constants::Act3StarCount, &Constants::Act3StarCount);
    intProperty("PlayerDeadCount", &Constants::PlayerDeadCount, &Constants::PlayerDeadCount);
    intProperty("DifficultyLevel", &Constants::DifficultyLevel, &Constants::DifficultyLevel);
    intProperty("LaughAbilityCount", &Constants::LaughAbilityCount, &Constants::LaughAbilityCount);
    intProperty("FreezeAbilityCount", &Constants::FreezeAbilityCount, &Constants::FreezeAbilityCount);
    intProperty("ShockAbilityCount", &Constants::ShockAbilityCount, &Constants::ShockAbilityCount);
    intProperty("CurrentActPlaying", &Constants::CurrentActPlaying, &Constants::CurrentActPlaying);
    intProperty("TotalActsCompleted", &Constants::TotalActsCompleted, &Constants::TotalActsCompleted);
    intProperty("playerXP", &Constants::playerXP, &Constants::playerXP);
    boolProperty("SmoothMouseLook", &Constants::SmoothMouseLook, &Constants::SmoothMouseLook);
    boolProperty("IsExtraSlotAvailed", &Constants::IsExtraSlotAvailed, &Constants::IsExtraSlotAvailed);
    boolProperty("PlayedActOneFirstTime", &Constants::PlayedActOneFirstTime, &Constants::PlayedActOneFirstTime);
    boolProperty("PlayedGameOnce", &Constants::PlayedGameOnce, &Constants::PlayedGameOnce);
    boolProperty("IsTutorialComplete", &Constants::IsTutorialComplete, &Constants::IsTutorialComplete);
    boolProperty("IsElectricBoxUnlocked", &Constants::IsElectricBoxUnlocked, &Constants::IsElectricBoxUnlocked);
    floatProperty("Volume", &Constants::Volume, &Constants::Volume);
    floatProperty("Sensitivity", &Constants::Sensitivity, &Constants::Sensitivity);
    // Has no setter, hence no overload to pick, and can be registered directly.
    d.staticMethod("playerLevel", &Constants::playerLevel);

    d.staticMethod("SetThemeNumber", &Constants::SetThemeNumber)
        .staticMethod("GetThemeNumber", &Constants::GetThemeNumber)
        .staticMethod("IsThemeUnlocked", &Constants::IsThemeUnlocked)
        .staticMethod("UnlockTheme", &Constants::UnlockTheme)
        .staticMethod("SetThemeEquipStatus", &Constants::SetThemeEquipStatus)
        .staticMethod("GetThemeEquipStatus", &Constants::GetThemeEquipStatus)
        .staticMethod("SetThemeAddonNumber", &Constants::SetThemeAddonNumber)
        .staticMethod("GetThemeAddonNumber", &Constants::GetThemeAddonNumber)
        .staticMethod("IsThemeAddonUnlocked", &Constants::IsThemeAddonUnlocked)
        .staticMethod("UnlockThemeAddon", &Constants::UnlockThemeAddon)
        .staticMethod("SetThemeAddonEquipStatus", &Constants::SetThemeAddonEquipStatus)
        .staticMethod("GetThemeAddonEquipStatus", &Constants::GetThemeAddonEquipStatus)
        .staticMethod("GetObjectiveStatus", &Constants::GetObjectiveStatus)
        .staticMethod("SetObjectiveStatus", &Constants::SetObjectiveStatus)
        .staticMethod("isLevelLocked", &Constants::isLevelLocked)
        .staticMethod("UnlockNextLevel", &Constants::UnlockNextLevel)
        .staticMethod("isXpReached", &Constants::isXpReached)
        .staticMethod("SetActStarCount", &Constants::SetActStarCount)
        .staticMethod("SetCutSceneStatus", &Constants::SetCutSceneStatus)
        .staticMethod("GetCutSceneStatus", &Constants::GetCutSceneStatus)
        .staticMethod("IsHintViewd", &Constants::IsHintViewd)
        .staticMethod("SetHintViewd", &Constants::SetHintViewd)
        .staticMethod("DeletePrefs", &Constants::DeletePrefs)
        .staticMethod("ResetStarStatus", &Constants::ResetStarStatus)
        .staticMethod("ResetActStatus", &Constants::ResetActStatus);
    // These two are registered with method, not staticMethod, unlike the others in this block.
    d.method("GetLevelStars", &Constants::GetLevelStars).method("setLevelStars", &Constants::setLevelStars);
}

// --- rewards --------------------------------------------------------------------------------------

void Constants::RewardedAd(std::string _rewardType, int _reward) {
    // The type is matched exactly, upper and lower case included: "cash" and "revive" are lower
    // case, "Invincible" is not. An unknown type grants nothing but still reaches the time scale
    // line.
    if (_rewardType == "cash") {
        // Stops at the top of the int range rather than wrapping to a negative balance.
        Coins(saturatingAdd(Coins(), 10000));
        engine::log::info("Coins Reward given = " + std::to_string(Coins()));
        engine::log::info("Set Reward here and uncomment this : Reward = " + std::to_string(_reward));
    } else if (_rewardType == "revive") {
        // The level may have been left before the reward came: then there is nothing to revive. A
        // fault in the level's data ends the reward with its error line, not the time scale below.
        if (GameManager* level = GameManager::Instance())
            engine::guardedCall(level, "RevivePlayer", [level] { level->RevivePlayer(); });
    } else if (_rewardType == "Invincible") {
        // As with the revive, the level may be gone by the time the reward arrives, and then only
        // the time scale is set.
        if (GameManager* level = GameManager::Instance())
            engine::guardedCall(level, "OnClickInvincibleReward", [level] { level->OnClickInvincibleReward(); });
    }
    // Stands outside the branches so that time runs at normal speed again whatever the type was
    // and whether or not a level was there.
    engine::World::current().time().scale = 1.0;
}

// Grants nothing. The popup appears only for "cash" and only while one exists; other types fail
// without a message, yet time is set running for them too.
void Constants::RewardedAdFailedShow(std::string _rewardType, int, bool) {
    if (_rewardType == "cash") {
        if (GenericPopup* popup = GenericPopup::instance.get())
            popup->ShowPopup("popup", "NETWORK ERROR", "Rewarded ad not available check your internet.", false);
    }
    engine::World::current().time().scale = 1.0;
}

#pragma once
// The progress store: typed, uncached accessors over the preference store, its progress rules and resets.

#include <array>
#include <string>

#include "engine/core/Component.h"

// Every operation reads or writes the current preference store (engine::prefs()) under its key and
// keeps nothing between calls. Properties are pairs of same-named static functions: `Coins()` reads,
// `Coins(value)` writes. Flags are stored as integers and read true only when the stored value is 1.
class Constants : public engine::Component {
public:
    // The owner of skins and add-ons; it enters keys as its number.
    enum class Category : int { Velthra = 0, Osquin = 1, Dog = 2 };
    // Three scene names; the store itself does not use them.
    enum class Scene : int { Splash = 0, MainMenu = 1, Gameplay = 2 };

    // Process-wide values that are never persisted.
    static inline bool showActPanal = false;
    // Read and cleared by the main-menu continue button instead of showing an interstitial.
    static inline bool DontShowAdonContinue = false;
    static inline int selectedLevel = 0;
    static inline bool isPlayerInSafeZone = false;
    static inline bool isStandingInSafeZone = false;
    static inline bool isPlayerInvisible = false;
    static inline bool isAIStunned = false;
    static inline bool isVelthraSleep = false;
    static inline bool isSafeFromVelthra = false;
    static inline bool isSafeFromOsquin = false;
    static inline bool isSafeFromDog = false;
    static inline bool isAlarmOn = false;
    // Ascending experience thresholds; the player level is the index of the largest one not above
    // the experience.
    static constexpr std::array<int, 12> playerLevelExperience{0,    10,    110,   310,   500,   1000,
                                                               2000, 5000,  10000, 15000, 20000, 5000000};

    // Balances and counters; the int setters store max(value, 0).
    static int Coins();
    // A granted reward, on the main thread: "cash" adds 10000 coins, "revive" revives the player and
    // "Invincible" makes the level's hurdles harmless (when a level is running); every type ends
    // with the time scale at 1, which resumes a game paused for the ad.
    static void RewardedAd(std::string _rewardType, int _reward);
    // A failed rewarded show, on the main thread: "cash" opens the network-error popup; the time
    // scale becomes 1.
    static void RewardedAdFailedShow(std::string _rewardType, int _reward, bool UserClosedAd);
    static void Coins(int value);
    static int StarCash();
    static void StarCash(int value);
    static int Act0StarCount();
    static void Act0StarCount(int value);
    static int Act1StarCount();
    static void Act1StarCount(int value);
    static int Act2StarCount();
    static void Act2StarCount(int value);
    static int Act3StarCount();
    static void Act3StarCount(int value);
    static int PlayerDeadCount();
    static void PlayerDeadCount(int value);
    static int DifficultyLevel();
    static void DifficultyLevel(int value);
    static int LaughAbilityCount();
    static void LaughAbilityCount(int value);
    static int FreezeAbilityCount();
    static void FreezeAbilityCount(int value);
    static int ShockAbilityCount();
    static void ShockAbilityCount(int value);

    // Flags. The one-way setters (IsExtraSlotAvailed, PlayedActOneFirstTime) write 1 for true and
    // nothing for false, so no setter clears them.
    static bool SmoothMouseLook();
    static void SmoothMouseLook(bool value);
    static bool IsExtraSlotAvailed();
    static void IsExtraSlotAvailed(bool value);
    static bool PlayedActOneFirstTime();
    static void PlayedActOneFirstTime(bool value);
    static bool PlayedGameOnce();
    static void PlayedGameOnce(bool value);

    // Settings, stored as given.
    static float Volume();
    static void Volume(float value);
    static float Sensitivity();
    static void Sensitivity(float value);

    // The act being played (any value; -1 turns the hint and tutorial reads off) and the number of
    // completed acts, which the setter only ever raises.
    static int CurrentActPlaying();
    static void CurrentActPlaying(int value);
    static int TotalActsCompleted();
    static void TotalActsCompleted(int value);

    // Themes and theme add-ons: the chosen one (-1 when none), unlock flags that only ever gain a 1,
    // and equip flags.
    static void SetThemeNumber(int ThemeNumber);
    static int GetThemeNumber();
    static bool IsThemeUnlocked(int themeNumber);
    static void UnlockTheme(int themeNumber);
    static void SetThemeEquipStatus(int ThemeNumber, bool status);
    static bool GetThemeEquipStatus(int ThemeNumber);
    static void SetThemeAddonNumber(int ThemeAddonNumber);
    static int GetThemeAddonNumber();
    static bool IsThemeAddonUnlocked(int themeAddonNumber);
    static void UnlockThemeAddon(int themeAddonNumber);
    static void SetThemeAddonEquipStatus(int ThemeAddonNumber, bool status);
    static bool GetThemeAddonEquipStatus(int ThemeAddonNumber);

    // Objectives: the status is stored as given and saved at once; only 1 reads as done.
    static bool GetObjectiveStatus(int ActNumber, int ObjectiveNumber);
    static void SetObjectiveStatus(int ActNumber, int ObjectiveNumber, int status);

    // Skins and add-ons per category. The unlocked add-on key holds two numbers (category, id), the
    // equipped one three (skin, category, id).
    static int GetEquipedSkinNumber(Category category);
    static bool GetSkinUnlockedStatus(Category category, int skinNumber);
    static void SetSkinUnlockedStatus(Category category, int skinNumber, bool value);
    static bool GetSkinAddonUnlockedStatus(Category category, int addonId);
    static void SetSkinAddonUnlockedStatus(Category category, int addonId, bool value);
    static bool GetSkinAddonEquippedStatus(int skinNumber, Category category, int addonId);
    static void SetSkinAddonEquippedStatus(int skinNumber, Category category, int addonId, bool value);

    // Levels: level 0 is always open; any other level is open once its key holds a non-zero value.
    static bool isLevelLocked(int levelNum);
    // Opens the level after `levelNum`; true when it was locked and is now open.
    static bool UnlockNextLevel(int levelNum);
    // The stored stars of a level (0 when none).
    int GetLevelStars(int levelNumber);
    // Writes nothing: the stored stars when there are any, else min(stars, totalStars).
    int setLevelStars(int levelNumber, int stars);

    // Experience reads 10 on an empty store; a write adds to the stored value (0 when absent).
    static int playerXP();
    static void playerXP(int value);
    static int playerLevel();
    static bool isXpReached(int xplevel);

    // Adds one star to act 0..3; other act numbers do nothing.
    static void SetActStarCount(int actNumber);

    // Cut-scenes: the status is true while the cut-scene is still to be played.
    static void SetCutSceneStatus(int cutsceneNumber, int actnumber);
    static bool GetCutSceneStatus(int cutsceneNumber, int ActNumber);

    // Hints of the current act; with the current act -1 no hint reads as seen.
    static bool IsHintViewd(int ObjectNumber);
    static void SetHintViewd(int ObjectNumber);

    // The tutorial flag reads false while the current act is -1; its setter saves the store.
    static bool IsTutorialComplete();
    static void IsTutorialComplete(bool value);
    // The electric box only ever unlocks; its setter saves the store either way.
    static bool IsElectricBoxUnlocked();
    static void IsElectricBoxUnlocked(bool value);

    // Deletes every key of the preference store except the settings and the progress it carries over.
    static void DeletePrefs();
    // Sets the act star counts and the star-picked marks to 0.
    static void ResetStarStatus();
    // Sets the act-completed marks, the current act and the completed-act count to 0.
    static void ResetActStatus();

    // The most control layouts the full reset carries over; a larger stored count can only come from
    // a damaged store and would otherwise make the reset write billions of keys.
    static constexpr int maxCarriedLayouts = 1024;

private:
    // The layout of one on-screen control, carried across the full reset.
    struct UICustomizationButton {
        float positionX = 0.0f;
        float positionY = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float scaleZ = 1.0f;
        float transparency = 0.0f;
    };
    // The add-on equipped flags of one skin, carried across the full reset.
    struct SkinAddon;

    static constexpr int defaultCoins = 100;
    static constexpr int defaultStarCash = 1;
    static constexpr int defaultVolume = 1;
    static constexpr int defualtSensitivity = 2;
    static constexpr int defaultDeadCounter = 0;
    static constexpr int defaultDifficultyLevel = 1;
    static constexpr int defaultLaughAbilityCount = 1;
    static constexpr int defaultFreezeAbilityCount = 1;
    static constexpr int defaultShockAbilityCount = 1;
    static constexpr const char* levelPref = "Level";
    static constexpr int totalStars = 3;
    static constexpr const char* levelStarPrefs = "star";
};

#pragma once
// The simulated second ad network: set-up with a game id and test mode, loading and showing of
// placements, with listener callbacks on the main thread in the posted-work step of the frame whose
// clock passes their time. A show covers the app (it pauses) for the show's duration. Calls use the
// network of the current world; one is made for a world on first use and lives as long as that world.

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace services {

enum class SecondInitError { SetupFailed, InvalidGameId };
enum class SecondLoadError { NotSetUp, UnknownPlacement, NoFill, Timeout };
enum class SecondShowError { NotSetUp, NotLoaded, PlaybackFailed, AlreadyShowing };
// How a show ended: the viewer skipped it, watched it to the end, or the network cannot tell.
enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

// The error kinds' names, as the listeners log them ("NO_FILL", "NOT_LOADED", ...).
const char* errorName(SecondInitError error);
const char* errorName(SecondLoadError error);
const char* errorName(SecondShowError error);

class SecondInitListener {
public:
    virtual ~SecondInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondInitError error, std::string message) = 0;
};

class SecondLoadListener {
public:
    virtual ~SecondLoadListener() = default;
    virtual void OnOndrelAdsAdLoaded(std::string adUnitId) = 0;
    virtual void OnOndrelAdsFailedToLoad(std::string adUnitId, SecondLoadError error, std::string message) = 0;
};

class SecondShowListener {
public:
    virtual ~SecondShowListener() = default;
    virtual void OnOndrelAdsShowFailure(std::string adUnitId, SecondShowError error, std::string message) = 0;
    virtual void OnOndrelAdsShowStart(std::string adUnitId) = 0;
    virtual void OnOndrelAdsShowClick(std::string adUnitId) = 0;
    virtual void OnOndrelAdsShowComplete(std::string adUnitId, ShowCompletionState state) = 0;
};

class SecondNetworkCore;

// A listener that is a component hears nothing once its object is gone.
class SecondAdNetwork {
public:
    static bool isInitialized();
    static bool isSupported();
    static void initialize(const std::string& gameId, bool testMode, SecondInitListener* listener);
    // A placement fills (as the behaviour table says) or fails; a show of a placement that has no
    // loaded ad fails with NOT_LOADED.
    static void load(const std::string& placementId, SecondLoadListener* listener);
    static void show(const std::string& placementId, SecondShowListener* listener);
    static bool testMode();
    static std::string gameId();

    static std::shared_ptr<SecondNetworkCore> of(engine::World& world);
};

}  // namespace services

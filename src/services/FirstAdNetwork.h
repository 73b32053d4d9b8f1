#pragma once
// The simulated first ad network: set-up, the request configuration, the mediation adapter's consent
// setters, and the network's own main-thread executor. Its ads (FirstNetworkAds.h) answer on a worker
// thread of the network's own, in step with the frame clock: at the start of each frame the main
// thread publishes the app's unscaled time and waits until the worker has run every answer due by
// then, so callbacks really come on another thread and every run delivers them at the same frame.
// Main-thread calls use the network of the current world; one is made for a world on first use and
// lives as long as that world.

#include <functional>
#include <memory>
#include <string>

#include "services/AdSimulation.h"

namespace engine {
class World;
}

namespace services {

enum class ChildDirectedTag { Unspecified, True, False };
const char* tagName(ChildDirectedTag tag);  // "unspecified", "true", "false"

struct RequestConfiguration {
    ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
};

// What the set-up completion receives; the simulation has every adapter ready.
struct InitStatus {
    bool ready = true;
};

class FirstNetworkCore;

class FirstAdNetwork {
public:
    // Sets the network up; `completion` comes on the network's thread after the set-up latency.
    static void initialize(std::function<void(InitStatus)> completion);
    static bool initialized();
    // Applies to every later request.
    static void setRequestConfiguration(RequestConfiguration configuration);
    static RequestConfiguration requestConfiguration();
    // The option that pauses the app's own clock while a full-screen ad shows (kept, and read back by
    // tests; the simulated phone pauses the app under every full-screen ad anyway).
    static void setPauseAppOnFullScreen(bool on);
    static bool pausesAppOnFullScreen();
    // The network's main-thread executor: `action` runs on the main thread in the next frame's
    // posted-work step. Callable from any thread.
    static void runOnMainThread(std::function<void()> action);

    // The mediation adapter of the one partner network: its consent and US-privacy-string setters.
    static void setMediationConsent(bool consent);
    static void setMediationPrivacyString(const std::string& privacy);
    static bool mediationConsent();
    static std::string mediationPrivacyString();

    // The network's own sample unit identifier of a format, for apps that name none.
    static std::string sampleUnitId(AdFormat format);

    // The network of `world` (made on first use); tests reach it without making the world current.
    static std::shared_ptr<FirstNetworkCore> of(engine::World& world);
};

}  // namespace services

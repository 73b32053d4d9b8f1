#pragma once
// The ads manager: the one way into advertising, and the game's reports to the analytics service.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdValue.h"

using services::AdValue;

class AdsManager : public engine::Component {
public:
    // The live manager: the cached one, otherwise the first in the loaded scenes (cached, even when
    // there is none). Null when no manager exists; every caller tests for that.
    static AdsManager* Instance();

    // Sends the event named `Information`, unchanged and without parameters, and logs it.
    void LogEvent(std::string Information);

protected:
    // The cache behind Instance(); a destroyed manager reads as absent.
    static engine::Ref<AdsManager> instance;

private:
    friend class AdsManagerTest;

    // Reports a paid impression of an ad of type `adType` as "ad_impression". Runs on the ad network's
    // callback thread: it touches only the analytics service and the log.
    void HandleAdPaidEvent(AdValue adValue, std::string adType);
};

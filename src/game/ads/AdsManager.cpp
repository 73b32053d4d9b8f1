// The ads manager's lookup and its analytics reports.

#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "services/Analytics.h"

ENGINE_COMPONENT(AdsManager, "AdsManager") { d.method("LogEvent", &AdsManager::LogEvent); }

engine::Ref<AdsManager> AdsManager::instance;

AdsManager* AdsManager::Instance() {
    if (AdsManager* live = instance.get()) return live;
    engine::World* world = engine::World::currentOrNull();
    instance = world ? world->findFirst<AdsManager>() : nullptr;
    return instance.get();
}

void AdsManager::LogEvent(std::string Information) {
    services::Analytics::instance().logEvent(Information);
    engine::log::info("----------------------------Log:" + Information);
}

void AdsManager::HandleAdPaidEvent(AdValue adValue, std::string adType) {
    services::Analytics::Params params;
    params.emplace_back("ad_value", adValue.Value);
    params.emplace_back("currency_code", adValue.CurrencyCode);
    params.emplace_back("ad_type", adType);
    services::Analytics::instance().logEvent("ad_impression", std::move(params));
    engine::log::info("Ad revenue from " + adType + " sent to Tallyra: " + std::to_string(adValue.Value));
}

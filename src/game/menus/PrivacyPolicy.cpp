// The privacy-policy popup: yes opens the ads manager's policy link, no closes.

#include "game/menus/PrivacyPolicy.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/ads/AdsManager.h"

// Both handlers close the object that carries this component, which keeps no state of its own and
// takes the link from the ads manager at the moment yes is pressed.
ENGINE_COMPONENT(PrivacyPolicy, "PrivacyPolicy") {
    d.method("btnYes", &PrivacyPolicy::btnYes);
    d.method("btnNo", &PrivacyPolicy::btnNo);
}

void PrivacyPolicy::btnYes() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    world().service<engine::AppServices>().openLink(ads->PrivacyPolicyLink);
    object().setOwnActive(false);
}

void PrivacyPolicy::btnNo() { object().setOwnActive(false); }

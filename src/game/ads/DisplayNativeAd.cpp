// A native-ad panel filled from the ads manager's native ad.

#include "game/ads/DisplayNativeAd.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Texture.h"
#include "game/ads/AdsManager.h"

// Fills a panel with the native ad held by the ads manager and ties the panel's objects to that
// ad. Enabling either shows a filled panel or leaves it hidden and requests an ad; disabling
// requests the next one. The two meet only through the manager's slot, so a requested ad is picked
// up at a later enable.
ENGINE_COMPONENT(DisplayNativeAd, "DisplayNativeAd") {
    d.field("adIcon", &DisplayNativeAd::adIcon);
    d.field("adChoices", &DisplayNativeAd::adChoices);
    d.field("adHeadline", &DisplayNativeAd::adHeadline);
    d.field("adAdvertiser", &DisplayNativeAd::adAdvertiser);
    d.field("adCallToAction", &DisplayNativeAd::adCallToAction);
    d.field("NativeAdPanel", &DisplayNativeAd::NativeAdPanel);
}

namespace {

// The asset cache takes loaders that return an untyped pointer, hence shared_ptr<const void>.
std::shared_ptr<const void> loadTexture(const std::string& path, const std::string& file) {
    return engine::Texture::load(path, file);
}

// The ad's image under data/, loaded once like every asset.
std::shared_ptr<const engine::Texture> texture(engine::World& world, const std::string& path) {
    // The cast back is valid because the cache is asked for the Texture type and loadTexture
    // produces exactly that.
    return std::static_pointer_cast<const engine::Texture>(world.asset(typeid(engine::Texture), path, &loadTexture));
}

}  // namespace

void DisplayNativeAd::onEnable() {
    // Hidden first, so both early returns below leave no panel with old content on screen.
    NativeAdPanel->setOwnActive(false);
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    // Read once: the network's thread may replace the held ad meanwhile.
    std::shared_ptr<services::NativeAd> ad = manager->nativeAd.get();
    // An empty slot starts a load and ends this attempt; nothing here waits for the result.
    if (!ad) {
        engine::log::info("--------------------------native ad not aviable requesting native ad again");
        manager->RequestAndLoadNativeAd();
        return;
    }
    const std::string icon = ad->iconImage();
    const std::string choices = ad->adChoicesImage();
    const std::string headline = ad->headline();
    const std::string advertiser = ad->advertiser();
    const std::string callToAction = ad->callToAction();
    adIcon->texture = texture(world(), icon);
    adChoices->texture = texture(world(), choices);
    adHeadline->text = headline;
    adAdvertiser->text = advertiser;
    adCallToAction->text = callToAction;
    // Registration tells the ad which scene object carries each of its parts. It must use the same
    // ad the texts and images came from, which the local pointer guarantees even if the slot
    // changes.
    ad->registerIconImageView(engine::Ref<engine::Object>(&adIcon->object()));
    ad->registerAdChoicesView(engine::Ref<engine::Object>(&adChoices->object()));
    ad->registerHeadlineView(engine::Ref<engine::Object>(&adHeadline->object()));
    ad->registerCallToActionView(engine::Ref<engine::Object>(&adCallToAction->object()));
    ad->registerAdvertiserView(engine::Ref<engine::Object>(&adAdvertiser->object()));
    engine::log::info("--------------------------displaying native ad ");
    // Shown last, once the views are filled and registered, so the panel never appears half built.
    NativeAdPanel->setOwnActive(true);
}

// The request destroys the held ad, so it belongs here, when the panel is done with it, and not
// while its views are in use.
void DisplayNativeAd::onDisable() {
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    engine::log::info("-------------------------- requesting native ad again");
    manager->RequestAndLoadNativeAd();
}

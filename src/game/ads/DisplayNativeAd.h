#pragma once
// A native-ad panel: fills its views from the ad the ads manager holds whenever it is enabled, and
// asks for a fresh ad whenever it is disabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

// The views are scene values; nothing but this component writes them.
class DisplayNativeAd : public engine::Component {
public:
    engine::Ref<engine::RawImage> adIcon;
    engine::Ref<engine::RawImage> adChoices;
    engine::Ref<engine::Text> adHeadline;
    engine::Ref<engine::Text> adAdvertiser;
    engine::Ref<engine::Text> adCallToAction;
    engine::Ref<engine::Object> NativeAdPanel;  // shown only while filled from an ad

    // Hides the panel, then fills and shows it from the held ad, or asks for one.
    void onEnable() override;
    // Drops the shown ad and asks for a new one.
    void onDisable() override;
};

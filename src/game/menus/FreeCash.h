#pragma once
// The free-cash popup: a confirmation, then the reward and not-available panels. No ad, no balance.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class FreeCash : public engine::Component {
public:
    int reward = 0;  // the amount the reward text shows
    engine::Ref<engine::Object> popupGetReward;
    engine::Ref<engine::Object> popupRewardNotAvailble;
    engine::Ref<engine::Object> popupViewAddsConfirmation;
    engine::Ref<engine::Text> cash;

    // Each showing starts at the confirmation alone.
    void onEnable() override;
    void btnViewAdd();
    void btnClosePopup();
};

// The free-cash popup: a confirmation, then the reward and not-available panels. No ad, no balance.

#include "game/menus/FreeCash.h"

#include <string>

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(FreeCash, "FreeCash") {
    d.field("reward", &FreeCash::reward);
    d.field("popupGetReward", &FreeCash::popupGetReward);
    d.field("popupRewardNotAvailble", &FreeCash::popupRewardNotAvailble);
    d.field("popupViewAddsConfirmation", &FreeCash::popupViewAddsConfirmation);
    d.field("cash", &FreeCash::cash);
    d.method("btnViewAdd", &FreeCash::btnViewAdd);
    d.method("btnClosePopup", &FreeCash::btnClosePopup);
}

void FreeCash::onEnable() {
    popupViewAddsConfirmation->setOwnActive(true);
    popupRewardNotAvailble->setOwnActive(false);
    popupGetReward->setOwnActive(false);
}

void FreeCash::btnViewAdd() {
    cash->text = std::to_string(reward);
    // Both result panels show together, as the popup was laid out.
    popupGetReward->setOwnActive(true);
    popupRewardNotAvailble->setOwnActive(true);
    popupViewAddsConfirmation->setOwnActive(false);
}

void FreeCash::btnClosePopup() { object().setOwnActive(false); }

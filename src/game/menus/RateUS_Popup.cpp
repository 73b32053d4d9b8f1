// The rate-us prompt: one kept object that a counted check opens now and then until the player rated.

#include "game/menus/RateUS_Popup.h"

#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

engine::Ref<RateUS_Popup> RateUS_Popup::instance;

ENGINE_COMPONENT(RateUS_Popup, "RateUS_Popup") {
    d.field("displayPopupAfter", &RateUS_Popup::displayPopupAfter);
    d.field("popUp", &RateUS_Popup::popUp);
    d.field("rateUScount", &RateUS_Popup::rateUScount);
    d.method("CheckRateUS", &RateUS_Popup::CheckRateUS);
    d.method("SetGameAsRated", &RateUS_Popup::SetGameAsRated);
    d.method("btnRateClick", &RateUS_Popup::btnRateClick);
    d.method("btnNoClick", &RateUS_Popup::btnNoClick);
}

void RateUS_Popup::onCreate() {
    if (!instance) {
        instance = this;
        world().keepAcrossScenes(&object());
    } else if (instance.get() != this) {
        // The copy that a scene brings again when it is loaded a second time.
        world().destroy(&object());
    }
}

bool RateUS_Popup::CheckRateUS() {
    if (world().prefs().readInt(isRated) != 0) return false;
    ++rateUScount;
    if (rateUScount <= displayPopupAfter) return false;
    rateUScount = 0;
    popUp->setOwnActive(true);
    return true;
}

void RateUS_Popup::SetGameAsRated() { world().prefs().writeInt(isRated, 1); }

void RateUS_Popup::btnRateClick() {
    // The store page reports nothing back: the game counts as rated whether or not it opened.
    world().service<engine::AppServices>().openStorePage();
    SetGameAsRated();
    popUp->setOwnActive(false);
}

void RateUS_Popup::btnNoClick() { popUp->setOwnActive(false); }

// The exit popup: a description picked at random each time it shows, quit or stay.

#include "game/menus/popupExit.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

ENGINE_COMPONENT(popupExit, "popupExit") {
    d.field("descritions", &popupExit::descritions);
    d.field("showRandomDescriptions", &popupExit::showRandomDescriptions);
    d.field("descriptionText", &popupExit::descriptionText);
    d.method("btnYes", &popupExit::btnYes);
    d.method("btnNo", &popupExit::btnNo);
}

void popupExit::onEnable() {
    if (!showRandomDescriptions) return;
    if (descritions.empty()) {
        // Nothing to pick from: the text the scene set stays.
        engine::log::warning("popupExit on " + object().path() +
                             ": showRandomDescriptions is on but descritions is empty; the description stays");
        return;
    }
    descriptionText->text = descritions[engine::randomRange(0, descritions.length())];
}

void popupExit::btnYes() { world().service<engine::AppServices>().quit(); }

void popupExit::btnNo() { object().setOwnActive(false); }

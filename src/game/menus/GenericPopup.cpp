// The named popup service: set-up, showing by name, and the timed hides.

#include "game/menus/GenericPopup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Offers its popups through the static instance and stays alive across scene changes. onCreate
// hides the panels and wires their OK buttons; ShowPopup then finds a popup by name, fills its
// texts and shows it. A panel closes through its OK button or through okbuttonOff, while
// OnPoppersDestroy hides only the additional objects.
engine::Ref<GenericPopup> GenericPopup::instance;

void GenericPopup::onCreate() {
    instance = this;
    world().keepAcrossScenes(&object());
    for (std::size_t i = 0; i < popups.size(); ++i) {
        Popup& popup = popups[static_cast<long long>(i)];
        popup.panel->setOwnActive(false);
        engine::Ref<engine::Object> panel = popup.panel;
        // The listener holds its own copy of the panel reference, because it runs long after this
        // loop's variables are gone.
        popup.btn_ok->onClick.addListener([panel](const engine::json&) { panel->setOwnActive(false); });
    }
}

bool GenericPopup::ShowPopup(std::string name, std::string heading, std::string description, bool DisablePopup) {
    // A default record carries the name "null", so that name still standing after the search means
    // no match. With duplicate names the first popup in the list wins.
    Popup found;
    for (const Popup& popup : popups)
        if (popup.popupName == name) {
            found = popup;
            break;
        }
    if (found.popupName == "null") {
        engine::log::error("popup " + name + " not available.");
        return false;
    }
    if (DisablePopup) startRoutine(okbuttonOff(found.panel), "okbuttonOff");
    found.heading->text = heading;
    found.description->text = description;
    found.panel->setOwnActive(true);
    if (!found.additionalObjs.empty()) {
        for (const auto& extra : found.additionalObjs) extra->setOwnActive(true);
        startRoutine(OnPoppersDestroy(found, 1.0f), "OnPoppersDestroy");
    }
    // Any stored value other than 1 shows the popup silently.
    if (world().prefs().readInt("Sound") == 1) startAudioSource->playOnce(found.audio);
    return true;
}

void GenericPopup::BtnOkClick(engine::Ref<engine::Object> ObjectToDisable) { ObjectToDisable->setOwnActive(false); }

engine::Routine GenericPopup::okbuttonOff(engine::Ref<engine::Object> panel) {
    co_await engine::waitSeconds(3.0);
    panel->setOwnActive(false);
}

// The record is taken by value because the routine resumes after ShowPopup has returned and its
// local copy is gone; a reference would dangle. The panel itself stays open here.
engine::Routine GenericPopup::OnPoppersDestroy(Popup popupToShow, float delay) {
    co_await engine::waitSeconds(delay);
    for (const auto& extra : popupToShow.additionalObjs) extra->setOwnActive(false);
}

ENGINE_RECORD(GenericPopup::Popup, "Popup") {
    d.field("popupName", &GenericPopup::Popup::popupName);
    d.field("panel", &GenericPopup::Popup::panel);
    d.field("heading", &GenericPopup::Popup::heading);
    d.field("description", &GenericPopup::Popup::description);
    d.field("audio", &GenericPopup::Popup::audio);
    d.field("btn_ok", &GenericPopup::Popup::btn_ok);
    d.field("additionalObjs", &GenericPopup::Popup::additionalObjs);
}

ENGINE_COMPONENT(GenericPopup, "GenericPopup") {
    d.field("startAudioSource", &GenericPopup::startAudioSource);
    d.field("popups", &GenericPopup::popups);
    d.method("ShowPopup", &GenericPopup::ShowPopup);
    d.method("BtnOkClick", &GenericPopup::BtnOkClick);
}

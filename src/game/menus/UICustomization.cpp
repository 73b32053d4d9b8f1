// The layout editor of the on-screen controls.

#include "game/menus/UICustomization.h"

#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/JoystickLook.h"
#include "engine/platform/TouchButtonLook.h"
#include "engine/platform/TouchJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsManager.h"
#include "game/level/SceneLookup.h"

// Lets the player rearrange the on-screen controls on a second canvas of copies while scaled time
// stands still. CustomizeControll opens it, the sliders change the copy picked by `index`, and
// SaveData carries place, scale and tint from the copies to the live controls and the store. Exit
// leaves without storing. On creation a saved layout is loaded first, then the choice between
// touch zone and joystick is applied. A control's position in uiButtons is also its key in the
// store, so reordering the list would give saved values to other controls.
ENGINE_RECORD(VectorPosition, "VectorPosition") {
    d.field("x", &VectorPosition::x);
    d.field("y", &VectorPosition::y);
    d.field("z", &VectorPosition::z);
}

ENGINE_RECORD(UIButtons, "UIButtons") {
    d.field("controllButton", &UIButtons::controllButton);
    d.field("dragableButton", &UIButtons::dragableButton);
    d.field("vectorPosition", &UIButtons::vectorPosition);
}

ENGINE_COMPONENT(UICustomization, "UICustomization") {
    d.field("uiButtons", &UICustomization::uiButtons);
    d.field("drageableUICanvas", &UICustomization::drageableUICanvas);
    d.field("playerControllCanvas", &UICustomization::playerControllCanvas);
    d.field("buttonSize", &UICustomization::buttonSize);
    d.field("transparency", &UICustomization::transparency);
    d.field("index", &UICustomization::index);
    d.field("color", &UICustomization::color);
    d.field("joytick", &UICustomization::joytick);
    d.field("touchZone", &UICustomization::touchZone);
    d.field("controlJoystick", &UICustomization::controlJoystick);
    d.field("controlTouchzone", &UICustomization::controlTouchzone);
    d.field("drageableJoystick", &UICustomization::drageableJoystick);
    d.method("CustomizeControll", &UICustomization::CustomizeControll);
    d.method("ButtonSize", &UICustomization::ButtonSize);
    d.method("ButtonTranparency", &UICustomization::ButtonTranparency);
    d.method("SaveData", &UICustomization::SaveData);
    d.method("ResetData", &UICustomization::ResetData);
    d.method("Exit", &UICustomization::Exit);
    d.method("Touchzone", &UICustomization::Touchzone);
    d.method("Joystick", &UICustomization::Joystick);
}

engine::Ref<UICustomization> UICustomization::Instance;

namespace {

engine::Image& imageOf(const engine::Object& object) { return level::componentOn<engine::Image>(object); }

// The copy's colour of record: the image colour of its child 1.
engine::Color recordColor(const engine::RectArea& copy) { return imageOf(level::childAt(copy.object(), 1)).color; }

}  // namespace

// Gives keys such as "0positionX" or "12Transparency". Loading and saving share this form, so
// changing it would cut off layouts already stored.
std::string UICustomization::key(int i, const char* suffix) { return std::to_string(i) + suffix; }

// Limits the copy to the screen less the banner's strip: with a strip of 100 on a 1920 by 1080
// screen, from (0, 100) to (1920, 1080). Both sizes are read on each call, so a changed screen
// counts.
void UICustomization::keepClear(engine::RectArea& copy) {
    engine::World& w = copy.object().world();
    const engine::AppServices& app = w.service<engine::AppServices>();
    copy.keepWithin({0.0f, AdsManager::bannerStripHeight(w)},
                    {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)});
}

void UICustomization::onCreate() {
    Instance = this;
    engine::Prefs& prefs = world().prefs();
    // The flag is set by SaveData. Until then the layout of the scene stands and the per-control
    // keys are not read.
    if (prefs.readInt("IsPositionChanged", 0) == 1) LoadDataFromPrefs();
    // A missing key or 0 selects the touch zone, any other value the joystick. The chosen method
    // writes the key again, as 0 or 1.
    if (prefs.readInt("MovementControls", 0) != 0)
        Joystick();
    else
        Touchzone();
}

// The shared end of SaveData and Exit. Time must be restarted here because CustomizeControll
// stopped it.
void UICustomization::closeEditor() {
    drageableUICanvas->setOwnActive(false);
    playerControllCanvas->setOwnActive(true);
    world().time().scale = 1.0;
}

void UICustomization::CustomizeControll() {
    world().time().scale = 0.0;
    drageableUICanvas->setOwnActive(true);
    playerControllCanvas->setOwnActive(false);
}

void UICustomization::ButtonSize(float value) {
    // `index` must be a valid entry of uiButtons; this slider and the transparency slider both act
    // on that one copy.
    engine::RectArea& copy = *uiButtons[index].dragableButton;
    copy.setLocalScale(glm::vec3(value));
    // Done after scaling, because a copy that grows near an edge can reach past it.
    keepClear(copy);
}

// Changes the copy only; the live control takes over the new tint when SaveData runs.
void UICustomization::ButtonTranparency(float value) {
    color.a = value;
    tintCopy(*uiButtons[index].dragableButton, color);
}

// Child 0 is left with its own colour. Child 1 is the one recordColor reads back, so the tint
// given here is also what a save stores. Each child from 1 on must carry an image.
void UICustomization::tintCopy(const engine::RectArea& copy, const engine::Color& tint) {
    const auto& children = copy.object().children();
    for (std::size_t c = 1; c < children.size(); ++c) imageOf(*children[c]).color = tint;
}

// Finds where a live control keeps its colour by testing in order: a button on the control itself,
// then a touch button look on its first child, then a joystick there, whose children 0 and 1 each
// carry a look. The first match wins, and a control of no such kind keeps its colour.
void UICustomization::tint(const engine::RectArea& control, const engine::Color& tint) {
    const engine::Object& live = control.object();
    if (live.get<engine::Button>()) {
        imageOf(live).color = tint;
        return;
    }
    if (live.children().empty()) return;
    const engine::Object& first = *live.children().front();
    if (auto* look = first.get<engine::TouchButtonLook>()) {
        look->color = tint;
        return;
    }
    if (first.get<engine::TouchJoystick>()) {
        level::componentOn<engine::JoystickLook>(level::childAt(first, 0)).color = tint;
        level::componentOn<engine::JoystickLook>(level::childAt(first, 1)).color = tint;
    }
}

void UICustomization::LoadDataFromPrefs() {
    engine::Prefs& prefs = world().prefs();
    for (int i = 0; i < uiButtons.length(); ++i) {
        UIButtons& b = uiButtons[i];
        engine::RectArea& copy = *b.dragableButton;
        engine::RectArea& live = *b.controllButton;
        // Stored places count from the screen's middle, whatever corner the control is anchored to, so
        // a layout stored before the controls were anchored to the corners still means the same place.
        copy.anchoredPosition = glm::vec2(prefs.readFloat(key(i, "positionX")), prefs.readFloat(key(i, "positionY"))) -
                                copy.anchorFromMiddle();
        copy.setLocalScale(glm::vec3(prefs.readFloat(key(i, "scaleX")), prefs.readFloat(key(i, "scaleY")),
                                     prefs.readFloat(key(i, "scaleZ"))));
        // A layout stored before copies were kept clear (or on a larger screen) is pulled back in.
        keepClear(copy);
        // Taken from the copy after keepClear and not from the store, so the live control gets the
        // corrected place. Copy and live control must share the same anchoring for this to mean
        // the same spot.
        live.anchoredPosition = copy.anchoredPosition;
        live.setLocalScale(copy.localScale());
        // The copies take the stored transparency too, so that the next save stores it again.
        color.a = prefs.readFloat(key(i, "Transparency"));
        tintCopy(copy, color);
        tint(live, color);
    }
}

void UICustomization::SaveDataToPrefs(const engine::RectArea& transform, int arrIndex) {
    engine::Prefs& prefs = world().prefs();
    // The reverse of the subtraction in LoadDataFromPrefs. With an anchor at (800, -400) from the
    // middle, a place of (-100, 50) is stored as (700, -350), and loading gives (-100, 50) again.
    const glm::vec2 fromMiddle = transform.anchoredPosition + transform.anchorFromMiddle();
    prefs.writeFloat(key(arrIndex, "positionX"), fromMiddle.x);
    prefs.writeFloat(key(arrIndex, "positionY"), fromMiddle.y);
    const glm::vec3 scale = transform.localScale();
    prefs.writeFloat(key(arrIndex, "scaleX"), scale.x);
    prefs.writeFloat(key(arrIndex, "scaleY"), scale.y);
    prefs.writeFloat(key(arrIndex, "scaleZ"), scale.z);
    // Read from the copy itself, because `color` is shared by all controls and holds only the
    // value set last.
    prefs.writeFloat(key(arrIndex, "Transparency"), recordColor(transform).a);
}

void UICustomization::SaveData() {
    // Makes the next onCreate load the stored layout.
    world().prefs().writeInt("IsPositionChanged", 1);
    for (int i = 0; i < uiButtons.length(); ++i) {
        UIButtons& b = uiButtons[i];
        engine::RectArea& copy = *b.dragableButton;
        engine::RectArea& live = *b.controllButton;
        live.anchoredPosition = copy.anchoredPosition;
        live.setLocalScale(copy.localScale());
        // Uses the tint each copy carries, so controls with different transparencies keep them.
        tint(live, recordColor(copy));
        SaveDataToPrefs(copy, i);
    }
    closeEditor();
}

// Takes effect on copies, live controls and the store at once, and leaves the editor open.
void UICustomization::ResetData() {
    color.a = 1.0f;
    for (int i = 0; i < uiButtons.length(); ++i) {
        UIButtons& b = uiButtons[i];
        engine::RectArea& copy = *b.dragableButton;
        engine::RectArea& live = *b.controllButton;
        // The default place is relative to the control's own anchor, unlike a stored one, so it is
        // assigned without conversion. Its z is not used.
        const glm::vec2 home(b.vectorPosition.x, b.vectorPosition.y);
        copy.anchoredPosition = home;
        live.anchoredPosition = home;
        copy.setLocalScale(glm::vec3(1.0f));
        live.setLocalScale(glm::vec3(1.0f));
        tintCopy(copy, color);
        tint(live, color);
        // Must follow the tinting and scaling of the copy, since the values to store are read back
        // from it.
        SaveDataToPrefs(copy, i);
    }
}

void UICustomization::Exit() {
    // The live controls still hold the places last applied, because dragging moves only the
    // copies; taking them over undoes the unsaved moves.
    for (int i = 0; i < uiButtons.length(); ++i)
        uiButtons[i].dragableButton->anchoredPosition = uiButtons[i].controllButton->anchoredPosition;
    closeEditor();
}

// The touch zone leaves the live joystick as it is: the scene starts with it hidden, and a joystick
// shown earlier in the session stays beside the touch zone until the scene is left.
void UICustomization::Touchzone() {
    world().prefs().writeInt("MovementControls", 0);
    // In `touchZone` and `joytick`, entry 1 is the look of the chosen control and entry 0 the look
    // of the other.
    touchZone[0]->setOwnActive(false);
    touchZone[1]->setOwnActive(true);
    joytick[1]->setOwnActive(false);
    joytick[0]->setOwnActive(true);
    controlTouchzone->setOwnActive(true);
    drageableJoystick->setOwnActive(false);
}

void UICustomization::Joystick() {
    world().prefs().writeInt("MovementControls", 1);
    joytick[0]->setOwnActive(false);
    joytick[1]->setOwnActive(true);
    touchZone[1]->setOwnActive(false);
    touchZone[0]->setOwnActive(true);
    controlTouchzone->setOwnActive(false);
    controlJoystick->setOwnActive(true);
    // The joystick's copy is shown only with this choice; Touchzone hides it, so it can be
    // arranged only while the joystick is in use.
    drageableJoystick->setOwnActive(true);
}

#pragma once
// The layout editor of the on-screen controls: moves, sizes and fades draggable copies of the live
// controls, stores the layout in the preference store and applies it to the live controls, and
// switches between the joystick and the touch zone.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/menus/UIButtons.h"

namespace engine {
class Object;
class RectArea;
class Slider;
}  // namespace engine

class UICustomization : public engine::Component {
public:
    // The editor of the current scene: set when an editor is created, never cleared.
    static engine::Ref<UICustomization> Instance;

    engine::List<UIButtons> uiButtons;  // a control's place here is its index in the stored keys
    engine::Ref<engine::Object> drageableUICanvas;
    engine::Ref<engine::Object> playerControllCanvas;
    engine::Ref<engine::Slider> buttonSize;
    engine::Ref<engine::Slider> transparency;
    int index = 0;  // the selected control
    engine::Color color;  // the tint; its alpha is the transparency in use
    engine::List<engine::Ref<engine::Object>> joytick;    // [0] not chosen, [1] chosen
    engine::List<engine::Ref<engine::Object>> touchZone;  // [0] not chosen, [1] chosen
    engine::Ref<engine::Object> controlJoystick;
    engine::Ref<engine::Object> controlTouchzone;
    engine::Ref<engine::Object> drageableJoystick;

    // Applies a stored layout (only once one was saved) and the stored movement control.
    void onCreate() override;

    void CustomizeControll();
    void ButtonSize(float value);
    void ButtonTranparency(float value);
    void SaveData();
    void ResetData();
    void Exit();
    void Touchzone();
    void Joystick();

    // The stored key of control `i`'s value `suffix`: "0positionX", "12Transparency".
    static std::string key(int i, const char* suffix);
    // Moves a copy the least that keeps its whole rectangle on the screen and above the banner's
    // strip: the live control takes the copy's place, and one under the banner or off the screen
    // could not be pressed (the pause button is the only way back into this editor).
    static void keepClear(engine::RectArea& copy);

private:
    void LoadDataFromPrefs();
    void SaveDataToPrefs(const engine::RectArea& transform, int arrIndex);
    // Tints a live control with `tint`, by its kind: a plain button's image, the kit's touch button
    // look on child 0, or the two drawn parts of the kit's joystick under child 0; others not at all.
    static void tint(const engine::RectArea& control, const engine::Color& tint);
    // Tints children 1 and up of a copy (child 0, the drag highlight, is left alone).
    static void tintCopy(const engine::RectArea& copy, const engine::Color& tint);
    // Hides the editing canvas, shows the live one and lets time run again.
    void closeEditor();
};

#pragma once
// The named popup service: fills and shows an editor-configured popup by its name.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Object;
class Text;
}  // namespace engine

class GenericPopup : public engine::Component {
public:
    // One configured popup; a record never named keeps the name "null" and can never be shown.
    struct Popup {
        std::string popupName = "null";
        engine::Ref<engine::Object> panel;
        engine::Ref<engine::Text> heading;
        engine::Ref<engine::Text> description;
        std::shared_ptr<const engine::AudioClip> audio;
        engine::Ref<engine::Button> btn_ok;
        engine::List<engine::Ref<engine::Object>> additionalObjs;
    };

    engine::Ref<engine::AudioSource> startAudioSource;
    engine::List<Popup> popups;

    // The newest service created.
    static engine::Ref<GenericPopup> instance;

    void onCreate() override;

    // Opens the popup named `name` with the given texts; false (with an error line) when none has
    // that name. `DisablePopup` hides the panel again 3 s later in scaled time.
    bool ShowPopup(std::string name, std::string heading, std::string description, bool DisablePopup);
    void BtnOkClick(engine::Ref<engine::Object> ObjectToDisable);

    engine::Routine okbuttonOff(engine::Ref<engine::Object> panel);
    engine::Routine OnPoppersDestroy(Popup popupToShow, float delay);
};

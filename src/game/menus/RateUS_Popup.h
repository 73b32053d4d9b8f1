#pragma once
// The rate-us prompt: one kept object that a counted check opens now and then until the player rated.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

class RateUS_Popup : public engine::Component {
public:
    // The one kept prompt; later copies destroy themselves when created.
    static engine::Ref<RateUS_Popup> instance;
    static constexpr const char* isRated = "isRated";  // the stored key

    int displayPopupAfter = 3;  // counted checks that pass before one opens the prompt
    engine::Ref<engine::Object> popUp;
    int rateUScount = 0;  // counted checks since the prompt last opened; memory only

    void onCreate() override;

    // Counts a check and opens the prompt once the count passes displayPopupAfter; true when it
    // opened. A rated game never counts.
    bool CheckRateUS();
    void SetGameAsRated();
    // Opens the store's page of the game, marks the game as rated and closes the prompt.
    void btnRateClick();
    void btnNoClick();
};

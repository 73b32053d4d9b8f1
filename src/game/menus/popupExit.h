#pragma once
// The exit popup: a description picked at random each time it shows, quit or stay.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class popupExit : public engine::Component {
public:
    engine::List<std::string> descritions;
    bool showRandomDescriptions = false;
    engine::Ref<engine::Text> descriptionText;

    // Each showing: a random entry of descritions when showRandomDescriptions is on.
    void onEnable() override;
    // Quits the application (the store is saved as the app ends).
    void btnYes();
    void btnNo();
};

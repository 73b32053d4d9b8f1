#pragma once
// The more-games popup ("_MoreGames" in data): yes does nothing, no closes.

#include "engine/core/Component.h"

class MoreGames_ : public engine::Component {
public:
    // Bound to the popup's yes button, which opens nothing.
    void btnYes();
    void btnNo();
};

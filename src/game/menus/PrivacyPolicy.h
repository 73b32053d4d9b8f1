#pragma once
// The privacy-policy popup: yes opens the ads manager's policy link, no closes.

#include "engine/core/Component.h"

class PrivacyPolicy : public engine::Component {
public:
    // Opens the link and closes; without an ads manager nothing happens and the popup stays.
    void btnYes();
    void btnNo();
};

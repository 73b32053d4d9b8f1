#pragma once
// Scales the UI event system's drag threshold with the screen's density when it is created: 8
// pixels at 100 dots per inch, proportionally more or fewer elsewhere.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class EventSystem;
}

class uiSCrollerAdjustment : public engine::Component {
public:
    engine::Ref<engine::EventSystem> eventSystem;
    int referenceDPI = 100;
    float referencePixelDrag = 8.0f;
    bool runOnAwake = true;

    void onCreate() override;
    // Sets the threshold to referencePixelDrag * screenDpi / referenceDPI, rounded half to even.
    void UpdatePixelDrag(float screenDpi);
};

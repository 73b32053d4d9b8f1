#pragma once
// A component that destroys its object after a delay of scaled time, with creation steps others can add.

#include <functional>

#include "engine/core/Component.h"

namespace engine {

class SelfDestruct : public Component {
public:
    float delay = 0.0f;  // seconds of scaled time from the component's creation to its object's end

    // A step that every SelfDestruct runs when it is created, after its destruction is scheduled.
    using CreateStep = std::function<void(SelfDestruct&)>;
    // Process-wide; meant for static initialisation or the main thread before any world runs.
    static void addCreateStep(CreateStep step);

    void onCreate() override;
};

}  // namespace engine

#pragma once
// A component that destroys its object after a delay of scaled time.

#include "engine/core/Component.h"

namespace engine {

class SelfDestruct : public Component {
public:
    float delay = 0.0f;  // seconds of scaled time from the component's creation to its object's end

    // Others add steps after its creation per world: World::addCreateStep<SelfDestruct>.
    void onCreate() override;
};

}  // namespace engine

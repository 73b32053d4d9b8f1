#pragma once
// A scare that runs straight at a target and is removed when it gets there.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

// Each frame the mover goes straight for the target, with no navigation, gravity or turning; once
// it is within `reach` it destroys `Parent` (usually its own object) and its run is over.
class JumpScareRunController : public engine::Component {
public:
    engine::Ref<engine::Object> Parent;  // destroyed on arrival
    engine::Ref<engine::Object> target;  // where the mover runs to
    float speed = 5.0f;                  // world units per second of scaled time
    float reach = 2.0f;                  // arrival distance in world units

    void onFrame() override;
};

#pragma once
// A fire hazard: its flames and its collider go on and off together every 2 s.

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"

namespace engine {
class CapsuleCollider;
class VisualEffect;
}  // namespace engine

// From its first frame at t = 0 the fire is on from 1 s to 3 s, off from 3 s to 5 s, and so on, in
// scaled time; before 1 s the effects and the collider are as the scene left them.
class FlameControl : public engine::Component {
public:
    engine::List<engine::Ref<engine::VisualEffect>> flameSpawners;  // gathered at the first frame
    engine::Ref<engine::CapsuleCollider> capsuleCollider;           // enabled exactly while the fire burns

    // Gathers the effects of the own object and its active descendants and starts the toggling.
    void onFirstFrame() override;
    // Called by name every 2 s: turns the fire over; without effects the collider is left alone.
    void TurnOnOffFire();

private:
    bool isPlaying = false;
};

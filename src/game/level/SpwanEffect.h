#pragma once
// The hit of the fail cutscene's enemy model: a hit effect and the death of the player model.

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

// Bound in the scene to the enemy model's strike. The first strikes also play the player model's
// death; once playerDeath has run, strikes only spawn the effect until a revive clears Death.
class SpwanEffect : public engine::Component {
public:
    engine::Ref<engine::Object> spwanPoint;                     // where the hit effect appears
    engine::Ref<engine::Object> Effect;                         // the hit effect's template
    engine::List<engine::Ref<engine::Animator>> playerAnimator;  // index = stored "CurrentPlayer"
    bool Death = false;                                          // the player model's death has played

    // A copy of the hit effect for 2 s and, until the death has played, the death trigger.
    void enableEffect();
    // Called by name 0.3 s after a strike: the death has played; this enemy model goes idle.
    void playerDeath();

private:
    engine::Animator& currentPlayerAnimator();
};

// The hit of the fail cutscene's enemy model: a hit effect and the death of the player model.

#include "game/level/SpwanEffect.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/level/SceneLookup.h"

// Each strike enters through enableEffect, which clones the hit effect and, while Death is false,
// fires the player model's death trigger and schedules playerDeath by name. playerDeath sets
// Death, so later strikes end after the clone. Both reach the player model through
// currentPlayerAnimator.
ENGINE_COMPONENT(SpwanEffect, "SpwanEffect") {
    d.field("spwanPoint", &SpwanEffect::spwanPoint);
    d.field("Effect", &SpwanEffect::Effect);
    d.field("playerAnimator", &SpwanEffect::playerAnimator);
    d.field("Death", &SpwanEffect::Death);
    d.method("enableEffect", &SpwanEffect::enableEffect);
    d.method("playerDeath", &SpwanEffect::playerDeath);
}

void SpwanEffect::enableEffect() {
    const engine::Object& at = *spwanPoint;
    engine::Object* effect = world().clone(*Effect, at.position(), at.rotation());
    world().destroy(effect, 2.0);
    if (Death) return;
    currentPlayerAnimator().trigger("death");
    callLater("playerDeath", 0.3);
}

void SpwanEffect::playerDeath() {
    Death = true;
    currentPlayerAnimator().trigger("death");
    level::componentOn<engine::Animator>(object()).trigger("idle");
}

// The preference is read again on each call, so its stored value has to be a valid index into
// playerAnimator.
engine::Animator& SpwanEffect::currentPlayerAnimator() {
    return *playerAnimator[world().prefs().readInt("CurrentPlayer")];
}

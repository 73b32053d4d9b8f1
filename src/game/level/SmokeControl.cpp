// A smoke effect that rises when its trigger meets an object tagged "Ground".

#include "game/level/SmokeControl.h"

#include "engine/physics/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/fx/VisualEffect.h"
#include "game/level/SceneLookup.h"

ENGINE_COMPONENT(SmokeControl, "SmokeControl") {}

void SmokeControl::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Ground") return;
    level::componentOn<engine::VisualEffect>(object()).play();
}

// A fire hazard: its flames and its collider go on and off together every 2 s.

#include "game/level/FlameControl.h"

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/fx/VisualEffect.h"
#include "engine/physics/CapsuleCollider.h"

ENGINE_COMPONENT(FlameControl, "FlameControl") {
    d.field("flameSpawners", &FlameControl::flameSpawners);
    d.field("capsuleCollider", &FlameControl::capsuleCollider);
    d.method("TurnOnOffFire", &FlameControl::TurnOnOffFire);
}

void FlameControl::onFirstFrame() {
    // Hierarchy order: the own object first, then depth first; hidden descendants are left out.
    flameSpawners.clear();
    std::function<void(const engine::Object&)> gather = [&](const engine::Object& o) {
        for (const auto& component : o.components())
            if (auto* effect = dynamic_cast<engine::VisualEffect*>(component.get()))
                flameSpawners.push_back(engine::Ref<engine::VisualEffect>(effect));
        for (const engine::Object* child : o.children())
            if (child->activeInTree()) gather(*child);
    };
    gather(object());
    callRepeating("TurnOnOffFire", 1.0, 2.0);
}

void FlameControl::TurnOnOffFire() {
    isPlaying = !isPlaying;
    for (const engine::Ref<engine::VisualEffect>& effect : flameSpawners) {
        if (isPlaying)
            effect->play();
        else
            effect->stop();
        capsuleCollider->setEnabled(isPlaying);
    }
}

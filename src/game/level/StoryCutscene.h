#pragma once
// The one-time story intro: animation events fire the models' triggers, the last one starts the level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

class StoryCutscene : public engine::Component {
public:
    engine::Ref<engine::Object> Character;  // animator triggers "walk", "idle", "stab", "run"
    engine::Ref<engine::Object> Enemy;      // animator triggers "yelling", "run"

    // Animation events of the intro's clip; each fires one trigger on a model's animator.
    void PlayWalk();
    void PlayIdle();
    void PlayStab();
    void PlayYelling();
    void PlayRun();  // the enemy's "run" first, then the character's
    // The intro's last event: marks it seen, hides the intro and builds the level.
    void StartGame();
};

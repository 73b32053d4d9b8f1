// The one-time story intro: animation events fire the models' triggers, the last one starts the level.

#include "game/level/StoryCutscene.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/level/GameManager.h"
#include "game/level/SceneLookup.h"

namespace {

void fire(const engine::Ref<engine::Object>& model, const char* trigger) {
    level::componentOn<engine::Animator>(*model).trigger(trigger);
}

}  // namespace

ENGINE_COMPONENT(StoryCutscene, "StoryCutscene") {
    d.field("Character", &StoryCutscene::Character);
    d.field("Enemy", &StoryCutscene::Enemy);
    d.method("PlayWalk", &StoryCutscene::PlayWalk);
    d.method("PlayIdle", &StoryCutscene::PlayIdle);
    d.method("PlayStab", &StoryCutscene::PlayStab);
    d.method("PlayYelling", &StoryCutscene::PlayYelling);
    d.method("PlayRun", &StoryCutscene::PlayRun);
    d.method("StartGame", &StoryCutscene::StartGame);
}

void StoryCutscene::PlayWalk() { fire(Character, "walk"); }
void StoryCutscene::PlayIdle() { fire(Character, "idle"); }
void StoryCutscene::PlayStab() { fire(Character, "stab"); }
void StoryCutscene::PlayYelling() { fire(Enemy, "yelling"); }

void StoryCutscene::PlayRun() {
    fire(Enemy, "run");
    fire(Character, "run");
}

// The intro counts as seen only once the level it leads into has been built: a start that fails
// shows the intro again next time rather than a level without its story.
void StoryCutscene::StartGame() {
    object().setOwnActive(false);
    engine::Ref<GameManager> manager = GameManager::Instance();
    manager->setLevel();
    world().prefs().writeInt("StoryCutscene", 1);
}

// The hand-off component of the "Loading" scene: loads the scene named under "LoadScene" in the store.

#include "game/menus/LoadScene.h"

#include <memory>
#include <string>

#include "engine/core/LoadOperation.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(LoadScene, "LoadScene") {}

void LoadScene::onFirstFrame() {
    world().time().scale = 1.0;
    startRoutine(LoadSceneAsync(), "LoadSceneAsync");
}

void LoadScene::handOff(engine::World& world, const std::string& target) {
    world.prefs().writeString("LoadScene", target);
    world.loadScene("Loading");
}

engine::Routine LoadScene::LoadSceneAsync() {
    // The sender writes the key right before loading "Loading"; a later write in that frame still counts.
    co_await engine::nextFrame();
    std::string target = world().prefs().readString("LoadScene");
    // An absent, empty or unknown name is refused by the world (with its own error line): there is
    // no fallback target, so "Loading" stays on screen.
    std::shared_ptr<engine::LoadOperation> operation = world().loadSceneInBackground(target);
    if (!operation) co_return;
    operation->allowActivation(false);
    // The first pass runs in the frame the load began, so a load that is at 0.9 at once is released
    // at once. Once released the target replaces this scene, and this routine ends with it.
    for (;;) {
        if (operation->done() || operation->failed()) co_return;
        if (operation->progress() >= 0.9f) operation->allowActivation(true);
        co_await engine::nextFrame();
    }
}

#pragma once
// The hand-off component of the "Loading" scene: loads the scene named under "LoadScene" in the store.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class World;
}

class LoadScene : public engine::Component {
public:
    // Time runs again (a sender may leave from a paused level), then the hand-off routine starts.
    void onFirstFrame() override;

    // One frame on, reads the target from the store and loads it in the background, releasing its
    // activation once the load has reached 0.9 progress.
    engine::Routine LoadSceneAsync();

    // The sender's side of the hand-off: stores `target` under "LoadScene", then loads "Loading" at
    // once. Every move between the menu and a level goes this way.
    static void handOff(engine::World& world, const std::string& target);
};

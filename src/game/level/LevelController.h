#pragma once
// A level root: the level's spawn point, cutscenes, waypoint and hurdle parents, and its win and fail roads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
}  // namespace engine

class LevelController : public engine::Component {
public:
    engine::Ref<engine::Object> playerSpawnPoint;  // where the character is created
    engine::Ref<engine::Object> StartCutscene;     // the view during the enemy's intro run
    engine::Ref<engine::Object> EndCutscene;       // the win's view; its first child is what the enemy faces
    engine::Ref<engine::Object> Waypoints;         // its children, in order, extend the enemy's path
    engine::Ref<engine::Object> HurdlesParent;     // its descendants move to layer 30 for invincibility

    // The controller that reached its first frame last; with the other level roots hidden, the
    // current level's. Nothing clears it.
    static engine::Ref<LevelController> instance;

    void onFirstFrame() override;

    // The win road: fade, end cutscene, the enemy's end run, then the win panel.
    void Win();
    void EnableCutscene();
    void callWinPanel();
    void WinPanel();
    // The fail road after the enemy's catch.
    void callFailCutscene();
    // Moves the hurdles to layer 30, where they no longer meet the player.
    void MakePlayerInvincible();

private:
    engine::Routine FailCutscene();
    engine::Routine ActiveRetryAndMenuButtonOnFailPopUp();
    void ChangeLayerRecursively(engine::Object& parent, int layer);
};

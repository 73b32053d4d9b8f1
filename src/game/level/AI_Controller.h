#pragma once
// The enemy of a level: walks a fixed path of waypoints, runs the intro, catches the player, makes the end run.

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine

// The enemy never steers towards the player: the path is the chase. The level set-up appends the
// level's waypoints to the template's own and sets the agent's speed before the enemy is shown.
class AI_Controller : public engine::Component {
public:
    engine::Ref<engine::NavAgent> navMeshAgent;  // taken from the own object at the first frame
    engine::Ref<engine::Animator> animator;      // likewise
    float waypointRadius = 1.0f;                 // arrival needs a distance strictly below it
    bool gameFail = false;                       // the player is caught or dead: the walk stands still
    engine::List<engine::Ref<engine::Object>> waypoints;

    // Heads for the current waypoint with the trigger "run"; nothing with an empty path.
    void SetDestination();
    // The end run after a win: from the second-to-last waypoint to the last.
    void WinIndex();

    void onFirstFrame() override;
    // The arrival rule, then the look-at step.
    void onFrame() override;
    // The catch: an object tagged "Player" entering the enemy's trigger.
    void onTriggerEnter(engine::Collider& other) override;

private:
    // The intro's end: fade, back to the first waypoint, player and controls in.
    engine::Routine StartGame();

    int currentWaypointIndex = 0;  // the waypoint the enemy heads for
    bool Reached = false;          // arrived at the last waypoint
};

// The enemy of a level: walks a fixed path of waypoints, runs the intro, catches the player, makes the end run.

#include "game/level/AI_Controller.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavAgent.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/SceneLookup.h"

// Moves the enemy along its waypoint list one arrival at a time: SetDestination aims the agent at
// the current index, and onFrame raises the index once the enemy is close enough. With the
// manager's playCutscene set, the first frame leaves the intro run going until onFrame hands over
// to StartGame; otherwise play begins at once from waypoint 0. A catch halts the walk through
// gameFail and the path's end through Reached, which WinIndex clears for the last stretch.
ENGINE_COMPONENT(AI_Controller, "AI_Controller") {
    d.field("navMeshAgent", &AI_Controller::navMeshAgent);
    d.field("animator", &AI_Controller::animator);
    d.field("waypointRadius", &AI_Controller::waypointRadius);
    d.field("gameFail", &AI_Controller::gameFail);
    d.field("waypoints", &AI_Controller::waypoints);
    d.method("SetDestination", &AI_Controller::SetDestination);
    d.method("WinIndex", &AI_Controller::WinIndex);
}

namespace {

// Every step looks the controller up afresh; without one the step ends as a scene-data error.
GameManager& manager() {
    engine::Ref<GameManager> found = GameManager::Instance();
    return *found;
}

}  // namespace

void AI_Controller::SetDestination() {
    if (waypoints.empty()) return;
    animator->trigger("run");
    navMeshAgent->setDestination(waypoints[currentWaypointIndex]->position());
}

void AI_Controller::onFirstFrame() {
    navMeshAgent = object().get<engine::NavAgent>();
    animator = object().get<engine::Animator>();
    SetDestination();
    GameManager& gm = manager();
    if (gm.playCutscene) return;  // the intro run is under way

    // Marks the intro as over, so that index 3 counts as an ordinary waypoint in onFrame.
    gm.startCutscene = true;
    currentWaypointIndex = 0;
    navMeshAgent->warp(waypoints[0]->position());
    gm.currentLevelController().StartCutscene->setOwnActive(false);
    gm.CurrentPlayer->setOwnActive(true);
    gm.PlayerControls->setOwnActive(true);
}

void AI_Controller::onFrame() {
    GameManager& gm = manager();
    if (!gameFail && !Reached) {
        const float distance = glm::distance(object().position(), waypoints[currentWaypointIndex]->position());
        if (distance < waypointRadius) {
            // With five waypoints, arriving at index 3 moves on to 4, and arriving at 4 ends the
            // walk.
            if (currentWaypointIndex < waypoints.length() - 1) {
                ++currentWaypointIndex;
                if (!gm.startCutscene && currentWaypointIndex == 3) {
                    // The intro ends on the arrival at waypoint 2; the agent keeps its destination.
                    animator->trigger("idle");
                    gm.startCutscene = true;
                    // No new destination is needed: once StartGame has warped the enemy to
                    // waypoint 0, the arrival test passes there and aims it at waypoint 1.
                    currentWaypointIndex = 0;
                    startRoutine(StartGame(), "StartGame");
                } else {
                    SetDestination();
                }
            } else {
                Reached = true;
                animator->trigger("idle");
                if (gm.win) gm.currentLevelController().callWinPanel();
            }
        }
    }
    if (gm.win) {
        const engine::Object& end = *gm.currentLevelController().EndCutscene;
        object().lookAt(level::firstChild(end).position());
    }
}

engine::Routine AI_Controller::StartGame() {
    manager().FadePanel->setOwnActive(true);
    co_await engine::waitSeconds(0.5);

    navMeshAgent->warp(waypoints[currentWaypointIndex]->position());
    {
        // The block ends this reference before the next wait, so none is carried across the
        // suspension.
        GameManager& gm = manager();
        gm.currentLevelController().StartCutscene->setOwnActive(false);
        gm.CurrentPlayer->setOwnActive(true);
    }
    co_await engine::waitSeconds(0.5);

    GameManager& gm = manager();
    gm.FadePanel->setOwnActive(false);
    gm.PlayerControls->setOwnActive(true);
    if (world().prefs().readInt("isTutorial") == 0) gm.OnStartTutorial();
}

void AI_Controller::onTriggerEnter(engine::Collider& other) {
    // Every entry of the player catches it, an invincible one too.
    if (other.object().tag != "Player") return;
    // The flag stops onFrame from counting arrivals, while the next line halts the agent itself; a
    // revival undoes the two at different times.
    gameFail = true;
    navMeshAgent->stopped = true;
    animator->trigger("attack");
    GameManager& gm = manager();
    gm.PlayerControls->setOwnActive(false);
    gm.FadePanel->setOwnActive(true);
    gm.currentLevelController().callFailCutscene();
}

void AI_Controller::WinIndex() {
    Reached = false;
    // Needs at least two waypoints. With ten, the enemy starts at index 8, arrives there at once,
    // and goes on to 9, where onFrame calls the win panel if the level is won.
    currentWaypointIndex = waypoints.length() - 2;
    navMeshAgent->warp(waypoints[currentWaypointIndex]->position());
    GameManager& gm = manager();
    // glm's constructor takes w first, so this is the identity rotation; it replaces the -90
    // degree turn that the level set-up gave this enemy.
    if (gm.currentLevel == 3) object().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    gm.Enemy->setOwnActive(true);
    SetDestination();
}

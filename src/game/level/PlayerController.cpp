// The references that level play needs on a spawned character: its camera rig, death effect and looks.

#include "game/level/PlayerController.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(PlayerController, "PlayerController") {
    d.field("Camera", &PlayerController::Camera);
    d.field("DeathSpawnPoint", &PlayerController::DeathSpawnPoint);
    d.field("DeathEffect", &PlayerController::DeathEffect);
    d.field("frontCamera", &PlayerController::frontCamera);
    d.field("backCamera", &PlayerController::backCamera);
    d.field("SimpleMesh", &PlayerController::SimpleMesh);
    d.field("InvincibleMesh", &PlayerController::InvincibleMesh);
    d.field("InvincibleObj", &PlayerController::InvincibleObj);
}

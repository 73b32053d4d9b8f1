#pragma once
// The references that level play needs on a spawned character: its camera rig, death effect and looks.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

// Fields only, set on each character template; a copy's references point into the copy.
class PlayerController : public engine::Component {
public:
    engine::Ref<engine::Object> Camera;           // the camera rig, hidden by the end and fail cutscenes
    engine::Ref<engine::Object> DeathSpawnPoint;  // where a trap death places its effect
    engine::Ref<engine::Object> DeathEffect;      // the template of that effect
    // Both far clips follow the graphics quality; the back camera is the one shown (in the shipped
    // templates, at the character's eyes).
    engine::Ref<engine::Camera> frontCamera;
    engine::Ref<engine::Camera> backCamera;
    engine::Ref<engine::Object> SimpleMesh;       // the normal look
    engine::Ref<engine::Object> InvincibleMesh;   // the invincible look
    engine::Ref<engine::Object> InvincibleObj;    // an extra object of the invincible state
};

#pragma once
// A small "Gameplay" scene for the level-play tests: level roots, templates, panels and optional services.

#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

class AI_Controller;
class GameManager;
class LevelController;

namespace leveltest {

constexpr double kDt = 1.0 / 60.0;

struct SceneOptions {
    int levels = 10;
    int waypoints = 17;  // per level, 4 units apart along +x
    bool sound = true;   // a sound manager with the eight clips
    bool ads = false;    // an ads manager
    bool rateUs = false;
    bool characterInput = false;  // the player templates take the touch input
    engine::json manager = engine::json::object();  // GameManager fields that replace the fixture's
};

// Where waypoint i of a level's path stands; the enemy template for levels 7 and above adds one
// entry of its own in front, at extraWaypoint().
glm::vec3 waypointAt(int i);
glm::vec3 extraWaypoint();
// The fixture's placements that the set-up must move or keep.
glm::vec3 spawnPosition();
glm::quat spawnRotation();
glm::quat firstWaypointRotation();
glm::vec3 stagePosition();
glm::quat stageRotation();
// A rotation of `degrees` about the vertical axis.
glm::quat yaw(float degrees);
// Whether two rotations turn the same way (either sign of the quaternion).
bool sameRotation(const glm::quat& a, const glm::quat& b);

engine::json gameplayScene(const SceneOptions& options);

class LevelFixture : public ::testing::Test {
protected:
    LevelFixture();
    // A level that runs cleanly writes no error line; tests of missing data clear allowErrors.
    void TearDown() override;

    // Loads the fixture as "Gameplay" (creation hooks run; no frame yet).
    void load(const SceneOptions& options = {});
    // Loads the scene on `level` with the story intro already seen.
    void loadLevel(int level, const SceneOptions& options = {});
    // The same without the enemy's intro run, time running, one frame in: the level is being played.
    void playLevel(int level, SceneOptions options = {});
    void run(double seconds);
    void frames(int n);
    engine::Object* find(const std::string& path) const;  // in the Gameplay scene, or kept
    bool shown(const std::string& path) const;            // own flag
    GameManager& gm() const;
    AI_Controller& enemy() const;
    LevelController& levelAt(int index) const;
    // Analytics events named `name` since the fixture began.
    int events(const std::string& name) const;

    engine::LogCapture log;
    engine::World world;
    std::size_t analyticsStart = 0;
    bool allowErrors = false;
};

}  // namespace leveltest

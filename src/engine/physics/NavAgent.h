#pragma once
// A navigation agent: moves its object towards a destination at a steady speed in scaled time.

#include <glm/glm.hpp>

#include "engine/physics/Body.h"

namespace engine {

// The agent goes in a straight line: the data keeps consecutive destinations in sight of each
// other. A navigation mesh can later replace the straight move inside stepMovement without changing
// this interface. Arrival is the caller's own test (remainingDistance or its own distance); the
// agent only stops on the destination itself, never beyond it.
// Each physics step, unless stopped, disabled or on an inactive object, the agent moves at most
// speed x the step's scaled time and turns the object about the vertical axis to face where it went.
class NavAgent : public Body {
public:
    float speed = 3.5f;            // units per second of scaled time
    glm::vec3 destination{0.0f};   // world position it heads for while hasDestination
    bool hasDestination = false;   // an agent without one stands where it is
    bool stopped = false;          // holds the agent where it is; the destination is kept

    // Heads for `target` (world space) from the next physics step on.
    void setDestination(const glm::vec3& target);
    // Places the object at `position` (world space) at once; the agent then stands there until it is
    // given a new destination.
    void warp(const glm::vec3& position);
    // Straight-line distance to the destination; 0 without one.
    float remainingDistance() const;
    // Registered by name: halts or releases the agent.
    void setStopped(bool on) { stopped = on; }

    void stepMovement(double dt) override;
};

}  // namespace engine

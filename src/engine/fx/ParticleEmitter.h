#pragma once
// A particle emitter: small camera-facing quads (flames, sparks, dust) born at a rate or in bursts,
// moving and fading over their lifetime in scaled time. The world simulates them; a window draws them.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {

class VisualEffect;

// It emits while it is enabled and its object active and, when its object carries a visual effect,
// while that effect plays: the effect says when, the emitter what it looks like. Each start of
// emission (its enabling, or a play of the effect) gives one burst, then `rate` particles a second.
// Particles leave from a sphere of `radius` around the object, at `startSpeed` in a direction within
// `spread` degrees of the object's up axis, fall by `gravity` and live `lifetime` seconds; size and
// colour go in a straight line from their start to their end values over a particle's life. Stopping
// lets the living particles live out their lives; disabling the emitter, hiding or destroying its
// object ends them at once. All of it runs in the per-frame step in scaled time (a time scale of 0
// stands them still), and the random numbers come from the emitter's own stream started at `seed`,
// so the same data and frames give the same particles in every run.
class ParticleEmitter : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};  // in the world, or in the object's space when not worldSpace
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Beyond this no emitter holds particles, whatever its data asks.
    static constexpr int kParticleLimit = 10000;

    float rate = 10.0f;          // particles a second while emitting
    int burst = 0;               // particles at each start of emission
    int maxParticles = 100;      // living particles at most; what would go beyond is not born
    float lifetime = 1.0f;       // seconds of scaled time
    float lifetimeSpread = 0.0f; // 0..1: a particle lives lifetime x (1 - lifetimeSpread x a random 0..1)
    float startSpeed = 1.0f;     // world units a second
    float spread = 15.0f;        // degrees from the up axis; 180 sends them every way
    float radius = 0.0f;         // they start anywhere within this distance of the object
    float startSize = 0.2f;      // edge of the quad in world units, at birth and at death
    float endSize = 0.2f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;        // world units a second squared downwards; negative rises
    bool worldSpace = true;      // false: they move with the object (gravity along its down axis)
    bool additive = false;       // drawn adding light (flames, sparks) rather than over what is behind
    int seed = 1;

    ParticleEmitter() = default;
    // A copy takes the settings; it holds no particles and starts its random stream afresh.
    ParticleEmitter(const ParticleEmitter& other);

    const std::vector<Particle>& particles() const { return particles_; }
    // Whether new particles are born now.
    bool emitting() const;
    // A particle's place in the world, and its size and colour at its age.
    glm::vec3 worldPosition(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    void onCreate() override;
    void onDisable() override;
    void onFrame() override;

private:
    void emit(int count, float dt);
    void move(Particle& p, float dt) const;

    std::vector<Particle> particles_;
    RandomStream random_;
    double pending_ = 0.0;   // particles owed by the rate, below one
    bool wasEmitting_ = false;
    int effectPlays_ = 0;    // the effect's play count when last seen
};

}  // namespace engine

// The particle emitter's birth, motion and death of particles in scaled time.

#include "engine/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/fx/VisualEffect.h"

// Simulates particles on the CPU: each frame it ages and moves the living ones, drops those whose
// time is up, then adds new ones. onCreate brings the settings into range and seeds the random
// source before the first frame uses them. onFrame decides how many particles are due and emit
// gives each its start, with move as the one motion step both share. worldPosition, sizeOf and
// colorOf work out a particle's look from its age and change nothing.
ENGINE_COMPONENT(engine::ParticleEmitter, "ParticleEmitter") {
    d.field("rate", &engine::ParticleEmitter::rate);
    d.field("burst", &engine::ParticleEmitter::burst);
    d.field("maxParticles", &engine::ParticleEmitter::maxParticles);
    d.field("lifetime", &engine::ParticleEmitter::lifetime);
    d.field("lifetimeSpread", &engine::ParticleEmitter::lifetimeSpread);
    d.field("startSpeed", &engine::ParticleEmitter::startSpeed);
    d.field("spread", &engine::ParticleEmitter::spread);
    d.field("radius", &engine::ParticleEmitter::radius);
    d.field("startSize", &engine::ParticleEmitter::startSize);
    d.field("endSize", &engine::ParticleEmitter::endSize);
    d.field("startColor", &engine::ParticleEmitter::startColor);
    d.field("endColor", &engine::ParticleEmitter::endColor);
    d.field("gravity", &engine::ParticleEmitter::gravity);
    d.field("worldSpace", &engine::ParticleEmitter::worldSpace);
    d.field("additive", &engine::ParticleEmitter::additive);
    d.field("seed", &engine::ParticleEmitter::seed);
}

namespace engine {

// Copies settings only: live particles, the emission debt and the random state are not carried
// over. A new setting must be added here as well as in the field list, or clones lose it.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Component(other),
      rate(other.rate),
      burst(other.burst),
      maxParticles(other.maxParticles),
      lifetime(other.lifetime),
      lifetimeSpread(other.lifetimeSpread),
      startSpeed(other.startSpeed),
      spread(other.spread),
      radius(other.radius),
      startSize(other.startSize),
      endSize(other.endSize),
      startColor(other.startColor),
      endColor(other.endColor),
      gravity(other.gravity),
      worldSpace(other.worldSpace),
      additive(other.additive),
      seed(other.seed) {}

void ParticleEmitter::onCreate() {
    // Settings no emitter can follow are an error line each and are brought into range.
    auto atLeastZero = [&](auto& value, const char* field) {
        if (value >= 0) return;
        log::error(object().path() + " ParticleEmitter." + field + " is " + std::to_string(value) +
                   ", below 0; 0 is used");
        value = 0;
    };
    atLeastZero(rate, "rate");
    atLeastZero(burst, "burst");
    atLeastZero(maxParticles, "maxParticles");
    atLeastZero(lifetime, "lifetime");
    atLeastZero(radius, "radius");
    if (maxParticles > kParticleLimit) {
        log::error(object().path() + " ParticleEmitter.maxParticles is " + std::to_string(maxParticles) +
                   ", above the limit of " + std::to_string(kParticleLimit) + "; the limit is used");
        maxParticles = kParticleLimit;
    }
    lifetimeSpread = std::clamp(lifetimeSpread, 0.0f, 1.0f);
    // Going through unsigned first keeps a negative seed within the unsigned int range instead of
    // sign-extending it.
    random_.reseed(static_cast<unsigned long long>(static_cast<unsigned>(seed)));
    // Relies on the range checks above: a negative count would turn into a huge size here.
    particles_.reserve(static_cast<std::size_t>(maxParticles));
}

// Clearing wasEmitting_ makes the next enabled frame count as a start, so the burst fires again.
void ParticleEmitter::onDisable() {
    particles_.clear();
    pending_ = 0.0;
    wasEmitting_ = false;
}

bool ParticleEmitter::emitting() const {
    if (!activeAndEnabled()) return false;
    const VisualEffect* effect = object().get<VisualEffect>();
    return !effect || effect->playing();
}

// Old particles advance before new ones are born, because emit already moves newborns to the end
// of this frame.
void ParticleEmitter::onFrame() {
    const float dt = static_cast<float>(world().time().frameTime);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, so order is not kept. The index stays put
            // because the particle moved in has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        move(p, dt);
        ++i;
    }

    const bool now = emitting();
    const VisualEffect* effect = object().get<VisualEffect>();
    const int plays = effect ? effect->playCount() : 0;
    // A changed play count also counts as a start, which catches an effect replayed between two
    // frames without a visible stop.
    const bool started = now && (!wasEmitting_ || plays != effectPlays_);
    wasEmitting_ = now;
    effectPlays_ = plays;
    if (!now) {
        pending_ = 0.0;
        return;
    }
    if (started) emit(burst, 0.0f);
    pending_ += static_cast<double>(rate) * dt;
    // Whatever the cap keeps from being born is not owed later.
    const double room = static_cast<double>(maxParticles) - static_cast<double>(particles_.size());
    // With maxParticles 100, 98 alive and 7.3 pending, this leaves 3: emit adds 2 and stops at the
    // cap.
    pending_ = std::min(pending_, std::max(room, 0.0) + 1.0);
    // The fraction carries over: 1.5 due per frame gives 1 particle, then 2.
    const int due = static_cast<int>(pending_);
    pending_ -= due;
    emit(due, dt);
}

// With count 4 and dt 0.04 the ages are 0.03, 0.02, 0.01 and 0; a burst passes dt 0, so all start
// at age 0.
void ParticleEmitter::emit(int count, float dt) {
    const glm::mat4 placement = object().worldMatrix();
    const glm::quat turn = object().rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    for (int k = 0; k < count && particles_.size() < static_cast<std::size_t>(maxParticles); ++k) {
        Particle p;
        // The spread only shortens: lifetime 2, spread 0.25 and a draw of 0.5 give 1.75.
        p.lifetime = lifetime * (1.0f - lifetimeSpread * random_.unit());
        // Born evenly through the frame: the later ones are younger.
        const float age = dt * static_cast<float>(count - 1 - k) / static_cast<float>(count);
        // A direction within the cone around the up axis, even over the cone's cap.
        const float c = 1.0f - random_.unit() * (1.0f - cosSpread);
        // The max keeps rounding from putting a negative number under the root.
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float phi = glm::two_pi<float>() * random_.unit();
        const glm::vec3 direction(s * std::cos(phi), c, s * std::sin(phi));
        // A start anywhere within the sphere of `radius`, even over its volume.
        const float oc = 1.0f - 2.0f * random_.unit();
        const float os = std::sqrt(std::max(0.0f, 1.0f - oc * oc));
        const float ophi = glm::two_pi<float>() * random_.unit();
        // The cube root evens out the volume: a draw of 0.125 lands at half the radius, which
        // encloses an eighth of the sphere.
        const glm::vec3 offset = glm::vec3(os * std::cos(ophi), oc, os * std::sin(ophi)) * radius * std::cbrt(random_.unit());
        // World-space particles take the object's placement once, at birth; local ones keep
        // following it through worldPosition.
        if (worldSpace) {
            p.position = glm::vec3(placement * glm::vec4(offset, 1.0f));
            p.velocity = turn * direction * startSpeed;
        } else {
            p.position = offset;
            p.velocity = direction * startSpeed;
        }
        // Already dead by the end of the frame; a lifetime of 0 therefore never yields a particle.
        if (age >= p.lifetime) continue;
        move(p, age);
        p.age = age;
        particles_.push_back(p);
    }
}

void ParticleEmitter::move(Particle& p, float dt) const {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
}

glm::vec3 ParticleEmitter::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : glm::vec3(object().worldMatrix() * glm::vec4(p.position, 1.0f));
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return Color{mix(startColor.r, endColor.r), mix(startColor.g, endColor.g), mix(startColor.b, endColor.b),
                 mix(startColor.a, endColor.a)};
}

}  // namespace engine

#pragma once
// A visual effect on an object (fire, smoke, sparks): it plays and stops. A particle emitter on the
// same object shows it in a window; every play is counted so tests and the scenario runner can see it.

#include "engine/core/Component.h"

namespace engine {

// Playing lasts from play() until stop(), the effect's disabling (or its object's hiding), or, unless
// it loops, `duration` seconds of scaled time: a paused game holds it. Like an audio source, a
// disabled effect or one on an inactive object does not play, and playOnAwake plays it each time it
// becomes enabled and active, its creation included.
class VisualEffect : public Component {
public:
    bool playOnAwake = false;
    bool loop = true;
    float duration = 5.0f;  // seconds of scaled time one play lasts when it does not loop

    VisualEffect() = default;
    // A copy takes the settings; it is not playing and has no plays until it is played.
    VisualEffect(const VisualEffect& other);

    // Starts the effect from its beginning (again, if it was playing).
    void play();
    void stop();
    bool playing() const;
    // How many times play() started it since its creation.
    int playCount() const { return plays_; }

    void onEnable() override;
    void onDisable() override;

private:
    mutable bool playing_ = false;
    double startedAt_ = 0.0;  // scaled time of the last play()
    int plays_ = 0;
};

}  // namespace engine

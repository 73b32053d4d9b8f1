#pragma once
// The world's side of the sound: what its audio sources play, handed once a frame to the mixer that
// the platform's audio device pulls from. Without a mixer (headless) it does nothing, and plays are
// only recorded in the sources' history.
//
// Each frame's start step (which runs while the app is paused too) publishes the voices as the last
// frame left them: every play of a source that is still on (same play, source enabled and active,
// object alive) at the source's volume and loop flag of that moment, so a slider moving a volume is
// heard at once; and every one-shot of a source that is still enabled, at its own volume. A play
// ends with stop(), a new play(), the source's disabling or destruction, its object's deactivation
// or its scene's unloading, or when the mixer reports its clip played out. The time scale changes
// nothing of what is heard (a game paused by a time scale of 0 keeps its music, and the pause
// panel's sliders are heard); while the app itself is paused (in the background, under a full-screen
// ad) the mixer holds every voice where it is and plays on from there when the app comes back.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioSource;
class World;

class AudioPlayback {
public:
    explicit AudioPlayback(World& world);
    // The mixer hears nothing more of this world.
    ~AudioPlayback();
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    // The mixer this world is heard through (not owned; it outlives the world or is detached first
    // with null). One world feeds a mixer at a time.
    void attach(AudioMixer* mixer);
    AudioMixer* mixer() const { return mixer_; }

    // A play of `clip` on `source` from its start; the voice's id. Called by the source.
    std::uint64_t start(AudioSource& source, std::shared_ptr<const AudioClip> clip);
    // A one-shot of `clip` at `volume` on `source`. Called by the source.
    void startOnce(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume);

    // Hands the mixer the voices as they stand now; the frame's start step calls it.
    void publish();

private:
    struct Entry {
        Ref<AudioSource> source;
        std::uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool once = false;
        float volume = 1.0f;  // a one-shot's own
    };

    World& world_;
    AudioMixer* mixer_ = nullptr;
    std::vector<Entry> entries_;  // in the order started, so ids ascend
    std::uint64_t nextId_ = 1;
};

}  // namespace engine

#pragma once
// The mixer: sums the voices that the main thread hands it into the device's buffer, on the device's
// own thread. The main thread publishes the whole list of voices it wants heard (once a frame); the
// device thread takes the newest list when it next mixes, keeps each voice's play position itself
// and reports the voices whose clip ran out. Both sides meet only under one lock, held for a swap of
// lists, so neither waits on the other's work. Plain C++: no device, no world.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

class AudioMixer {
public:
    // A sound to be heard: `id` names one play of a clip (a new play is a new id, heard from the
    // clip's start), `volume` is its gain now (0..1).
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
    };

    // Main thread: the voices to be heard from the next mix on, replacing the last list. A voice
    // whose id was in the last list goes on where it is with the new volume and loop; a new id starts
    // at its clip's start; an id left out ends. While `held` is true nothing sounds and no voice
    // moves on (the app is in the background).
    void publish(std::vector<Voice> voices, bool held = false);
    // Main thread: the ids of voices that played their clip to its end (and did not loop) since the
    // last call, oldest first.
    std::vector<std::uint64_t> takeFinished();

    // Device thread: writes `frames` interleaved frames of `channels` float samples at `rate` Hz into
    // `out` (silence when nothing plays), each voice resampled from its clip's rate by linear
    // interpolation, a mono clip on every channel, and the sum clipped to -1..1.
    void mix(float* out, std::size_t frames, int channels, int rate);

private:
    struct Playing {
        Voice voice;
        // The play position: a clip frame and the way to the next in steps of 1/rate, kept in whole
        // numbers so that a long play neither drifts nor ends a frame early or late.
        std::size_t frame = 0;
        std::int64_t phase = 0;
        int rate = 0;       // the device rate `phase` counts in
        bool done = false;  // ran out; silent until the main thread drops it
    };
    void takePublished();
    void mixVoice(Playing& playing, float* out, std::size_t frames, int channels, int rate);

    // Shared, under the lock.
    std::mutex lock_;
    std::vector<Voice> published_;
    bool fresh_ = false;  // published_ holds a list the device thread has not taken
    bool held_ = false;
    std::vector<std::uint64_t> finished_;

    // The device thread's own.
    std::vector<Voice> taken_;
    std::vector<Playing> playing_;
    std::vector<Playing> next_;
    std::vector<std::uint64_t> ranOut_;
    bool holding_ = false;
};

}  // namespace engine

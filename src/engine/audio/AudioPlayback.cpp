// The world's voices, checked against their sources and published to the mixer each frame.

#include "engine/audio/AudioPlayback.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

// Keeps a list of started plays and one-shots and turns it into the mixer's voice list once a
// frame. start() and startOnce() only append an entry, so a sound reaches the mixer at the next
// publish(). That step first drops the entries that have ended, then sends what remains.
AudioPlayback::AudioPlayback(World& world) : world_(world) {
    world.addFrameStep(World::FramePhase::Start, "audio playback", [this](double) { publish(); });
}

AudioPlayback::~AudioPlayback() { attach(nullptr); }

void AudioPlayback::attach(AudioMixer* mixer) {
    if (mixer_ && mixer_ != mixer) mixer_->publish({});
    mixer_ = mixer;
    // Without this, plays from before the detach could be heard again from their start once
    // another mixer is attached.
    if (!mixer_) entries_.clear();
}

std::uint64_t AudioPlayback::start(AudioSource& source, std::shared_ptr<const AudioClip> clip) {
    const std::uint64_t id = nextId_++;
    if (mixer_) entries_.push_back(Entry{Ref<AudioSource>(&source), id, std::move(clip), false, 1.0f});
    return id;
}

void AudioPlayback::startOnce(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume) {
    const std::uint64_t id = nextId_++;
    if (mixer_) entries_.push_back(Entry{Ref<AudioSource>(&source), id, std::move(clip), true, volume});
}

void AudioPlayback::publish() {
    if (!mixer_) return;
    const std::vector<std::uint64_t> finished = mixer_->takeFinished();
    std::erase_if(entries_, [&](const Entry& e) {
        const AudioSource* source = e.source.get();
        if (!source || !source->activeAndEnabled()) return true;
        // play() and stop() change voice_, so an entry with an older id drops out here; one-shots
        // never own voice_ and skip the test.
        if (!e.once && source->voice_ != e.id) return true;
        return std::find(finished.begin(), finished.end(), e.id) != finished.end();
    });
    std::vector<AudioMixer::Voice> voices;
    voices.reserve(entries_.size());
    for (const Entry& e : entries_) {
        // Cannot be null: entries whose source is gone were erased above.
        const AudioSource& source = *e.source.get();
        voices.push_back(AudioMixer::Voice{e.id, e.clip, e.once ? e.volume : source.volume.value(),
                                           e.once ? false : source.loop});
    }
    mixer_->publish(std::move(voices), world_.paused());
}

}  // namespace engine

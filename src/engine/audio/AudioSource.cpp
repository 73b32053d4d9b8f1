// The sound player: plays are recorded, a play lasts its clip's length in scaled time, and where the
// world is heard the plays go to its AudioPlayback.

#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

// Registers the component's fields and methods by name, then implements its playing state. play()
// and playOnce() both pass mayPlay() and record() before looking for the world's AudioPlayback, so
// the history fills even when nothing is heard. play() also leaves an id in voice_, which
// AudioPlayback compares each frame: changing or zeroing it is what silences the old voice.
ENGINE_COMPONENT(engine::AudioSource, "AudioSource") {
    d.field("clip", &engine::AudioSource::clip);
    d.field("volume", &engine::AudioSource::volume);
    d.field("loop", &engine::AudioSource::loop);
    d.field("playOnAwake", &engine::AudioSource::playOnAwake);
    d.method("play", &engine::AudioSource::play);
    d.method("stop", &engine::AudioSource::stop);
}

namespace engine {

namespace {

std::vector<AudioPlay>& plays() {
    static std::vector<AudioPlay> list;
    return list;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop), playOnAwake(other.playOnAwake) {}

bool AudioSource::mayPlay(const char* what) const {
    if (activeAndEnabled()) return true;
    log::warning("AudioSource on " + object().path() + ": " + what + " refused, the source is " +
                 (enabled() ? "on an inactive object" : "disabled"));
    return false;
}

void AudioSource::record(const AudioClip& played, float playVolume, bool playLoop, bool once) {
    const Time& t = world().time();
    plays().push_back(AudioPlay{world().id(), object().path(), played.path, playVolume, playLoop, once,
                                t.sinceStart, t.realSinceStart});
}

void AudioSource::play() {
    if (!mayPlay("play")) return;
    // Playing with no clip still ends the play before it: with voice_ at 0 its entry no longer
    // matches.
    if (!clip) {
        playing_ = false;
        voice_ = 0;
        return;
    }
    record(*clip, volume, loop, false);
    playing_ = true;
    // Kept apart from clip, so that assigning another clip during the play does not change the
    // length playing() measures.
    playingClip_ = clip;
    startedAt_ = world().time().sinceStart;
    AudioPlayback* playback = world().findService<AudioPlayback>();
    voice_ = playback ? playback->start(*this, clip) : 0;
}

void AudioSource::stop() {
    playing_ = false;
    playingClip_.reset();
    voice_ = 0;
}

// A 2-second clip started at 10.0 reads true at 11.9 and false at 12.0; one without samples has
// length 0 and is over at once unless it loops. voice_ stays set, since the mixer ends the sound
// by its own count of frames.
bool AudioSource::playing() const {
    if (!playing_) return false;
    if (loop) return true;
    // A play that has run its length is over for good, even if the source is set to loop later.
    if (world().time().sinceStart - startedAt_ < playingClip_->length()) return true;
    playing_ = false;
    return false;
}

void AudioSource::playOnce(const std::shared_ptr<const AudioClip>& oneShot, float oneShotVolume) {
    if (!mayPlay("play once")) return;
    if (!oneShot) {
        log::warning("AudioSource on " + object().path() + ": play once without a clip");
        return;
    }
    record(*oneShot, UnitFloat::clamp(oneShotVolume), false, true);
    if (AudioPlayback* playback = world().findService<AudioPlayback>())
        playback->startOnce(*this, oneShot, UnitFloat::clamp(oneShotVolume));
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

// Clearing voice_ ends only the play; one-shots end because publish() drops the entries of a
// source that is off.
void AudioSource::onDisable() { stop(); }

const std::vector<AudioPlay>& AudioSource::history() { return plays(); }
void AudioSource::clearHistory() { plays().clear(); }

}  // namespace engine

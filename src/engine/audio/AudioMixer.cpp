// The mixer's two sides: the main thread's publication and the device thread's mixing.

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

void AudioMixer::publish(std::vector<Voice> voices, bool held) {
    {
        std::lock_guard guard(lock_);
        published_.swap(voices);
        fresh_ = true;
        held_ = held;
    }
    // `voices` now holds the list the device thread gave back (or an untaken one): freed here, on
    // the main thread, not under the lock.
}

std::vector<std::uint64_t> AudioMixer::takeFinished() {
    std::vector<std::uint64_t> ids;
    std::lock_guard guard(lock_);
    ids.swap(finished_);
    return ids;
}

void AudioMixer::takePublished() {
    bool took = false;
    {
        std::lock_guard guard(lock_);
        if (fresh_) {
            taken_.swap(published_);
            fresh_ = false;
            took = true;
        }
        holding_ = held_;
    }
    if (!took) return;
    // The new list in its order; a voice already playing keeps its position (and its running out).
    next_.clear();
    for (Voice& voice : taken_) {
        auto same = std::find_if(playing_.begin(), playing_.end(),
                                 [&](const Playing& p) { return p.voice.id == voice.id; });
        Playing p;
        if (same != playing_.end()) {
            p.frame = same->frame;
            p.phase = same->phase;
            p.rate = same->rate;
            p.done = same->done;
        }
        p.voice = voice;
        next_.push_back(std::move(p));
    }
    playing_.swap(next_);
    next_.clear();
}

void AudioMixer::mix(float* out, std::size_t frames, int channels, int rate) {
    std::fill(out, out + frames * static_cast<std::size_t>(std::max(channels, 0)), 0.0f);
    takePublished();
    if (holding_ || channels < 1 || rate < 1) return;
    ranOut_.clear();
    for (Playing& p : playing_) {
        if (p.done) continue;
        mixVoice(p, out, frames, channels, rate);
        if (p.done) ranOut_.push_back(p.voice.id);
    }
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (ranOut_.empty()) return;
    std::lock_guard guard(lock_);
    finished_.insert(finished_.end(), ranOut_.begin(), ranOut_.end());
}

void AudioMixer::mixVoice(Playing& p, float* out, std::size_t frames, int channels, int rate) {
    const AudioClip* clip = p.voice.clip.get();
    const std::size_t length = clip ? clip->frames() : 0;
    if (length == 0 || clip->sampleRate < 1) {
        p.done = true;
        return;
    }
    const int clipChannels = clip->channels;
    const std::int64_t clipRate = clip->sampleRate;
    if (p.rate != rate) {
        p.phase = p.rate > 0 ? p.phase * rate / p.rate : 0;
        p.rate = rate;
    }
    const float gain = p.voice.volume / 32768.0f;
    const std::int16_t* samples = clip->samples.data();
    // One clip frame's sample for output channel `o`: a mono clip feeds every channel, a mono output
    // hears the average of the clip's channels, other channels map one to one (the extra ones of
    // either side stay silent or unheard).
    auto sample = [&](std::size_t frame, int o) -> float {
        const std::int16_t* f = samples + frame * static_cast<std::size_t>(clipChannels);
        if (clipChannels == 1) return f[0];
        if (channels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < clipChannels; ++c) sum += f[c];
            return sum / static_cast<float>(clipChannels);
        }
        return o < clipChannels ? f[o] : 0.0f;
    };
    // Each output frame moves clipRate/rate clip frames on: whole frames and a remainder of rate.
    const std::size_t whole = static_cast<std::size_t>(clipRate / rate);
    const std::int64_t part = clipRate % rate;
    std::size_t at = p.frame;
    std::int64_t phase = p.phase;
    for (std::size_t i = 0; i < frames; ++i) {
        if (at >= length) {
            if (!p.voice.loop) break;
            at %= length;
        }
        const float frac = static_cast<float>(phase) / static_cast<float>(rate);
        // The frame after the last is the first again when looping, silence otherwise.
        const std::size_t after = at + 1 < length ? at + 1 : (p.voice.loop ? 0 : length);
        float* o = out + i * static_cast<std::size_t>(channels);
        for (int c = 0; c < channels; ++c) {
            const float a = sample(at, c);
            const float b = after < length ? sample(after, c) : 0.0f;
            o[c] += (a + (b - a) * frac) * gain;
        }
        at += whole;
        phase += part;
        if (phase >= rate) {
            phase -= rate;
            ++at;
        }
    }
    // A voice that ends exactly at the buffer's end is over too.
    if (at >= length) {
        if (p.voice.loop) at %= length;
        else p.done = true;
    }
    p.frame = at;
    p.phase = phase;
}

}  // namespace engine

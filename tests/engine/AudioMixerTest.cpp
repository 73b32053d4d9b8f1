// The mixer without a device: voices mixed into a buffer and its samples checked; and a world's
// audio sources heard through it, from play to every way a play ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioPlayback;
using engine::AudioSource;
using engine::World;

namespace {

constexpr int kRate = 22050;

std::shared_ptr<const AudioClip> makeClip(std::vector<std::int16_t> samples, int channels = 1, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = "audio/test.wav";
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// The ramp's frame i: 100 * (i % 300 + 1), so that nearby positions read back as their own values.
double rampAt(std::size_t i) { return 100.0 * static_cast<double>(i % 300 + 1); }

std::shared_ptr<const AudioClip> ramp(std::size_t frames) {
    std::vector<std::int16_t> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>(rampAt(i));
    return makeClip(std::move(s));
}

float unit(double sample) { return static_cast<float>(sample / 32768.0); }

std::vector<float> mixFrames(AudioMixer& mixer, std::size_t frames, int channels = 1, int rate = kRate) {
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 99.0f);
    mixer.mix(out.data(), frames, channels, rate);
    return out;
}

bool silent(const std::vector<float>& out) {
    for (float s : out)
        if (s != 0.0f) return false;
    return true;
}

// Frame i of the ramp, from `first` on, at `volume`.
void expectRamp(const std::vector<float>& out, std::size_t first, float volume, std::size_t length) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t at = (first + i) % length;
        ASSERT_FLOAT_EQ(out[i], unit(rampAt(at)) * volume) << "frame " << i;
    }
}

}  // namespace

TEST(AudioMixerTest, AVoiceIsItsClipTimesItsVolumeOnEveryChannel) {
    const auto clip = ramp(64);
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        AudioMixer mixer;
        EXPECT_TRUE(silent(mixFrames(mixer, 16)));  // nothing published: silence, not the buffer's garbage
        mixer.publish({{1, clip, volume, false}});
        const std::vector<float> stereo = mixFrames(mixer, 32, 2);
        for (std::size_t i = 0; i < 32; ++i) {
            ASSERT_FLOAT_EQ(stereo[2 * i], unit(rampAt(i)) * volume);
            ASSERT_FLOAT_EQ(stereo[2 * i + 1], stereo[2 * i]);
        }
    }
}

TEST(AudioMixerTest, AVolumeChangeMidPlayAppliesFromTheNextMixWithoutRestarting) {
    const auto clip = ramp(100);
    AudioMixer mixer;
    mixer.publish({{7, clip, 1.0f, false}});
    expectRamp(mixFrames(mixer, 30), 0, 1.0f, 100);
    mixer.publish({{7, clip, 0.5f, false}});
    expectRamp(mixFrames(mixer, 30), 30, 0.5f, 100);
    // Published again unchanged (as every frame does): it plays on.
    mixer.publish({{7, clip, 0.5f, false}});
    mixer.publish({{7, clip, 0.5f, false}});
    expectRamp(mixFrames(mixer, 30), 60, 0.5f, 100);
    // A new id is a new play of the same clip, from its start.
    mixer.publish({{8, clip, 1.0f, false}});
    expectRamp(mixFrames(mixer, 10), 0, 1.0f, 100);
}

TEST(AudioMixerTest, ALoopWrapsAndAPlayOnceEndsReportedAndStaysSilent) {
    const auto clip = ramp(10);
    AudioMixer mixer;
    mixer.publish({{1, clip, 1.0f, true}});
    expectRamp(mixFrames(mixer, 25), 0, 1.0f, 10);
    expectRamp(mixFrames(mixer, 25), 25, 1.0f, 10);
    EXPECT_TRUE(mixer.takeFinished().empty());

    mixer.publish({{2, clip, 1.0f, false}});
    const std::vector<float> once = mixFrames(mixer, 25);
    expectRamp({once.begin(), once.begin() + 10}, 0, 1.0f, 10);
    EXPECT_TRUE(silent({once.begin() + 10, once.end()}));
    EXPECT_EQ(mixer.takeFinished(), std::vector<std::uint64_t>{2});
    EXPECT_TRUE(mixer.takeFinished().empty());
    // Still published (the main thread has not heard yet): still over, reported once.
    mixer.publish({{2, clip, 1.0f, false}});
    EXPECT_TRUE(silent(mixFrames(mixer, 25)));
    EXPECT_TRUE(mixer.takeFinished().empty());

    // A clip that ends exactly with the buffer is over too.
    mixer.publish({{3, clip, 1.0f, false}});
    expectRamp(mixFrames(mixer, 10), 0, 1.0f, 10);
    EXPECT_EQ(mixer.takeFinished(), std::vector<std::uint64_t>{3});
}

TEST(AudioMixerTest, ALoopAtALowerRateGlidesFromItsLastFrameIntoItsFirst) {
    // Four frames at 11025 Hz on a 44100 Hz device, four device frames a clip frame: looping, the
    // frames after the clip's last lie on the line to its first, so the wrap makes no click; played
    // once, the last frame fades towards silence.
    const auto clip = makeClip({1000, 2000, 3000, 4000}, 1, 11025);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioMixer mixer;
        mixer.publish({{1, clip, 1.0f, loop}});
        const std::vector<float> out = mixFrames(mixer, 20, 1, 44100);
        const double next = loop ? 1000.0 : 0.0;
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[12 + k], unit(4000.0 + (next - 4000.0) * k / 4.0)) << k;
        if (loop)
            EXPECT_FLOAT_EQ(out[16], unit(1000.0));
        else
            EXPECT_TRUE(silent({out.begin() + 16, out.end()}));
    }
}

TEST(AudioMixerTest, AVoiceLeftOutEndsAndTwoVoicesSumAndClip) {
    const auto loud = makeClip(std::vector<std::int16_t>(50, 20000));
    const auto low = makeClip(std::vector<std::int16_t>(50, -3000));
    AudioMixer mixer;
    mixer.publish({{1, loud, 0.25f, true}, {2, low, 1.0f, true}});
    for (float s : mixFrames(mixer, 20)) ASSERT_FLOAT_EQ(s, unit(20000 * 0.25 - 3000));
    mixer.publish({{1, loud, 1.0f, true}, {3, loud, 1.0f, true}});  // 40000 of 32768
    for (float s : mixFrames(mixer, 20)) ASSERT_EQ(s, 1.0f);
    mixer.publish({{4, makeClip(std::vector<std::int16_t>(50, -32768)), 1.0f, true},
                   {5, makeClip(std::vector<std::int16_t>(50, -32768)), 1.0f, true}});
    for (float s : mixFrames(mixer, 20)) ASSERT_EQ(s, -1.0f);
    // Stopped: left out of the list, silent from the next mix on.
    mixer.publish({});
    EXPECT_TRUE(silent(mixFrames(mixer, 20)));
}

TEST(AudioMixerTest, ResamplingKeepsThePitchAndChannelsMapToTheDevice) {
    // One second of a 441 Hz tone at 22050 Hz, heard at 48000 Hz and at 11025 Hz.
    std::vector<std::int16_t> tone(kRate);
    for (int i = 0; i < kRate; ++i) tone[i] = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * 441.0 * i / kRate)));
    for (int deviceRate : {48000, 44100, 11025}) {
        SCOPED_TRACE(deviceRate);
        AudioMixer mixer;
        mixer.publish({{1, makeClip(tone), 1.0f, false}});
        const std::vector<float> out = mixFrames(mixer, static_cast<std::size_t>(deviceRate), 1, deviceRate);
        int rises = 0;
        float peak = 0.0f;
        for (std::size_t i = 1; i + 2 < out.size(); ++i) {
            if (out[i - 1] < 0.0f && out[i] >= 0.0f) ++rises;
            peak = std::max(peak, std::abs(out[i]));
        }
        EXPECT_NEAR(rises, 441, 2);
        EXPECT_NEAR(peak, unit(16000), 0.02);
        // One second of clip lasted one second of device time.
        EXPECT_EQ(mixer.takeFinished().size(), 1u);
    }
    // Stereo clip: two channels stay apart on a stereo device, average on a mono one, and a third
    // device channel stays silent.
    AudioMixer mixer;
    mixer.publish({{1, makeClip({1000, -3000, 1000, -3000, 1000, -3000}, 2), 1.0f, true}});
    const std::vector<float> stereo = mixFrames(mixer, 2, 2);
    EXPECT_EQ(stereo, (std::vector<float>{unit(1000), unit(-3000), unit(1000), unit(-3000)}));
    EXPECT_EQ(mixFrames(mixer, 2, 1), (std::vector<float>{unit(-1000), unit(-1000)}));
    EXPECT_EQ(mixFrames(mixer, 1, 3), (std::vector<float>{unit(1000), unit(-3000), 0.0f}));
}

TEST(AudioMixerTest, HeldVoicesStayWhereTheyAreUntilReleased) {
    const auto clip = ramp(100);
    AudioMixer mixer;
    mixer.publish({{1, clip, 1.0f, false}});
    expectRamp(mixFrames(mixer, 20), 0, 1.0f, 100);
    mixer.publish({{1, clip, 1.0f, false}}, true);
    EXPECT_TRUE(silent(mixFrames(mixer, 500)));  // longer than the clip: it must not run out meanwhile
    EXPECT_TRUE(mixer.takeFinished().empty());
    mixer.publish({{1, clip, 1.0f, false}}, false);
    expectRamp(mixFrames(mixer, 20), 20, 1.0f, 100);
}

TEST(AudioMixerTest, ADeviceThreadMixesWhileTheMainThreadPublishes) {
    // The device's side on a thread of its own, as a real device calls it; run under
    // ThreadSanitizer this shows the handover shares nothing outside its lock.
    const auto loop = ramp(300);
    const auto shot = ramp(40);
    AudioMixer mixer;
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfRange{false};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!stop.load()) {
            mixer.mix(out.data(), 256, 2, 48000);
            for (float s : out)
                if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
        }
    });
    std::vector<std::uint64_t> shots;
    std::size_t finished = 0;
    for (std::uint64_t frame = 0; frame < 2000; ++frame) {
        std::vector<AudioMixer::Voice> voices{{1, loop, static_cast<float>(frame % 10) / 10.0f, true}};
        if (frame % 50 == 0) shots.push_back(1000 + frame);
        for (std::uint64_t id : shots) voices.push_back({id, shot, 0.5f, false});
        mixer.publish(std::move(voices), frame % 400 > 390);
        for (std::uint64_t id : mixer.takeFinished()) {
            std::erase(shots, id);
            ++finished;
        }
        std::this_thread::yield();
    }
    // On a loaded machine the device thread may not have run at all yet: give it time (bounded) to
    // finish one of the shots still published.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (finished == 0 && std::chrono::steady_clock::now() < deadline) {
        finished += mixer.takeFinished().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Let the device finish the rest, then stop it.
    mixer.publish({});
    stop = true;
    device.join();
    EXPECT_FALSE(outOfRange);
    EXPECT_GT(finished, 0u);
}

// --- a world's sources heard through the mixer ---------------------------------------------------

namespace {

struct Heard {
    World world;
    AudioMixer mixer;
    engine::Object* parent = nullptr;
    engine::Object* speaker = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> clip = ramp(1000);

    Heard() {
        world.service<AudioPlayback>().attach(&mixer);
        parent = world.create("Parent");
        speaker = world.create("Speaker", parent);
        source = speaker->add<AudioSource>();
        source->clip = clip;
        source->loop = true;
        world.step(1.0 / 60.0);
    }
    ~Heard() { world.service<AudioPlayback>().attach(nullptr); }
    // One frame: what the sources did reaches the mixer at the next frame's start.
    std::vector<float> frameAndMix(std::size_t frames) {
        world.step(1.0 / 60.0);
        return mixFrames(mixer, frames);
    }
};

}  // namespace

TEST(AudioPlaybackTest, ASourceIsHeardAtItsVolumeOfTheMomentWhateverTheTimeScale) {
    Heard h;
    h.source->volume = 0.8f;
    h.source->play();
    expectRamp(h.frameAndMix(20), 0, 0.8f, 1000);
    // A slider moves the volume: heard from the next frame on, the play going on.
    h.source->volume = 0.3f;
    expectRamp(h.frameAndMix(20), 20, 0.3f, 1000);
    // A game paused by its time scale keeps its sound (and so its sliders are heard).
    h.world.time().scale = 0.0;
    h.source->volume = 0.6f;
    expectRamp(h.frameAndMix(20), 40, 0.6f, 1000);
    // Playing again starts over.
    h.source->play();
    expectRamp(h.frameAndMix(20), 0, 0.6f, 1000);
}

TEST(AudioPlaybackTest, EveryEndOfAPlayOrItsSourceSilencesIt) {
    struct Case {
        const char* name;
        void (*end)(Heard&);
    };
    const Case cases[] = {
        {"stop", [](Heard& h) { h.source->stop(); }},
        {"the source disabled", [](Heard& h) { h.source->setEnabled(false); }},
        {"its object hidden", [](Heard& h) { h.speaker->setOwnActive(false); }},
        {"a parent hidden", [](Heard& h) { h.parent->setOwnActive(false); }},
        {"its object destroyed", [](Heard& h) { h.world.destroy(h.speaker); }},
        {"the source destroyed", [](Heard& h) { h.world.destroy(h.source); }},
        {"its scene unloaded", [](Heard& h) {
             h.world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Other"}]})"), "Other");
         }},
        {"the clip played out", [](Heard& h) {
             h.source->loop = false;
             h.world.step(1.0 / 60.0);  // heard as a play that ends
             mixFrames(h.mixer, 2000);
             h.world.step(1.0 / 60.0);  // the end reported and the voice dropped
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard h;
        h.source->play();
        const auto shot = ramp(5000);
        h.source->playOnce(shot, 0.5f);
        EXPECT_FALSE(silent(h.frameAndMix(10)));
        c.end(h);
        h.world.step(1.0 / 60.0);  // destroys take effect at the frame's end
        std::vector<float> after = h.frameAndMix(10);
        if (std::string(c.name) == "stop" || std::string(c.name) == "the clip played out") {
            // Only the source's play ends; its one-shot goes on at its own volume.
            expectRamp(after, std::string(c.name) == "stop" ? 10 : 2010, 0.5f, 5000);
        } else {
            EXPECT_TRUE(silent(after));
        }
    }
}

TEST(AudioPlaybackTest, AnAppInTheBackgroundHoldsItsSoundAndGoesOnWhereItWas) {
    Heard h;
    h.source->play();
    expectRamp(h.frameAndMix(30), 0, 1.0f, 1000);
    h.world.setPaused(true);
    EXPECT_TRUE(silent(h.frameAndMix(30)));
    EXPECT_TRUE(silent(h.frameAndMix(30)));
    h.world.setPaused(false);
    expectRamp(h.frameAndMix(30), 30, 1.0f, 1000);
}

TEST(AudioPlaybackTest, WithoutAMixerPlaysAreOnlyRecordedAndAWorldThatGoesFallsSilent) {
    AudioSource::clearHistory();
    {
        World world;
        auto* source = world.create("Speaker")->add<AudioSource>();
        source->clip = ramp(10);
        source->play();
        EXPECT_EQ(world.findService<AudioPlayback>(), nullptr);
        EXPECT_EQ(AudioSource::history().size(), 1u);
    }
    AudioMixer mixer;
    {
        World world;
        world.service<AudioPlayback>().attach(&mixer);
        auto* source = world.create("Speaker")->add<AudioSource>();
        source->clip = ramp(10);
        source->loop = true;
        source->play();
        world.step(1.0 / 60.0);
        EXPECT_FALSE(silent(mixFrames(mixer, 10)));
        EXPECT_EQ(AudioSource::history().size(), 2u);  // heard and recorded
    }
    EXPECT_TRUE(silent(mixFrames(mixer, 10)));
}

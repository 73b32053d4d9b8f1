// Audio: clips read from WAV files, the game's generated clips, and what audio sources play and
// record in scaled time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <limits>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioPlay;
using engine::AudioSource;
using engine::json;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

// The parts of a WAV file, each of which a case below can spoil.
struct Wav {
    std::uint16_t format = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::vector<std::int16_t> samples;
    std::string raw;          // when not empty, the data chunk's bytes instead of `samples`
    bool extensible = false;  // the extensible format header, `format` its sub-format
    bool listChunk = true;  // an odd-sized chunk before the data, padded as RIFF asks
    bool dataChunk = true;
    std::int64_t dataSizeDelta = 0;  // added to the data chunk's declared size

    std::string bytes() const {
        std::string body = "WAVE";
        auto le = [](std::string& s, std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        body += "fmt ";
        le(body, extensible ? 40 : 16, 4);
        le(body, extensible ? 0xFFFE : format, 2);
        le(body, channels, 2);
        le(body, rate, 4);
        le(body, rate * channels * bits / 8, 4);
        le(body, channels * bits / 8, 2);
        le(body, bits, 2);
        if (extensible) {
            le(body, 22, 2);    // the extension's size
            le(body, bits, 2);  // valid bits
            le(body, channels == 1 ? 0x4 : 0x3, 4);
            le(body, format, 2);
            body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
        if (listChunk) {
            body += "LIST";
            le(body, 3, 4);
            body += "abc";
            body.push_back('\0');
        }
        if (dataChunk) {
            std::string data = raw;
            if (data.empty())
                for (std::int16_t s : samples) le(data, static_cast<std::uint16_t>(s), 2);
            body += "data";
            le(body, static_cast<std::uint32_t>(data.size() + dataSizeDelta), 4);
            body += data;
        }
        std::string out = "RIFF";
        le(out, static_cast<std::uint32_t>(body.size()), 4);
        return out + body;
    }
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        static int counter = 0;
        root = fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root / "audio");
        AudioSource::clearHistory();
    }
    ~AudioTest() override { fs::remove_all(root); }
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
    // A silent mono clip of `seconds`, made in memory.
    static std::shared_ptr<const AudioClip> clip(const std::string& path, double seconds) {
        auto c = std::make_shared<AudioClip>();
        c->path = path;
        c->sampleRate = 22050;
        c->channels = 1;
        c->samples.assign(static_cast<std::size_t>(seconds * 22050), 0);
        return c;
    }
    static void steps(World& world, int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    fs::path root;
};

TEST_F(AudioTest, AWavFileReadsBackThroughSceneData) {
    Wav wav;
    wav.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7, 8, 9};  // five stereo frames
    write("audio/tone.wav", wav.bytes());
    World world(engine::WorldOptions{.dataDir = root});
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "volume": 0.5, "loop": true}]},
      {"name": "Other", "components": [{"type": "AudioSource", "clip": "audio/tone.wav"}]}
    ]})"), "Test");
    auto* speaker = world.activeScene()->findPath("/Speaker")->get<AudioSource>();
    ASSERT_TRUE(speaker->clip);
    const AudioClip& c = *speaker->clip;
    EXPECT_EQ(c.path, "audio/tone.wav");
    EXPECT_EQ(c.sampleRate, 8000);
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.frames(), 5u);
    EXPECT_DOUBLE_EQ(c.length(), 5.0 / 8000);
    EXPECT_EQ(c.samples, wav.samples);
    EXPECT_FLOAT_EQ(speaker->volume, 0.5f);
    EXPECT_TRUE(speaker->loop);
    EXPECT_FALSE(speaker->playing());  // no play on awake unless the data asks for it
    EXPECT_EQ(world.activeScene()->findPath("/Other")->get<AudioSource>()->clip, speaker->clip);  // loaded once
}

// The reader refuses a broken file; in a scene, the clip becomes a silent one with one error line naming
// it, and the rest of the scene loads.
TEST_F(AudioTest, ABadWavFileIsRefusedByTheReaderAndSilentInAScene) {
    struct Case {
        const char* name;
        std::function<void(Wav&)> spoil;  // null: write raw bytes below
        const char* raw = nullptr;
    };
    const std::vector<Case> cases = {
        {"audio/half-float.wav", [](Wav& w) { w.format = 3; }},
        {"audio/twelve-bit.wav", [](Wav& w) { w.bits = 12; }},
        {"audio/a-law.wav", [](Wav& w) { w.format = 6; }},
        {"audio/extensible-a-law.wav", [](Wav& w) { w.format = 6, w.extensible = true; }},
        {"audio/no-channels.wav", [](Wav& w) { w.channels = 0; }},
        {"audio/no-rate.wav", [](Wav& w) { w.rate = 0; }},
        {"audio/no-data.wav", [](Wav& w) { w.dataChunk = false; }},
        {"audio/truncated.wav", [](Wav& w) { w.dataSizeDelta = 1000; }},
        {"audio/half-frame.wav", [](Wav& w) { w.dataSizeDelta = -2; }},
        {"audio/text.wav", nullptr, "this is not a sound"},
        {"audio/empty.wav", nullptr, ""},
        {"audio/missing.wav", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spoil) {
            Wav wav;
            wav.samples = {1, 2, 3, 4};
            c.spoil(wav);
            write(c.name, wav.bytes());
        } else if (c.raw) {
            write(c.name, c.raw);
        }
        const std::string file = (root / c.name).string();
        try {
            AudioClip::read(c.name, file);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        engine::LogCapture log;
        World world(engine::WorldOptions{.dataDir = root});
        json doc = {{"objects", {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"clip", c.name}}}}},
                                 {{"name", "Other"}}}}};
        ASSERT_NO_THROW(world.loadSceneNow(doc, "Test", "scenes/Sound.json"));
        auto* speaker = world.activeScene()->findPath("/Speaker")->get<AudioSource>();
        ASSERT_TRUE(speaker->clip);
        EXPECT_EQ(speaker->clip->path, c.name);
        EXPECT_EQ(speaker->clip->frames(), 0u);
        EXPECT_EQ(speaker->clip->length(), 0.0);
        EXPECT_TRUE(world.activeScene()->findPath("/Other"));
        ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(c.name));
        EXPECT_TRUE(log.contains(file));
        // The silent clip plays for no time at all.
        speaker->play();
        EXPECT_FALSE(speaker->playing());
    }
    // The unspoilt file loads: each case fails for its own fault.
    Wav good;
    good.samples = {1, 2, 3, 4};
    write("audio/good.wav", good.bytes());
    EXPECT_EQ(AudioClip::load("audio/good.wav", (root / "audio/good.wav").string())->frames(), 2u);
}

// Integer and float samples of every size, in the plain and the extensible header, mono and stereo at
// their own rates, read as the 16-bit samples the mixer plays: wider ones keep their top 16 bits,
// floats are clipped to full scale.
TEST_F(AudioTest, EveryPcmAndFloatWavReadsAsSixteenBitSamples) {
    // Little-endian sample bytes: integers of `n` bytes, or the bits of floats and doubles.
    auto ints = [](int n, std::initializer_list<std::uint64_t> values) {
        std::string s;
        for (std::uint64_t v : values)
            for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        return s;
    };
    auto ieee = [&](auto... values) {
        std::string s;
        auto one = [&](auto v) {
            std::conditional_t<sizeof v == 4, std::uint32_t, std::uint64_t> bits;
            std::memcpy(&bits, &v, sizeof bits);
            s += ints(sizeof bits, {bits});
        };
        (one(values), ...);
        return s;
    };
    auto fmt = [](std::uint16_t format, std::uint16_t bits, std::uint16_t channels, std::uint32_t rate,
                  bool extensible = false) {
        Wav w;
        w.format = format;
        w.bits = bits;
        w.channels = channels;
        w.rate = rate;
        w.extensible = extensible;
        return w;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Wav wav;
        std::string data;
        std::vector<std::int16_t> want;
    };
    const std::vector<Case> cases = {
        {"8-bit unsigned mono", fmt(1, 8, 1, 11025), ints(1, {0x00, 0x80, 0xFF, 0x81}), {-32768, 0, 32512, 256}},
        {"16-bit stereo", fmt(1, 16, 2, 44100), ints(2, {0x7FFF, 0x8000, 0xFFFF, 1}), {32767, -32768, -1, 1}},
        {"24-bit stereo", fmt(1, 24, 2, 48000), ints(3, {0x7FFFFF, 0x800000, 0xFFFFFF, 0x100}), {32767, -32768, -1, 1}},
        {"32-bit mono", fmt(1, 32, 1, 96000), ints(4, {0x7FFFFFFF, 0x80000000, 0x18000}), {32767, -32768, 1}},
        {"float stereo", fmt(3, 32, 2, 22050), ieee(1.0f, -1.0f, 0.25f, -0.25f), {32767, -32767, 8192, -8192}},
        {"float, loud or no number", fmt(3, 32, 1, 22050), ieee(2.0f, -3.0f, nan), {32767, -32767, 0}},
        {"double mono", fmt(3, 64, 1, 8000), ieee(0.25, -1.0), {8192, -32767}},
        {"extensible 24-bit stereo", fmt(1, 24, 2, 48000, true), ints(3, {0x7FFFFF, 0x800000}), {32767, -32768}},
        {"extensible 16-bit mono", fmt(1, 16, 1, 44100, true), ints(2, {0x1234}), {0x1234}},
        {"extensible float mono", fmt(3, 32, 1, 44100, true), ieee(0.25f, -0.25f), {8192, -8192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wav wav = c.wav;
        wav.raw = c.data;
        write("audio/format.wav", wav.bytes());
        const auto clip = AudioClip::read("audio/format.wav", (root / "audio/format.wav").string());
        EXPECT_EQ(clip->samples, c.want);
        EXPECT_EQ(clip->channels, c.wav.channels);
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.wav.rate));
        EXPECT_EQ(clip->frames(), c.want.size() / c.wav.channels);
    }
}

TEST_F(AudioTest, AWavFileCutShortAnywhereIsRefused) {
    Wav wav;
    wav.samples = {5, 6, 7, 8, 9, 10};
    const std::string whole = wav.bytes();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        write("audio/cut.wav", whole.substr(0, cut));
        EXPECT_THROW(AudioClip::read("audio/cut.wav", (root / "audio/cut.wav").string()), std::runtime_error);
    }
    write("audio/cut.wav", whole);
    EXPECT_EQ(AudioClip::load("audio/cut.wav", (root / "audio/cut.wav").string())->samples, wav.samples);
}

TEST_F(AudioTest, TheGamesGeneratedClipsAreSmallMonoWavs) {
    const fs::path data = GAME_SOURCE_DATA_DIR;
    std::uintmax_t total = 0;
    for (const char* name : {"click", "menu_change", "gameplay_music", "menu_music", "trap", "unused", "scare",
                             "caught", "win", "popup"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("audio/") + name + ".wav";
        auto c = AudioClip::load(path, (data / path).string());
        EXPECT_EQ(c->channels, 1);
        // The effects and the menu's music at 22050 Hz, the level's low ambience at half that.
        EXPECT_TRUE(c->sampleRate == 22050 || c->sampleRate == 11025) << c->sampleRate;
        EXPECT_GT(c->length(), 0.03);
        EXPECT_LT(c->length(), 60.0);
        EXPECT_LT(fs::file_size(data / path), 1536u * 1024u);
        total += fs::file_size(data / path);
    }
    EXPECT_LT(total, 3u * 1024u * 1024u);
}

TEST_F(AudioTest, PlaysAreRecordedWithTheirVolumeAndAOneShotLeavesTheSourceAsItWas) {
    World world;
    engine::Object* speaker = world.create("Speaker");
    auto* source = speaker->add<AudioSource>();
    source->clip = clip("audio/music.wav", 2.0);
    source->volume = 0.4f;
    source->loop = true;
    steps(world, 3);
    source->play();
    const auto click = clip("audio/click.wav", 0.1);
    source->playOnce(click, 0.25f);
    source->playOnce(click, 3.0f);  // a one-shot's volume is clamped too

    const std::vector<AudioPlay>& plays = AudioSource::history();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].object, speaker->path());
    EXPECT_EQ(plays[0].clip, "audio/music.wav");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FALSE(plays[0].once);
    EXPECT_NEAR(plays[0].time, 3 * kDt, 1e-9);
    EXPECT_EQ(plays[0].world, world.id());
    EXPECT_EQ(plays[1].clip, "audio/click.wav");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_TRUE(plays[1].once);
    EXPECT_FALSE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[2].volume, 1.0f);
    EXPECT_EQ(source->clip->path, "audio/music.wav");
    EXPECT_TRUE(source->playing());
}

TEST_F(AudioTest, APlayLastsItsClipInScaledTimeAndALoopUntilStopped) {
    World world;
    auto* source = world.create("Speaker")->add<AudioSource>();
    source->clip = clip("audio/half.wav", 0.5);
    source->play();
    steps(world, 27);  // 0.45 s
    EXPECT_TRUE(source->playing());
    world.time().scale = 0.0;
    steps(world, 120);  // time stands still, and so does the clip
    EXPECT_TRUE(source->playing());
    world.time().scale = 1.0;
    steps(world, 4);  // 0.517 s
    EXPECT_FALSE(source->playing());
    source->loop = true;  // an ended play does not come back by looping later
    EXPECT_FALSE(source->playing());

    source->play();
    steps(world, 600);
    EXPECT_TRUE(source->playing());
    source->stop();
    EXPECT_FALSE(source->playing());
    EXPECT_EQ(AudioSource::history().size(), 2u);  // stop is not a play

    source->clip = nullptr;  // nothing to play: nothing plays and nothing is recorded
    source->play();
    EXPECT_FALSE(source->playing());
    EXPECT_EQ(AudioSource::history().size(), 2u);
}

// A disabled source, or one on a hidden object, is silent, as a game programmer expects of a muted
// player: play and play-once are refused with a warning and nothing is recorded; disabling or hiding
// a playing source stops it; enabling it again plays its clip only when it plays on awake.
TEST_F(AudioTest, ADisabledOrHiddenSourceIsSilent) {
    World world;
    engine::Object* parent = world.create("Parent");
    engine::Object* speaker = world.create("Speaker", parent);
    auto* source = speaker->add<AudioSource>();
    source->clip = clip("audio/music.wav", 2.0);
    source->loop = true;
    const auto click = clip("audio/click.wav", 0.1);

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: silence the source, false: undo it
    };
    const std::vector<Case> cases = {
        {"the source disabled", [&](bool off) { source->setEnabled(!off); }},
        {"its object hidden", [&](bool off) { speaker->setOwnActive(!off); }},
        {"its parent hidden", [&](bool off) { parent->setOwnActive(!off); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource::clearHistory();
        source->playOnAwake = false;
        source->play();
        EXPECT_TRUE(source->playing());
        c.set(true);
        EXPECT_FALSE(source->playing());
        {
            engine::LogCapture capture;
            source->play();
            source->playOnce(click, 1.0f);
            EXPECT_EQ(capture.count(engine::LogLevel::Warning), 2);
            EXPECT_TRUE(capture.contains("/Parent/Speaker"));
        }
        EXPECT_FALSE(source->playing());
        EXPECT_EQ(AudioSource::history().size(), 1u);
        c.set(false);
        EXPECT_FALSE(source->playing());  // back, but silent until played

        source->playOnAwake = true;
        c.set(true);
        c.set(false);
        EXPECT_TRUE(source->playing());
        EXPECT_EQ(AudioSource::history().size(), 2u);
        source->stop();
    }
}

TEST_F(AudioTest, ASourceThatPlaysOnAwakeStartsWhenTheSceneLoads) {
    write("audio/tone.wav", [] {
        Wav w;
        w.samples.assign(400, 0);
        return w.bytes();
    }());
    World world(engine::WorldOptions{.dataDir = root});
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "loop": true, "playOnAwake": true}]},
      {"name": "Hidden", "active": false, "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "playOnAwake": true}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "playOnAwake": true, "enabled": false}]}
    ]})"), "Test");
    ASSERT_EQ(AudioSource::history().size(), 1u);
    EXPECT_EQ(AudioSource::history()[0].object, "Test:/Music");
    EXPECT_TRUE(AudioSource::history()[0].loop);
    EXPECT_TRUE(world.activeScene()->findPath("/Music")->get<AudioSource>()->playing());

    // A copy keeps the settings but starts its own life: it plays on its own awakening.
    engine::Object* copy = world.clone(*world.activeScene()->findPath("/Music"));
    EXPECT_EQ(AudioSource::history().size(), 2u);
    EXPECT_TRUE(copy->get<AudioSource>()->playing());
}

}  // namespace

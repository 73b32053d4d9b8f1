// Video: clip lengths read from the files' containers, the player's loop point in scaled time, the
// pictures it decodes for its position and the soundtrack it plays.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;
using engine::json;
using engine::VideoClip;
using engine::VideoPlayer;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;
const fs::path kGameVideo = fs::path(GAME_SOURCE_DATA_DIR) / "video";
#if GAME_VIDEO_PROBE
constexpr double kClipRate = 12.0;  // the prank clips' frame rate (tools/make_videos.py)

int errorCount(const engine::LogCapture& log) { return log.count(engine::LogLevel::Error); }

// The number that a prank clip's picture shows in its frame-counting strip (tools/make_videos.py:
// along the top 16 rows, 8 cells of 48 pixels from the left, cell k red when bit k of the frame's
// number is set and black otherwise), read from each cell's middle. A cell that is neither is a
// failure and -1.
int stripNumber(const engine::Texture& t) {
    constexpr int kWidth = 640, kHeight = 360, kCell = 48;
    if (t.pixelWidth != kWidth || t.pixelHeight != kHeight ||
        t.pixels.size() != std::size_t{kWidth} * std::size_t{kHeight} * 4u) {
        ADD_FAILURE() << "a picture of " << t.pixelWidth << "x" << t.pixelHeight << " with " << t.pixels.size() << " bytes";
        return -1;
    }
    int number = 0;
    for (int k = 0; k < 8; ++k) {
        int sum[4] = {0, 0, 0, 0};
        int count = 0;
        for (int y = 4; y < 12; ++y) {
            for (int x = kCell * k + 14; x < kCell * k + 34; ++x, ++count)
                for (int c = 0; c < 4; ++c) sum[c] += t.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c];
        }
        const int r = sum[0] / count, g = sum[1] / count, b = sum[2] / count, a = sum[3] / count;
        const bool red = r > 150 && g < 80 && b < 80;
        const bool black = r < 60 && g < 60 && b < 60;
        if (a != 255 || !(red || black)) {
            ADD_FAILURE() << "strip cell " << k << " is rgba(" << r << ", " << g << ", " << b << ", " << a << ")";
            return -1;
        }
        if (red) number |= 1 << k;
    }
    return number;
}

// The frame a clip of `frames` pictures at the prank clips' rate shows at `seconds`.
int frameAt(double seconds, int frames) {
    return std::min(static_cast<int>(std::floor(seconds * kClipRate + 1e-6)), frames - 1);
}
#endif

class VideoTest : public ::testing::Test {
protected:
    static fs::path freshRoot() {
        static int counter = 0;
        fs::path dir =
            fs::temp_directory_path() / ("video-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir / "video");
        return dir;
    }
    VideoTest() {
        // A real clip of 6 s, as the game ships it.
        fs::copy_file(kGameVideo / "prank_call_1.mp4", root / "video/six.mp4");
        fs::copy_file(kGameVideo / "prank_call_1.mp4.json", root / "video/six.mp4.json");
        std::ofstream(root / "video/text.mp4") << "this is no video";
        std::ofstream(root / "video/empty.mp4");
    }
    ~VideoTest() override { fs::remove_all(root); }

    // One object carrying a player of `clip`, playing as it is created; each loop point is counted.
    VideoPlayer& player(const std::string& clip, bool loop = false) {
        world.loadSceneNow(
            json{{"objects", json::array({json{{"name", "Screen"},
                                               {"components", json::array({json{{"type", "VideoPlayer"},
                                                                                {"clip", clip},
                                                                                {"loop", loop},
                                                                                {"playOnAwake", true}}})}}})}},
            "Test");
        VideoPlayer& p = *world.activeScene()->findPath("/Screen")->get<VideoPlayer>();
        p.addLoopPointHandler([this](VideoPlayer&) {
            ++loopPoints;
            loopTimes.push_back(world.time().sinceStart);
        });
        return p;
    }
    void run(double seconds) {
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }

    fs::path root = freshRoot();
    engine::LogCapture log;
    World world{engine::WorldOptions{.dataDir = root}};
    int loopPoints = 0;
    std::vector<double> loopTimes;
};

// Their soundtracks are 16-bit mono at 16 kHz for the clip's whole length (silence of that length in
// a build without FFmpeg).
TEST(VideoClipTest, TheGamesClipsTellTheirLengthAndSizeFromTheirContainersAndCarryTheirSoundtracks) {
    struct Case {
        const char* file;
        double seconds;
    };
    for (const Case& c :
         {Case{"prank_call_1.mp4", 6.0}, Case{"prank_call_2.mp4", 7.0}, Case{"prank_call_3.mp4", 8.0}}) {
        SCOPED_TRACE(c.file);
        auto clip = VideoClip::read(std::string("video/") + c.file, (kGameVideo / c.file).string());
        EXPECT_EQ(clip->path, std::string("video/") + c.file);
        EXPECT_NEAR(clip->length, c.seconds, 1e-3);
        EXPECT_EQ(clip->width, 640);
        EXPECT_EQ(clip->height, 360);
        EXPECT_NEAR(clip->frameRate, 12.0, 1e-6);
        ASSERT_TRUE(clip->audio);
        EXPECT_EQ(clip->audio->path, clip->path);
        EXPECT_EQ(clip->audio->sampleRate, 16000);
        EXPECT_EQ(clip->audio->channels, 1);
        EXPECT_NEAR(clip->audio->length(), c.seconds, 0.05);
    }
}

#if GAME_VIDEO_PROBE
// The sidecars that stand for the containers in a build without the container reader hold the very
// numbers the reader finds.
TEST(VideoClipTest, TheGamesSidecarsHoldWhatTheContainersTell) {
    for (const char* file : {"prank_call_1.mp4", "prank_call_2.mp4", "prank_call_3.mp4"}) {
        SCOPED_TRACE(file);
        const std::string path = (kGameVideo / file).string();
        auto probed = VideoClip::read(file, path);
        auto sidecar = VideoClip::readSidecar(file, path);
        EXPECT_EQ(sidecar->length, probed->length);
        EXPECT_EQ(sidecar->width, probed->width);
        EXPECT_EQ(sidecar->height, probed->height);
        EXPECT_EQ(sidecar->frameRate, probed->frameRate);
        ASSERT_TRUE(sidecar->audio);
        ASSERT_TRUE(probed->audio);
        EXPECT_EQ(sidecar->audio->sampleRate, probed->audio->sampleRate);
        EXPECT_EQ(sidecar->audio->channels, probed->audio->channels);
        EXPECT_NEAR(sidecar->audio->length(), probed->audio->length(), 0.05);
        EXPECT_TRUE(std::all_of(sidecar->audio->samples.begin(), sidecar->audio->samples.end(),
                                [](std::int16_t s) { return s == 0; }));
    }
}

// The soundtrack as tools/make_videos.py makes it: a buzz at the caller's pitch with overtones, in
// syllables (loud at 0.2 s, silent between two at 0.4 s).
TEST(VideoClipTest, EachSoundtrackIsTheGeneratedVoiceAtItsCallersPitch) {
    struct Case {
        const char* file;
        double pitch;
    };
    for (const Case& c : {Case{"prank_call_1.mp4", 140}, Case{"prank_call_2.mp4", 190}, Case{"prank_call_3.mp4", 110}}) {
        SCOPED_TRACE(c.file);
        auto clip = VideoClip::read(c.file, (kGameVideo / c.file).string());
        ASSERT_TRUE(clip->audio);
        const engine::AudioClip& sound = *clip->audio;
        ASSERT_EQ(sound.channels, 1);
        auto rms = [&](double from, double to) {
            double sum = 0.0;
            const auto a = static_cast<std::size_t>(from * sound.sampleRate), b = static_cast<std::size_t>(to * sound.sampleRate);
            for (std::size_t i = a; i < b; ++i) sum += double(sound.samples[i]) * sound.samples[i];
            return std::sqrt(sum / double(b - a));
        };
        EXPECT_GT(rms(0.19, 0.21), 4000.0);
        EXPECT_LT(rms(0.395, 0.405), 400.0);
        // The pitch: the peak of the autocorrelation over the loud part at the shortest lag that comes
        // near the best one (longer lags repeat it at multiples of the period).
        const std::size_t from = static_cast<std::size_t>(0.15 * sound.sampleRate), span = sound.sampleRate / 10;
        std::vector<double> correlation(sound.sampleRate / 60, 0.0);
        for (std::size_t lag = sound.sampleRate / 500; lag < correlation.size(); ++lag)
            for (std::size_t i = from; i < from + span; ++i) correlation[lag] += double(sound.samples[i]) * sound.samples[i + lag];
        const double best = *std::max_element(correlation.begin(), correlation.end());
        std::size_t lag = 0;
        while (correlation[lag] < 0.9 * best) ++lag;
        while (correlation[lag + 1] > correlation[lag]) ++lag;
        EXPECT_NEAR(double(sound.sampleRate) / double(lag), c.pitch, c.pitch * 0.03);
    }
}

// Each picture is the one tools/make_videos.py drew for that time, read back from its frame-counting
// strip (red cells on black: the channels in RGBA order, opaque): forward, a jump ahead, back again.
TEST(VideoDecoderTest, ThePictureAtATimeIsTheFrameTheClipShowsThen) {
    struct Case {
        const char* file;
        int frames;
        std::vector<double> times;
    };
    const Case cases[] = {
        {"prank_call_1.mp4", 72, {0.0, 0.04, 1.0 / 12.0, 0.5, 0.5, 1.0, 3.33, 5.99, 2.0, 0.0, 7.0}},
        {"prank_call_2.mp4", 84, {0.0, 6.5, 1.26}},
        {"prank_call_3.mp4", 96, {0.2, 7.95}},
    };
    for (const Case& c : cases) {
        engine::VideoDecoder decoder(c.file, (kGameVideo / c.file).string());
        engine::Texture picture;
        int shown = -1;
        std::uint64_t revision = 0;
        for (double t : c.times) {
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(t) + " s");
            const int expected = frameAt(t, c.frames);
            const bool changed = decoder.showAt(t, picture);
            EXPECT_EQ(changed, expected != shown);
            EXPECT_EQ(picture.revision, revision + (changed ? 1 : 0));
            revision = picture.revision;
            shown = expected;
            EXPECT_EQ(decoder.pictureNumber(), expected);
            EXPECT_EQ(stripNumber(picture), expected);
            EXPECT_EQ(picture.width(), 640);
            EXPECT_EQ(picture.height(), 360);
        }
        EXPECT_FALSE(decoder.failed());
    }
}

// What cannot be decoded is one error line naming the clip and no picture, never a crash; a file
// damaged inside keeps the pictures the decoder can still make.
TEST_F(VideoTest, AFileThatCannotBeDecodedIsOneErrorLineAndNoPictures) {
    for (const char* name : {"text.mp4", "empty.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        const int before = errorCount(log);
        engine::VideoDecoder decoder(std::string("video/") + name, (root / "video" / name).string());
        engine::Texture picture;
        for (double t : {0.0, 0.5, 1.0}) EXPECT_FALSE(decoder.showAt(t, picture));
        EXPECT_TRUE(decoder.failed());
        EXPECT_TRUE(picture.pixels.empty());
        EXPECT_EQ(picture.revision, 0u);
        EXPECT_EQ(errorCount(log), before + 1);
        EXPECT_TRUE(log.contains(std::string("\"video/") + name + "\": its pictures cannot be decoded"));
    }

    // A clip read while it was whole, then its file replaced: the player shows nothing and plays on.
    World shown(engine::WorldOptions{.dataDir = root, .showsPictures = true});
    shown.loadSceneNow(json::parse(R"({"objects": [{"name": "Screen", "components": [{"type": "RawImage"}]},
        {"name": "Player", "components": [{"type": "VideoPlayer", "clip": "video/six.mp4", "targetImage": "/Screen"}]}]})"),
                       "Test");
    VideoPlayer& p = *shown.activeScene()->findPath("/Player")->get<VideoPlayer>();
    fs::copy_file(root / "video/text.mp4", root / "video/six.mp4", fs::copy_options::overwrite_existing);
    const int before = errorCount(log);
    p.play();
    for (int i = 0; i < 30; ++i) shown.step(kDt);
    EXPECT_TRUE(p.playing());
    EXPECT_FALSE(p.pictures() && !p.pictures()->pixels.empty());
    EXPECT_FALSE(shown.activeScene()->findPath("/Screen")->get<engine::RawImage>()->texture);
    EXPECT_EQ(errorCount(log), before + 1);

    // Damaged inside: cut short, or with a stretch of its pictures' bytes overwritten.
    std::ifstream in(kGameVideo / "prank_call_1.mp4", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string scrambled = whole;
    unsigned noise = 12345;
    for (std::size_t i = whole.size() / 3; i < whole.size() / 3 + 6000; ++i) {
        noise = noise * 1103515245u + 12345u;
        scrambled[i] = static_cast<char>(noise >> 16);
    }
    for (const std::string& bytes : {whole.substr(0, whole.size() / 2), scrambled}) {
        std::ofstream(root / "video/damaged.mp4", std::ios::binary | std::ios::trunc) << bytes;
        const int start = errorCount(log);
        auto clip = VideoClip::load("video/damaged.mp4", (root / "video/damaged.mp4").string());
        engine::VideoDecoder decoder("video/damaged.mp4", (root / "video/damaged.mp4").string());
        engine::Texture picture;
        for (int frame = 0; frame < 72; ++frame) decoder.showAt(frame / kClipRate, picture);
        EXPECT_LE(errorCount(log), start + 2);  // at most one for the soundtrack, one for the pictures
        EXPECT_FALSE(picture.pixels.empty());
    }
}

// A file cut to its first third still states its whole length: it is named once when it is read, in
// a headless run as well, and plays its stated length with the pictures it has; a whole clip is not
// named.
TEST_F(VideoTest, AClipWhosePicturesEndBeforeItsLengthIsNamedOnce) {
    std::ifstream in(kGameVideo / "prank_call_1.mp4", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(root / "video/cut.mp4", std::ios::binary) << whole.substr(0, whole.size() / 3);
    const std::string file = (root / "video/cut.mp4").string();

    EXPECT_EQ(VideoClip::load("video/six.mp4", (root / "video/six.mp4").string())->length, 6.0);
    EXPECT_EQ(errorCount(log), 0);

    for (const bool showsPictures : {false, true}) {
        SCOPED_TRACE(showsPictures ? "shown" : "headless");
        engine::LogCapture clipLog;
        World shown(engine::WorldOptions{.dataDir = root, .showsPictures = showsPictures});
        shown.loadSceneNow(json::parse(R"({"objects": [{"name": "Screen", "components": [{"type": "RawImage"}]},
            {"name": "Player", "components": [{"type": "VideoPlayer", "clip": "video/cut.mp4", "playOnAwake": true,
                                               "targetImage": "/Screen"}]}]})"),
                           "Test");
        VideoPlayer& p = *shown.activeScene()->findPath("/Player")->get<VideoPlayer>();
        EXPECT_DOUBLE_EQ(p.clip->length, 6.0);
        for (int i = 0; i < 355; ++i) shown.step(kDt);
        EXPECT_TRUE(p.playing());
        for (int i = 0; i < 10; ++i) shown.step(kDt);
        EXPECT_FALSE(p.playing());
        EXPECT_EQ(showsPictures, p.pictures() && !p.pictures()->pixels.empty());
        EXPECT_EQ(errorCount(clipLog), 1);
        EXPECT_TRUE(clipLog.contains("video clip \"video/cut.mp4\": its pictures end at "));
        EXPECT_TRUE(clipLog.contains(" s of its 6.00 s (" + file + " is cut short or damaged)"));
    }
}
#endif

TEST_F(VideoTest, ASidecarThatIsMissingBrokenOrTellsNoLengthIsRefusedByName) {
    const char* sidecars[] = {
        nullptr,  // none at all
        "not json",
        "[6.0]",
        R"({"width": 160, "height": 90, "frameRate": 12})",
        R"({"length": "6", "width": 160, "height": 90, "frameRate": 12})",
        R"({"length": 0, "width": 160, "height": 90, "frameRate": 12})",
        R"({"length": -6, "width": 160, "height": 90, "frameRate": 12})",
        R"({"length": 6, "width": -1, "height": 90, "frameRate": 12})",
        R"({"length": 6, "width": 160.5, "height": 90, "frameRate": 12})",
        R"({"length": 6, "width": 160, "height": 99999999999, "frameRate": 12})",
        R"({"length": 6, "width": 160, "height": 90, "frameRate": -12})",
        R"({"length": 6, "width": 160, "height": 90, "frameRate": 12, "audio": 16000})",
        R"({"length": 6, "width": 160, "height": 90, "frameRate": 12, "audio": {"sampleRate": 16000}})",
        R"({"length": 6, "width": 160, "height": 90, "frameRate": 12, "audio": {"sampleRate": 0, "channels": 1}})",
        R"({"length": 6, "width": 160, "height": 90, "frameRate": 12, "audio": {"sampleRate": 16000, "channels": 9}})",
        R"({"length": 6000, "width": 160, "height": 90, "frameRate": 12, "audio": {"sampleRate": 16000, "channels": 1}})",
    };
    for (const char* text : sidecars) {
        SCOPED_TRACE(text ? text : "(none)");
        const fs::path clip = root / "video/side.mp4";
        fs::remove(clip.string() + ".json");
        if (text) std::ofstream(clip.string() + ".json") << text;
        try {
            VideoClip::readSidecar("video/side.mp4", clip.string());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("side.mp4.json"), std::string::npos) << e.what();
        }
    }
    std::ofstream(root / "video/side.mp4.json") << R"({"length": 6.5, "width": 160, "height": 90, "frameRate": 12})";
    auto clip = VideoClip::readSidecar("video/side.mp4", (root / "video/side.mp4").string());
    EXPECT_EQ(clip->path, "video/side.mp4");
    EXPECT_EQ(clip->length, 6.5);
    EXPECT_EQ(clip->width, 160);
    EXPECT_EQ(clip->height, 90);
    EXPECT_EQ(clip->frameRate, 12.0);
    EXPECT_FALSE(clip->audio);
    std::ofstream(root / "video/side.mp4.json", std::ios::trunc)
        << R"({"length": 6.5, "width": 160, "height": 90, "frameRate": 12, "audio": {"sampleRate": 8000, "channels": 2}})";
    clip = VideoClip::readSidecar("video/side.mp4", (root / "video/side.mp4").string());
    ASSERT_TRUE(clip->audio);
    EXPECT_EQ(clip->audio->sampleRate, 8000);
    EXPECT_EQ(clip->audio->channels, 2);
    EXPECT_EQ(clip->audio->samples.size(), 104000u);  // 6.5 s at 8000 Hz, two channels
}

// The reader refuses what is no video; in a scene the clip is an empty one with one error line naming
// it, the scene loads, and the player plays nothing.
TEST_F(VideoTest, ABrokenMissingOrEmptyFileIsAnEmptyClipThatPlaysNothing) {
    for (const char* path : {"video/text.mp4", "video/empty.mp4", "video/missing.mp4"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(VideoClip::read(path, (root / path).string()), std::runtime_error);
        World fresh(engine::WorldOptions{.dataDir = root});
        const std::size_t before = log.lines().size();
        fresh.loadSceneNow(json::parse(std::string(R"({"objects": [{"name": "Screen", "components": [
            {"type": "VideoPlayer", "playOnAwake": true, "clip": ")") +
                                       path + R"("}]}]})"),
                           "Test");
        const VideoPlayer& p = *fresh.activeScene()->findPath("/Screen")->get<VideoPlayer>();
        ASSERT_TRUE(p.clip);
        EXPECT_EQ(p.clip->length, 0.0);
        EXPECT_FALSE(p.playing());
        int errors = 0;
        bool named = false;
        const auto lines = log.lines();
        for (std::size_t i = before; i < lines.size(); ++i) {
            if (lines[i].level != engine::LogLevel::Error) continue;
            ++errors;
            named = named || lines[i].text.find(path) != std::string::npos;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(named);
    }
}

TEST_F(VideoTest, ThePlayReachesItsLoopPointAtTheClipsLengthInScaledTimeAndStops) {
    VideoPlayer& p = player("video/six.mp4");
    EXPECT_TRUE(p.playing());
    run(3.0);
    EXPECT_NEAR(p.position(), 3.0, kDt);
    // Time standing still holds the clip.
    world.time().scale = 0.0;
    run(10.0);
    EXPECT_EQ(loopPoints, 0);
    world.time().scale = 1.0;
    run(3.0 - 2 * kDt);
    EXPECT_EQ(loopPoints, 0);
    EXPECT_TRUE(p.playing());
    run(3 * kDt);
    EXPECT_EQ(loopPoints, 1);
    EXPECT_NEAR(loopTimes[0], 6.0, kDt);
    EXPECT_FALSE(p.playing());
    run(10.0);
    EXPECT_EQ(loopPoints, 1);
}

TEST_F(VideoTest, ALoopingPlayRaisesTheLoopPointAtEveryEndAndGoesOn) {
    VideoPlayer& p = player("video/six.mp4", true);
    run(18.0 + 2 * kDt);
    ASSERT_EQ(loopPoints, 3);
    EXPECT_NEAR(loopTimes[1] - loopTimes[0], 6.0, kDt);
    EXPECT_NEAR(loopTimes[2] - loopTimes[1], 6.0, kDt);
    EXPECT_TRUE(p.playing());
}

// Hiding the object stops the play with no loop point; showing it again plays from the start.
TEST_F(VideoTest, HidingStopsThePlayAndShowingAgainStartsItFromTheBeginning) {
    VideoPlayer& p = player("video/six.mp4");
    run(4.0);
    p.object().setOwnActive(false);
    EXPECT_FALSE(p.playing());
    run(4.0);
    EXPECT_EQ(loopPoints, 0);
    p.object().setOwnActive(true);
    EXPECT_TRUE(p.playing());
    run(6.0 - 2 * kDt);
    EXPECT_EQ(loopPoints, 0);
    run(3 * kDt);
    EXPECT_EQ(loopPoints, 1);
}

TEST_F(VideoTest, LoopPointHandlersRunInOrderOnTheirOwnAndCanBeRemoved) {
    VideoPlayer& p = player("video/six.mp4", true);
    std::vector<std::string> order;
    const int failing = p.addLoopPointHandler([&](VideoPlayer&) {
        order.push_back("failing");
        throw std::runtime_error("handler broke");
    });
    int added = 0;
    p.addLoopPointHandler([&](VideoPlayer& self) {
        order.push_back("last");
        // One added during the loop point waits for the next one.
        self.addLoopPointHandler([&](VideoPlayer&) { ++added; });
    });
    run(6.0 + 2 * kDt);
    EXPECT_EQ(loopPoints, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"failing", "last"}));
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(log.contains("handler broke"));
    p.removeLoopPointHandler(failing);
    p.removeLoopPointHandler(failing);  // gone already: nothing changes
    EXPECT_EQ(p.loopPointHandlerCount(), 3u);
    run(6.0);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(p.playing());
}

// A handler that hides the player's object ends the play, looping or not, and a handler that plays
// again starts a fresh play of the full length.
TEST_F(VideoTest, AHandlerThatHidesOrReplaysDecidesWhatFollows) {
    VideoPlayer& hidden = player("video/six.mp4", true);
    hidden.addLoopPointHandler([](VideoPlayer& self) { self.object().setOwnActive(false); });
    run(12.0 + 2 * kDt);
    EXPECT_EQ(loopPoints, 1);
    EXPECT_FALSE(hidden.playing());

    World other(engine::WorldOptions{.dataDir = root});
    other.loadSceneNow(json::parse(R"({"objects": [{"name": "Screen", "components": [
        {"type": "VideoPlayer", "playOnAwake": true, "clip": "video/six.mp4"}]}]})"),
                       "Test");
    VideoPlayer& again = *other.activeScene()->findPath("/Screen")->get<VideoPlayer>();
    int ends = 0;
    again.addLoopPointHandler([&](VideoPlayer& self) {
        if (++ends == 1) self.play();
    });
    for (int i = 0; i < static_cast<int>((12.0 + 2 * kDt) / kDt); ++i) other.step(kDt);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(again.playing());
}

// A world that shows pictures gets one new picture per frame of the clip's rate in scaled time, not
// one per engine frame, each the clip's frame for the position; a loop starts the pictures over.
// Headless, nothing is decoded until a picture is asked for.
TEST_F(VideoTest, ThePlayerFeedsItsImageOnePicturePerFrameOfTheClipInScaledTime) {
    const json scene = json::parse(R"({"objects": [{"name": "Screen", "components": [{"type": "RawImage"}]},
        {"name": "Player", "components": [{"type": "VideoPlayer", "clip": "video/six.mp4", "loop": true,
                                           "playOnAwake": true, "targetImage": "/Screen"}]}]})");
    World shown(engine::WorldOptions{.dataDir = root, .showsPictures = true});
    shown.loadSceneNow(scene, "Test");
    VideoPlayer& p = *shown.activeScene()->findPath("/Player")->get<VideoPlayer>();
#if GAME_VIDEO_PROBE
    const engine::RawImage& screen = *shown.activeScene()->findPath("/Screen")->get<engine::RawImage>();
    std::uint64_t revision = 0;
    int pictures = 0;
    auto watch = [&](double seconds) {
        const double target = shown.time().realSinceStart + seconds - 1e-9;
        while (shown.time().realSinceStart < target) {
            shown.step(kDt);
            ASSERT_TRUE(p.pictures());
            ASSERT_EQ(screen.texture, p.pictures());
            const engine::Texture& t = *p.pictures();
            ASSERT_LE(t.revision, revision + 1) << "at " << p.position() << " s";
            pictures += static_cast<int>(t.revision - revision);
            revision = t.revision;
            ASSERT_EQ(stripNumber(t), frameAt(p.position(), 72)) << "at " << p.position() << " s";
        }
    };
    watch(2.0);
    EXPECT_NEAR(p.position(), 2.0, kDt);
    EXPECT_EQ(pictures, frameAt(p.position(), 72) + 1);  // every frame from the first, once
    // Time standing still holds the picture; at twice the speed the pictures come twice as often.
    shown.time().scale = 0.0;
    const int held = pictures;
    watch(1.0);
    EXPECT_EQ(pictures, held);
    shown.time().scale = 2.0;
    watch(1.0);
    EXPECT_NEAR(p.position(), 4.0, 2 * kDt);
    EXPECT_EQ(pictures, frameAt(p.position(), 72) + 1);
    shown.time().scale = 1.0;
    watch(4.0);  // past the loop point at 6 s: the pictures start over
    EXPECT_NEAR(p.position(), 2.0, 2 * kDt);
#else
    for (int i = 0; i < 60; ++i) shown.step(kDt);
    EXPECT_FALSE(p.pictures() && !p.pictures()->pixels.empty());
#endif

    // Headless: no picture until one is asked for, then the one for the position, once.
    World headless(engine::WorldOptions{.dataDir = root});
    headless.loadSceneNow(scene, "Test");
    VideoPlayer& quiet = *headless.activeScene()->findPath("/Player")->get<VideoPlayer>();
    for (int i = 0; i < 90; ++i) headless.step(kDt);
    EXPECT_FALSE(quiet.pictures());
    EXPECT_FALSE(headless.activeScene()->findPath("/Screen")->get<engine::RawImage>()->texture);
#if GAME_VIDEO_PROBE
    EXPECT_TRUE(quiet.showCurrentPicture());
    EXPECT_FALSE(quiet.showCurrentPicture());
    EXPECT_EQ(stripNumber(*quiet.pictures()), frameAt(quiet.position(), 72));
    EXPECT_EQ(quiet.pictures()->revision, 1u);
#endif
}

// The soundtrack plays through the audio output from each start of the clip, and stops with the
// player; a player without an output plays no sound.
TEST_F(VideoTest, TheSoundtrackPlaysThroughTheAudioOutputFromEachStartOfTheClip) {
    engine::AudioSource::clearHistory();
    world.loadSceneNow(json::parse(R"({"objects": [{"name": "Player", "components": [{"type": "AudioSource"},
        {"type": "VideoPlayer", "clip": "video/six.mp4", "loop": true, "playOnAwake": true, "audioOutput": "/Player"}]},
        {"name": "Mute", "components": [{"type": "VideoPlayer", "clip": "video/six.mp4", "playOnAwake": true}]}]})"),
                       "Test");
    VideoPlayer& p = *world.activeScene()->findPath("/Player")->get<VideoPlayer>();
    engine::AudioSource& out = *world.activeScene()->findPath("/Player")->get<engine::AudioSource>();
    auto plays = [&] {
        std::vector<engine::AudioPlay> mine;
        for (const engine::AudioPlay& a : engine::AudioSource::history())
            if (a.world == world.id()) mine.push_back(a);
        return mine;
    };
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].object, "Test:/Player");
    EXPECT_EQ(plays()[0].clip, "video/six.mp4");
    EXPECT_FALSE(plays()[0].loop);
    EXPECT_EQ(out.clip, p.clip->audio);
    EXPECT_TRUE(out.playing());
    run(6.0 + 2 * kDt);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_NEAR(plays()[1].time, 6.0, kDt);
    p.stop();
    EXPECT_FALSE(out.playing());
}

TEST(AppServicesTest, TheStoreDetailsPageNamesTheIdentifierOnAPlaceholderHost) {
    struct Case {
        const char* identifier;
        const char* link;
    };
    const Case cases[] = {
        {"com.housegames.nightmarehouse", "https://store.example/store/apps/details?id=com.housegames.nightmarehouse"},
        {"a_b-c~d.9", "https://store.example/store/apps/details?id=a_b-c~d.9"},
        // Anything else in an identifier from data stays inside the query's value.
        {"x&y=z #/?", "https://store.example/store/apps/details?id=x%26y%3Dz%20%23%2F%3F"},
    };
    for (const Case& c : cases) {
        engine::AppServices app;
        app.identifier = c.identifier;
        EXPECT_EQ(app.storeDetailsLink(), c.link);
        app.openStorePage();
        ASSERT_EQ(app.openedLinks().size(), 1u);
        EXPECT_EQ(app.openedLinks()[0], c.link);
    }
}

TEST(TouchInputTest, TheCursorStartsShownAndFreeAndKeepsItsStateThroughAClear) {
    engine::TouchInput input;
    EXPECT_TRUE(input.cursorVisible());
    EXPECT_FALSE(input.cursorLocked());
    input.setCursorVisible(false);
    input.setCursorLocked(true);
    input.press("Jump");
    input.clear();
    EXPECT_FALSE(input.cursorVisible());
    EXPECT_TRUE(input.cursorLocked());
    EXPECT_FALSE(input.held("Jump"));
}

}  // namespace

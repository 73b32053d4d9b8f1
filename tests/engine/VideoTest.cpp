// Video: clip lengths read from the files' containers, and the player's loop point in scaled time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/video/VideoClip.h"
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

TEST(VideoClipTest, TheGamesClipsTellTheirLengthAndSizeFromTheirContainers) {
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
        EXPECT_EQ(clip->width, 160);
        EXPECT_EQ(clip->height, 90);
        EXPECT_NEAR(clip->frameRate, 12.0, 1e-6);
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

// The game's clips as the start-up scene hands them out, read through the engine's own reader: the
// menu's music and the level's loop are long, different, and wrap without a click or a gap; the
// scare and caught stings last long enough, start at once, and are never held at full scale.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/SoundManager.h"

using engine::AudioClip;

namespace {

using Clip = std::shared_ptr<const AudioClip>;

// One channel of a clip, as the mixer reads it.
std::vector<double> channel(const AudioClip& clip, int c) {
    std::vector<double> out;
    out.reserve(clip.frames());
    for (std::size_t f = 0; f < clip.frames(); ++f)
        out.push_back(clip.samples[f * static_cast<std::size_t>(clip.channels) + static_cast<std::size_t>(c)]);
    return out;
}

double rms(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x * x;
    return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// What a looping player plays across its wrap, and the same measures of the stretch on either side
// of it: the step from the last sample to the first, against the steps between neighbours there,
// and the change of slope across the wrap, against the changes of slope there.
struct Wrap {
    double jump, typicalStep;
    double bend, typicalBend;  // the larger of the two slope changes that involve the wrap
    double edgeLevel, level;   // loudness of the stretch around the wrap and of the whole clip
};

Wrap wrapOf(const std::vector<double>& s, std::size_t around) {
    const auto n = static_cast<std::ptrdiff_t>(s.size());
    auto at = [&](std::ptrdiff_t i) { return s[static_cast<std::size_t>((i % n + n) % n)]; };
    std::vector<double> steps, bends, edge;
    const auto half = static_cast<std::ptrdiff_t>(around);
    for (std::ptrdiff_t i = -half; i < half; ++i) {
        edge.push_back(at(i));
        // The pairs and triples that straddle the wrap are the ones measured, not the reference.
        if (i != -1) steps.push_back(at(i + 1) - at(i));
        if (i != -1 && i != 0) bends.push_back(at(i + 1) - 2.0 * at(i) + at(i - 1));
    }
    Wrap w{};
    w.jump = std::abs(at(0) - at(-1));
    w.typicalStep = rms(steps);
    w.bend = std::max(std::abs(at(0) - 2.0 * at(-1) + at(-2)), std::abs(at(1) - 2.0 * at(0) + at(-1)));
    w.typicalBend = rms(bends);
    w.edgeLevel = rms(edge);
    w.level = rms(s);
    return w;
}

// The longest run of samples at full scale in a clip, where a sound too loud for 16 bits was cut flat.
int longestFullScaleRun(const AudioClip& clip) {
    int longest = 0, run = 0;
    for (std::int16_t v : clip.samples) {
        run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The start-up scene as shipped, loaded, with its sound manager.
class ShippedSound : public ::testing::Test {
protected:
    void SetUp() override {
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene("Startup"));
        world.step(1.0 / 60.0);
        manager = world.findFirst<SoundManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->musicPlayer);
        ASSERT_GT(manager->clips.size(), static_cast<std::size_t>(SoundManager::kWinClip));
    }

    engine::LogCapture log;
    engine::World world{engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR}};
    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(ShippedSound, BothMusicLoopsAreLongDifferentAndWrapWithoutAClickOrAGap) {
    const Clip menu = manager->musicPlayer->clip;
    const Clip level = manager->clips[SoundManager::kGameplayMusicClip];
    ASSERT_TRUE(menu && level);
    EXPECT_NE(menu->path, level->path) << "the menu and the levels play the same music";
    EXPECT_TRUE(manager->musicPlayer->loop);
    for (const Clip& clip : {menu, level}) {
        SCOPED_TRACE(clip->path);
        ASSERT_GT(clip->frames(), 0u) << "the clip did not load";
        EXPECT_GE(clip->length(), 30.0);
        EXPECT_LT(longestFullScaleRun(*clip), 2) << "samples held at full scale: the music is clipped";
        // A twentieth of a second either side of the wrap is the stretch the wrap must fit in.
        const std::size_t around = static_cast<std::size_t>(clip->sampleRate / 20);
        for (int c = 0; c < clip->channels; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            const Wrap w = wrapOf(channel(*clip, c), around);
            EXPECT_LE(w.jump, 4.0 * w.typicalStep) << "the loop clicks: its end does not lead into its start";
            EXPECT_LE(w.bend, 4.0 * w.typicalBend) << "the loop's slope breaks where it wraps";
            EXPECT_GE(w.edgeLevel, 0.1 * w.level) << "the loop falls silent where it wraps";
        }
    }
}

TEST_F(ShippedSound, StingsLastLongEnoughStartAtOnceAndAreNotClipped) {
    struct Case {
        int entry;
        double shortest, longest;  // seconds
    };
    const Case cases[] = {
        {SoundManager::kScareClip, 1.5, 3.0},
        {SoundManager::kCaughtClip, 1.5, 3.0},
        {SoundManager::kWinClip, 0.3, 3.0},
    };
    for (const Case& c : cases) {
        const Clip clip = manager->clips[static_cast<std::size_t>(c.entry)];
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->path);
        ASSERT_GT(clip->frames(), 0u) << "the clip did not load";
        EXPECT_GE(clip->length(), c.shortest);
        EXPECT_LE(clip->length(), c.longest);
        EXPECT_LT(longestFullScaleRun(*clip), 2) << "samples held at full scale: the sting is clipped";
        if (c.entry == SoundManager::kWinClip) continue;  // the win's chord may roll in
        // A sting hits: within its first 30 ms it is at least half as loud as it ever gets.
        int peak = 0, early = 0;
        const std::size_t first = static_cast<std::size_t>(clip->sampleRate * 3 / 100 * clip->channels);
        for (std::size_t i = 0; i < clip->samples.size(); ++i) {
            const int v = std::abs(static_cast<int>(clip->samples[i]));
            peak = std::max(peak, v);
            if (i < first) early = std::max(early, v);
        }
        EXPECT_GE(early, peak / 2) << "the sting swells in instead of striking";
    }
}

// Posted work: it runs in the posted-work step of the next frame, in order; work with an owner is
// dropped when the owner is gone by then, also when another thread posts while the owner goes.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::Object;
using engine::World;
using enginetest::Recorder;

namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(PostTest, WorkRunsNextFrameInOrderAndOnlyWhileItsOwnerLives) {
    engine::LogCapture log;
    World world;
    Object* kept = world.create("Kept");
    Recorder* keptRecorder = kept->add<Recorder>();
    Object* gone = world.create("Gone");
    Recorder* goneRecorder = gone->add<Recorder>();
    engine::Ref<Recorder> goneHandle(goneRecorder);
    Object* loses = world.create("Loses");
    Recorder* removed = loses->add<Recorder>();
    std::vector<std::string> ran;
    world.post([&] { ran.push_back("unowned"); });
    world.post(*keptRecorder, [&] { ran.push_back("kept component"); });
    world.post(*kept, [&] { ran.push_back("kept object"); });
    world.post(*goneRecorder, [&] { ran.push_back("component of a destroyed object"); });
    world.post(*gone, [&] { ran.push_back("destroyed object"); });
    world.post(*removed, [&] { ran.push_back("destroyed component"); });
    world.post(*loses, [&] { ran.push_back("object that lost a component"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    world.destroy(gone);
    world.destroy(removed);
    world.step(kDt);  // the destroys are late work: the work was posted for owners still alive
    EXPECT_EQ(ran, (std::vector<std::string>{"unowned", "kept component", "kept object", "component of a destroyed object",
                                             "destroyed object", "destroyed component", "object that lost a component"}));
    ran.clear();
    world.post(goneHandle, [&] { ran.push_back("late"); });  // posted by its handle, after the destroy
    world.step(kDt);
    EXPECT_TRUE(ran.empty());

    // Work posted during a frame for owners destroyed at that frame's end is dropped in the next.
    Object* brief = world.create("Brief");
    Recorder* briefRecorder = brief->add<Recorder>();
    world.post([&] {
        world.post(*brief, [&] { ran.push_back("brief object"); });
        world.post(*briefRecorder, [&] { ran.push_back("brief component"); });
        world.post([&] { ran.push_back("unowned, next frame"); });
    });
    world.destroy(brief);
    world.step(kDt);
    EXPECT_TRUE(ran.empty());
    world.step(kDt);
    EXPECT_EQ(ran, std::vector<std::string>{"unowned, next frame"});
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// A service thread keeps posting for a component while the main thread runs frames and destroys the
// component's object: the work that runs finds its owner alive, none runs after it is gone.
TEST(PostTest, AnotherThreadPostsWhileTheOwnerIsDestroyed) {
    World world;
    Object* owner = world.create("Owner");
    Recorder* recorder = owner->add<Recorder>();
    engine::Ref<Recorder> handle(recorder);
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    int ranAfterDestroy = 0;
    bool destroyed = false;
    std::thread service([&] {
        while (!stop.load()) {
            // The handle was taken on the main thread: this thread never touches the component itself.
            world.post(handle, [&, recorder] {
                if (destroyed) ++ranAfterDestroy;
                ++recorder->value;  // the owner's own memory: a run after its end would touch freed memory
            });
            ++posted;
            std::this_thread::yield();
        }
    });
    while (posted.load() < 50) world.step(kDt);
    world.destroy(owner);
    world.step(kDt);
    destroyed = true;
    EXPECT_FALSE(handle);
    for (int i = 0; i < 20; ++i) world.step(kDt);
    stop = true;
    service.join();
    world.step(kDt);
    EXPECT_EQ(ranAfterDestroy, 0);
}

}  // namespace

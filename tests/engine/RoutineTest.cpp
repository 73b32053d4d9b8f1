// Routines and delayed calls: waits in scaled and real time, ownership and cancellation.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::Object;
using engine::Routine;
using engine::World;
using enginetest::journal;
using enginetest::Recorder;

namespace {

// Drives routines and delayed calls on one Recorder component by stepping a world in fixed
// sixtieths of a second, so that waits can be counted in whole frames. Routines report by pushing
// to vectors that the test owns, and delayed calls report through the shared journal. A test
// starts something on the fixture's component, runs a number of frames and then compares what was
// recorded. Time moves only through step, so a change of time scale or of the owner's state made
// between steps takes effect at a known frame.
constexpr double kDt = 1.0 / 60.0;

class RoutineTest : public ::testing::Test {
protected:
    // The step lets the new component go through its own start-up entries, and the second clear
    // drops them, so a test finds only what it caused. The first clear removes what an earlier
    // test left, as the journal is shared.
    void SetUp() override {
        journal().clear();
        owner = world.create("Owner");
        rec = owner->add<Recorder>();
        rec->tag = "owner";
        world.step(kDt);
        journal().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    std::uint64_t frame() const { return world.time().frame; }

    // Declared before the world so that it is destroyed after it and still captures lines logged
    // while the world goes down.
    engine::LogCapture log;
    World world;
    Object* owner = nullptr;
    Recorder* rec = nullptr;
};

// Leaves one mark when it starts and a second when the wait is over, so a size of 1 means still
// waiting and 2 means finished. The vector and the world are held by reference across the wait and
// must outlive the routine.
Routine waitThenMark(std::vector<std::uint64_t>& marks, World& w, engine::Wait wait) {
    marks.push_back(w.time().frame);
    co_await wait;
    marks.push_back(w.time().frame);
}

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartAndAWaitOfZeroEndsNextFrame) {
    std::vector<std::uint64_t> marks;
    rec->startRoutine(waitThenMark(marks, world, engine::waitSeconds(0)));
    ASSERT_EQ(marks.size(), 1u);
    std::uint64_t started = marks[0];
    frames(1);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1], started + 1);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
    std::vector<std::uint64_t> scaled, real;
    rec->startRoutine(waitThenMark(scaled, world, engine::waitSeconds(1.0)));
    rec->startRoutine(waitThenMark(real, world, engine::waitRealSeconds(1.0)));
    world.time().scale = 0.0;
    // 120 frames are 2 seconds of unscaled time, well past the 1 second real wait, while the
    // scaled wait has not moved at all.
    frames(120);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    world.time().scale = 1.0;
    frames(59);
    EXPECT_EQ(scaled.size(), 1u);
    frames(1);
    EXPECT_EQ(scaled.size(), 2u);  // exactly after 60 frames of running time
}

TEST_F(RoutineTest, ARoutineOfADeactivatedOwnerIsDestroyedNotResumed) {
    struct Guard {
        bool* destroyed;
        // Runs when the coroutine's frame is destroyed, which shows the routine's end without any
        // further step.
        ~Guard() { *destroyed = true; }
    };
    bool resumed = false, destroyed = false;
    auto body = [](bool& resumedFlag, bool& destroyedFlag) -> Routine {
        Guard g{&destroyedFlag};
        co_await engine::waitSeconds(0.5);
        resumedFlag = true;
    };
    rec->startRoutine(body(resumed, destroyed));
    frames(5);
    owner->setOwnActive(false);
    EXPECT_TRUE(destroyed);  // its locals are gone with it
    owner->setOwnActive(true);
    // A full second, twice the 0.5 second wait, so a routine that had come back with its owner
    // would have resumed by now.
    frames(60);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnErrorLine) {
    owner->setOwnActive(false);
    std::vector<std::uint64_t> marks;
    // The refusal returns 0 as the routine's id, and the body does not even reach its first mark.
    EXPECT_EQ(rec->startRoutine(waitThenMark(marks, world, engine::nextFrame())), 0u);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(RoutineTest, OwnerDestroyedMidWaitEndsTheRoutine) {
    std::vector<std::uint64_t> marks;
    rec->startRoutine(waitThenMark(marks, world, engine::waitSeconds(0.1)));
    world.destroy(owner);
    frames(30);
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysOrHidesItsOwnOwnerFinishesItsStep) {
    auto selfHide = [](Object* o, std::vector<std::string>& seen) -> Routine {
        co_await engine::nextFrame();
        o->setOwnActive(false);  // stops this very routine, but only after this step
        seen.push_back("hid");
        co_await engine::nextFrame();
        seen.push_back("never");
    };
    std::vector<std::string> seen;
    rec->startRoutine(selfHide(owner, seen));
    frames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"hid"});

    // The owner must be active again, or the next startRoutine would be refused.
    owner->setOwnActive(true);
    auto selfDestroy = [](World& w, Object* o, std::vector<std::string>& out) -> Routine {
        co_await engine::nextFrame();
        w.destroy(o);
        out.push_back("destroyed");
        co_await engine::nextFrame();
        out.push_back("never");
    };
    seen.clear();
    rec->startRoutine(selfDestroy(world, owner, seen));
    frames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"destroyed"});
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedByARoutineRunsItsFirstStepAtOnceAndWaitsForTheNextPass) {
    std::vector<std::string> seen;
    auto inner = [](std::vector<std::string>& out) -> Routine {
        out.push_back("inner start");
        co_await engine::nextFrame();
        out.push_back("inner resumed");
    };
    // This lambda reaches inner and rec through its captures, which live in the closure and not in
    // the coroutine's frame. The closure has to outlive the routine, as it does here by being a
    // local of the test.
    auto outer = [&](std::vector<std::string>& out) -> Routine {
        co_await engine::nextFrame();
        out.push_back("outer");
        rec->startRoutine(inner(out));
        out.push_back("outer after start");
    };
    rec->startRoutine(outer(seen));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner start", "outer after start"}));
    frames(1);
    EXPECT_EQ(seen.back(), "inner resumed");
}

TEST_F(RoutineTest, AnErrorInsideARoutineEndsItWithOneLineNamingIt) {
    auto faulty = [](Recorder* r) -> Routine {
        co_await engine::nextFrame();
        // Nothing has set other in this test, so using it is the error that ends the routine
        // before the journal entry.
        r->other->setName("x");
        journal().push_back("never");
    };
    rec->startRoutine(faulty(rec), "faulty");
    frames(2);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("Recorder.faulty"));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnceRepeatAndCancel) {
    rec->callLater("Ping", 0.5);
    // 0.5 seconds are 30 frames, so the call is still one frame away after 29.
    frames(29);
    EXPECT_TRUE(journal().empty());
    frames(1);
    EXPECT_EQ(journal(), std::vector<std::string>{"owner:ping"});

    journal().clear();
    rec->callRepeating("Ping", 0.0, 0.25);
    // A period of 0.25 seconds is 15 frames: one first call and 60 / 15 = 4 repeats give 5.
    frames(61);  // calls at 0 (next frame), 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(journal().size(), 5u);
    rec->cancelCalls("Ping");
    journal().clear();
    frames(60);
    EXPECT_TRUE(journal().empty());

    rec->callLater("Ping", 0.2);
    rec->cancelCalls("Ping");
    frames(30);
    EXPECT_TRUE(journal().empty());
}

TEST_F(RoutineTest, DelayedCallsStandStillAtTimeScaleZeroAndDieWithTheirOwner) {
    rec->callLater("Ping", 0.1);
    world.time().scale = 0.0;
    frames(30);
    EXPECT_TRUE(journal().empty());
    world.time().scale = 1.0;
    world.destroy(owner);
    frames(30);
    // Counts only the ping entries, since a Recorder also writes entries of its own when it is
    // disabled and destroyed.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "owner:ping"), 0);
}

}  // namespace

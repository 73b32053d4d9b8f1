// The touch-input kit's per-frame edges and the wall clock's date arithmetic.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/WallClock.h"

using engine::DateTime;
using engine::TouchInput;

namespace {

TEST(TouchInput, APressCountsAsWentDownForExactlyTheFrameAfterIt) {
    TouchInput input;
    input.press("Jump");
    EXPECT_FALSE(input.wentDown("Jump"));  // seen from the next frame on
    input.beginFrame();
    EXPECT_TRUE(input.wentDown("Jump"));
    EXPECT_TRUE(input.held("Jump"));
    input.press("Jump");  // still held: no new edge
    input.beginFrame();
    EXPECT_FALSE(input.wentDown("Jump"));
    input.release("Jump");
    input.beginFrame();
    EXPECT_TRUE(input.wentUp("Jump"));
    EXPECT_FALSE(input.held("Jump"));
}

TEST(TouchInput, AnAxisNameGoesDownInTheFrameItsValueLeavesZero) {
    TouchInput input;
    input.setAxis("Horizontal", 0.4f);
    input.beginFrame();
    EXPECT_TRUE(input.wentDown("Horizontal"));
    input.setAxis("Horizontal", -0.7f);  // moving, not leaving 0
    input.beginFrame();
    EXPECT_FALSE(input.wentDown("Horizontal"));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.7f);
    input.setAxis("Horizontal", 0.0f);
    input.setAxis("Horizontal", 3.0f);  // clamped, and a new edge after the return to 0
    input.beginFrame();
    EXPECT_TRUE(input.wentDown("Horizontal"));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
}

// A paused app's frames hand on the pointer changes alone (for the views over a paused app) and
// keep the buttons' edges for the game's next frame; nothing is handed on twice.
TEST(TouchInput, PausedFramesHandOnOnlyThePointerChanges) {
    engine::World world;
    TouchInput& input = world.service<TouchInput>();
    world.setPaused(true);
    input.press("Jump");
    input.pointerDown(TouchInput::kMouse, {10.0f, 20.0f});
    world.step(1.0 / 60);
    ASSERT_EQ(input.pointerInputs().size(), 1u);
    EXPECT_TRUE(input.pointersWhilePaused());
    EXPECT_FALSE(input.wentDown("Jump"));
    input.pointerUp(TouchInput::kMouse, {10.0f, 20.0f});
    world.setPaused(false);
    world.step(1.0 / 60);
    EXPECT_TRUE(input.wentDown("Jump"));
    ASSERT_EQ(input.pointerInputs().size(), 1u);
    EXPECT_EQ(input.pointerInputs()[0].kind, engine::PointerInput::Kind::Up);
    EXPECT_FALSE(input.pointersWhilePaused());
}

TEST(WallClock, TicksRoundTripAcrossCalendarEdges) {
    const DateTime cases[] = {
        {1, 1, 1, 0, 0, 0},        {1970, 1, 1, 0, 0, 0},   {2000, 2, 29, 23, 59, 59},
        {2024, 12, 31, 23, 59, 59}, {2026, 12, 26, 7, 41, 46}, {2100, 3, 1, 12, 0, 0},
    };
    for (const DateTime& d : cases) {
        EXPECT_EQ(DateTime::fromTicks(d.ticks()), d) << d.text();
    }
    EXPECT_EQ(DateTime({1, 1, 1, 0, 0, 0}).ticks(), 0);
    // 1970-01-01 lies 62135596800 s after 0001-01-01.
    EXPECT_EQ(DateTime({1970, 1, 1, 0, 0, 0}).ticks(), 621355968000000000LL);
    // The day after 28 February of a leap year is the 29th; of 1900 (no leap year) 1 March.
    EXPECT_EQ(DateTime::fromTicks(DateTime({2024, 2, 28, 0, 0, 0}).ticks() + 864000000000LL).day, 29);
    EXPECT_EQ(DateTime::fromTicks(DateTime({1900, 2, 28, 0, 0, 0}).ticks() + 864000000000LL).month, 3);
}

TEST(WallClock, AFixedClockMovesOnlyWhenAdvanced) {
    engine::WallClock clock;
    clock.setFixed({2026, 12, 31, 23, 0, 0});
    EXPECT_EQ(clock.now().text(), "2026-12-31 23:00:00");
    clock.advance(2 * 3600.0);
    EXPECT_EQ(clock.now().text(), "2027-01-01 01:00:00");
}

// A move past either end of the dates stops there with one error line (the arithmetic would otherwise
// overflow 64 bits); one that is not a number leaves the clock alone; the clock keeps working afterwards.
TEST(WallClock, AnAbsurdMoveStopsAtTheEndOfTheDatesWithOneErrorLine) {
    struct Case {
        const char* name;
        double seconds;
        const char* after;
    };
    const Case cases[] = {
        {"a trillion hours", 1e12 * 3600.0, "9999-12-31 23:59:59"},
        {"the largest double", std::numeric_limits<double>::max(), "9999-12-31 23:59:59"},
        {"infinity", std::numeric_limits<double>::infinity(), "9999-12-31 23:59:59"},
        {"back past the first day", -1e12 * 3600.0, "0001-01-01 00:00:00"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "0001-01-01 00:00:00"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "2026-12-31 23:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        engine::WallClock clock;
        clock.setFixed({2026, 12, 31, 23, 0, 0});
        clock.advance(c.seconds);
        EXPECT_EQ(clock.now().text(), c.after);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains("wall clock"));
        // A second absurd move on top of the first stays at the end too.
        clock.advance(c.seconds);
        EXPECT_EQ(clock.now().text(), c.after);
        // From the end, a sound move back is a sound move.
        clock.setFixed({2026, 12, 31, 23, 0, 0});
        clock.advance(3600.0);
        EXPECT_EQ(clock.now().text(), "2027-01-01 00:00:00");
    }
    // The system clock saturates the same way.
    engine::LogCapture log;
    engine::WallClock system;
    system.advance(1e30);
    EXPECT_EQ(system.now().text(), "9999-12-31 23:59:59");
    system.advance(-1e30);
    EXPECT_EQ(system.now().text(), "0001-01-01 00:00:00");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
}

}  // namespace

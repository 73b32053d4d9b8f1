#pragma once
// The wall clock as a local date-time, injectable so tests and scenarios can move it.

#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // 100-nanosecond ticks since 0001-01-01 00:00:00: the 64-bit stored form.
    std::int64_t ticks() const;
    static DateTime fromTicks(std::int64_t ticks);
    std::string text() const;  // "2026-12-26 07:41:46"
    auto operator<=>(const DateTime&) const = default;
};

class WallClock {
public:
    // The local time now, plus whatever the clock was moved forward by; dates run from 0001-01-01 to
    // 9999-12-31 23:59:59 and the clock stops at either end.
    DateTime now() const;
    // Fixes the clock at a moment (tests); advance() then moves it.
    void setFixed(const DateTime& moment);
    // A move past either end of the dates stops there and logs an error line; one that is not a
    // number leaves the clock alone and logs one.
    void advance(double seconds);
    void useSystem();

private:
    std::int64_t baseTicks() const;  // the fixed moment or the local time, without the offset

    bool fixed_ = false;
    std::int64_t fixedTicks_ = 0;
    std::int64_t offsetTicks_ = 0;
};

}  // namespace engine

#pragma once
// The wall clock as a local date-time, injectable so tests and scenarios can move it.

#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // 100-nanosecond ticks since 0001-01-01 00:00:00 of the same (local) calendar.
    std::int64_t ticks() const;
    static DateTime fromTicks(std::int64_t ticks);  // clamped to 0001-01-01 .. 9999-12-31 23:59:59

    // The 64-bit stored form of this local moment: bits 63 and 62 hold the kind mark 1 and 0 (a local
    // time), bits 61 to 0 the moment in universal time, in ticks since 0001-01-01, converted with the
    // local offset from universal time in force at that moment (a moment before the start of the
    // ticks wraps by 2^62). The number is negative because bit 63 is set.
    std::int64_t storedForm() const;
    // The local moment of a stored form: bits 61 to 0 (less 2^62 when they lie within a day of it, a
    // moment wrapped at the start) converted back to local time with the offset in force then.
    static DateTime fromStoredForm(std::int64_t stored);
    std::string text() const;  // "2026-12-26 07:41:46"
    // This moment moved by `seconds` on the same calendar (whole seconds, cut towards zero), stopping
    // at either end of the dates; a move that is not a number leaves it as it is.
    DateTime plusSeconds(double seconds) const;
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

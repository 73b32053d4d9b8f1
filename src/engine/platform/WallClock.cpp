// The local wall clock and its 64-bit tick form.

#include "engine/platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The last tick of 9999-12-31: the clock's dates run from 0001-01-01 to there, which keeps every sum
// of a date and an offset inside 64 bits.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

std::int64_t clampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, kMaxTicks); }

// Days from 0001-01-01 to the given date in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;  // shift epoch to 0001-01-01
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z -= 719162;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

std::int64_t DateTime::ticks() const {
    std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

DateTime DateTime::fromTicks(std::int64_t ticks) {
    std::int64_t seconds = ticks / kTicksPerSecond;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::int64_t WallClock::baseTicks() const {
    if (fixed_) return fixedTicks_;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return clampTicks(d.ticks());
}

// Both terms lie within [-kMaxTicks, kMaxTicks], so the sum cannot overflow.
DateTime WallClock::now() const { return DateTime::fromTicks(clampTicks(baseTicks() + offsetTicks_)); }

void WallClock::setFixed(const DateTime& moment) {
    fixed_ = true;
    fixedTicks_ = clampTicks(moment.ticks());
    offsetTicks_ = 0;
}

void WallClock::advance(double seconds) {
    const std::int64_t base = baseTicks();
    // Worked out in floating point, where nothing overflows, and only then converted: a move that
    // would leave the span of dates stops at its end.
    const double target = static_cast<double>(base + offsetTicks_) + seconds * static_cast<double>(kTicksPerSecond);
    if (std::isnan(target)) {
        log::error("wall clock not moved: a move of " + std::to_string(seconds) + " seconds is not a number");
        return;
    }
    const bool past = target < 0.0 || target >= static_cast<double>(kMaxTicks);
    const std::int64_t to = target < 0.0 ? 0 : past ? kMaxTicks : static_cast<std::int64_t>(target);
    if (past)
        log::error("wall clock moved by " + std::to_string(seconds) + " seconds, past the span of dates; it stops at " +
                   DateTime::fromTicks(to).text());
    offsetTicks_ = to - base;
}

void WallClock::useSystem() {
    fixed_ = false;
    offsetTicks_ = 0;
}

}  // namespace engine

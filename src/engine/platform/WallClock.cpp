// The local wall clock and its 64-bit tick form.

#include "engine/platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Seconds from 0001-01-01 to 1970-01-01, where the C library counts from.
constexpr std::int64_t kUnixEpochSeconds = 62'135'596'800;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
constexpr std::int64_t kTwoTo62 = std::int64_t{1} << 62;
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

// The local offset from universal time, in seconds, in force at the universal moment `utcSeconds`
// (seconds since 1970): what the C library's time-zone rules say, 0 where they say nothing.
std::int64_t offsetAtUniversal(std::int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// The universal moment (seconds since 1970) of a local date-time, with the offset in force then. A
// local time that a clock change skips or repeats is taken as the C library takes it.
std::int64_t universalOfLocal(const DateTime& d) {
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_hour = d.hour;
    local.tm_min = d.minute;
    local.tm_sec = d.second;
    local.tm_isdst = -1;
    const std::int64_t asIfUniversal = d.ticks() / kTicksPerSecond - kUnixEpochSeconds;
    const std::time_t t = std::mktime(&local);
    // mktime's -1 is also a real moment; a result that lies more than a day off the local fields
    // is a failure, and the zone is then taken as universal time.
    if (t == static_cast<std::time_t>(-1) && std::llabs(asIfUniversal + 1) > 86'400) return asIfUniversal;
    return static_cast<std::int64_t>(t);
}

}  // namespace

std::int64_t DateTime::storedForm() const {
    std::int64_t utcTicks = (universalOfLocal(*this) + kUnixEpochSeconds) * kTicksPerSecond;
    if (utcTicks < 0) utcTicks += kTwoTo62;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | kLocalKind);
}

DateTime DateTime::fromStoredForm(std::int64_t stored) {
    std::int64_t utcTicks = static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) & (kTwoTo62 - 1));
    if (utcTicks > kTwoTo62 - 1 - kTicksPerDay) utcTicks -= kTwoTo62;
    // Beyond the span of dates the offset of its end serves; the result is clamped to the span anyway.
    const std::int64_t utcSeconds = std::clamp<std::int64_t>(utcTicks / kTicksPerSecond, 0, kMaxTicks / kTicksPerSecond);
    const std::int64_t offset = offsetAtUniversal(utcSeconds - kUnixEpochSeconds);
    // Both terms are far inside 64 bits: ticks stay below 2^62 and the offset below a day.
    return fromTicks(utcTicks + offset * kTicksPerSecond);
}

std::int64_t DateTime::ticks() const {
    std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

DateTime DateTime::fromTicks(std::int64_t ticks) {
    ticks = clampTicks(ticks);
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

DateTime DateTime::plusSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    // In floating point, where nothing overflows; the clamp brings it back into the span.
    const double target = static_cast<double>(ticks()) + std::trunc(seconds) * static_cast<double>(kTicksPerSecond);
    if (target <= 0.0) return fromTicks(0);
    if (target >= static_cast<double>(kMaxTicks)) return fromTicks(kMaxTicks);
    return fromTicks(static_cast<std::int64_t>(target));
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
    // Rounded, not cut: moves by frame times that are no whole number of ticks do not fall behind.
    const std::int64_t to = target < 0.0 ? 0 : past ? kMaxTicks : std::llround(target);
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

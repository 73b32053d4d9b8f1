// The wall clock's 64-bit stored form: the kind mark, the conversion to universal time with the local
// offset in force, and the way back, in zones with and without summer time. The zone is set here;
// CTest also runs these tests with TZ set from outside (so the process's own zone is not universal).

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/WallClock.h"

using engine::DateTime;

namespace {

constexpr std::int64_t kTicksPerHour = 36'000'000'000LL;

// Sets TZ for the scope, and puts back what the process had.
class Zone {
public:
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~Zone() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(StoredForm, MarksLocalTimeAndHoldsTheUniversalMoment) {
    struct Case {
        const char* tz;
        DateTime local;
        std::int64_t offsetHoursTimes2;  // the offset from universal time then, in half hours
    };
    const Case cases[] = {
        {"UTC0", {2026, 1, 1, 0, 0, 0}, 0},
        {"IST-5:30", {2026, 1, 1, 0, 0, 0}, 11},
        {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 15, 12, 0, 0}, -10},  // winter: 5 hours behind
        {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 15, 12, 0, 0}, -8},   // summer: 4 hours behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.local.text());
        Zone zone(c.tz);
        const std::int64_t stored = c.local.storedForm();
        EXPECT_LT(stored, 0);  // bit 63 set
        const auto bits = static_cast<std::uint64_t>(stored);
        EXPECT_EQ(bits >> 62, 2u);  // the kind mark 1, 0
        const std::int64_t universal = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 62) - 1));
        EXPECT_EQ(universal, c.local.ticks() - c.offsetHoursTimes2 * kTicksPerHour / 2);
        EXPECT_EQ(DateTime::fromStoredForm(stored), c.local);
    }
    // The number itself, for 2026-01-01 00:00 in universal time and in a zone 5:30 ahead.
    {
        Zone zone("UTC0");
        EXPECT_EQ(DateTime({2026, 1, 1, 0, 0, 0}).storedForm(), -8584343812854775808LL);
    }
    {
        Zone zone("IST-5:30");
        EXPECT_EQ(DateTime({2026, 1, 1, 0, 0, 0}).storedForm(), -8584344010854775808LL);
    }
}

TEST(StoredForm, ReadsAMomentWrittenInAnotherZoneAsTheSameInstant) {
    std::int64_t stored = 0;
    {
        Zone zone("UTC0");
        stored = DateTime({2026, 3, 1, 12, 0, 0}).storedForm();
    }
    Zone zone("IST-5:30");
    EXPECT_EQ(DateTime::fromStoredForm(stored).text(), "2026-03-01 17:30:00");
}

TEST(StoredForm, TheEdgesOfTheTicksWrapAndClampInsteadOfOverflowing) {
    Zone zone("IST-5:30");
    // The first local moment lies before the first universal tick: it wraps by 2^62 and reads back.
    const DateTime first{1, 1, 1, 0, 0, 0};
    EXPECT_EQ(DateTime::fromStoredForm(first.storedForm()), first);
    // Any number reads as some moment within the span of dates, never past it.
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN, INT64_MAX, std::int64_t{42}}) {
        const DateTime d = DateTime::fromStoredForm(n);
        EXPECT_GE(d.year, 1) << n;
        EXPECT_LE(d.year, 9999) << n;
    }
}

TEST(DateTimeMove, AddsWholeSecondsAndStopsAtTheEndsOfTheDates) {
    const DateTime d{2026, 12, 31, 23, 0, 0};
    EXPECT_EQ(d.plusSeconds(24 * 3600.0).text(), "2027-01-01 23:00:00");
    EXPECT_EQ(d.plusSeconds(-3600.5).text(), "2026-12-31 22:00:00");  // cut towards zero
    EXPECT_EQ(d.plusSeconds(1e300).text(), "9999-12-31 23:59:59");
    EXPECT_EQ(d.plusSeconds(-1e300).text(), "0001-01-01 00:00:00");
    EXPECT_EQ(d.plusSeconds(std::nan("")), d);
}

}  // namespace

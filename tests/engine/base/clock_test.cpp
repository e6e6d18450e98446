// Clock texts: every real date of the four-digit years is read to its second,
// and a day the calendar does not have is refused with its reason.
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

using stagekit::Clock;

namespace {

// The process time zone for one test; the one before comes back afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied into a string before setenv, which may invalidate the pointer getenv gave. The
        // optional keeps an unset TZ apart from an empty one.
        if (const char* before = std::getenv("TZ")) before_ = before;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (before_) ::setenv("TZ", before_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        // The clock is shared by the whole process, so a time set by one test must not outlive it.
        Clock::useSystem();
    }

private:
    std::optional<std::string> before_;
};

// One row of the table. The label becomes part of the test's name, so it has to be unique and may
// hold only letters, digits and underscores.
struct DateCase {
    const char* label;
    const char* text;
    std::optional<std::int64_t> seconds;  // UTC; nothing when refused
    const char* why;                      // part of the refusal
};

// GoogleTest finds this through the namespace of DateCase and prints the text instead of the raw
// bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// The rows cover both sides of the leap rule: 2000 divides by 400 and has a 29 February, 1900
// divides by 100 but not by 400 and has none. As -1 is a valid result, a refusal needs an empty
// optional rather than a special number.
const DateCase kDates[] = {
    {"Feb29_2028_leap", "2028-02-29 10:00:00", 1835431200, ""},
    {"Feb29_2000_leap_century", "2000-02-29 00:00:00", 951782400, ""},
    {"LastSecondBefore1970", "1969-12-31 23:59:59", -1, ""},
    {"FirstDayOfYear0000", "0000-01-01 00:00:00", -62167219200, ""},
    {"LastSecondOfYear9999", "9999-12-31 23:59:59", 253402300799, ""},
    {"Feb29_2027_not_leap", "2027-02-29 10:00:00", std::nullopt, "February 2027 has 28 days"},
    {"Feb30_2027", "2027-02-30 10:00:00", std::nullopt, "February 2027 has 28 days"},
    {"Feb29_1900_century", "1900-02-29 00:00:00", std::nullopt, "February 1900 has 28 days"},
    {"Apr31", "2027-04-31 00:00:00", std::nullopt, "April 2027 has 30 days"},
    {"Day00", "2027-05-00 00:00:00", std::nullopt, "May 2027 has 31 days"},
    {"Month13", "2024-13-01 00:00:00", std::nullopt, "there is no month 13"},
    {"Month00", "2024-00-10 00:00:00", std::nullopt, "there is no month 00"},
    {"Hour24", "2024-03-05 24:00:00", std::nullopt, "is not a real time of day"},
    {"Minute60", "2024-03-05 23:60:00", std::nullopt, "is not a real time of day"},
    {"OneDigitFields", "2024-3-5 10:00:00", std::nullopt, "is not \"YYYY-MM-DD HH:MM:SS\""},
    {"IsoT", "2024-03-05T10:00:00", std::nullopt, "is not \"YYYY-MM-DD HH:MM:SS\""},
    {"TrailingBlank", "2024-03-05 10:00:00 ", std::nullopt, "is not \"YYYY-MM-DD HH:MM:SS\""},
    {"SignedYear", "+024-03-05 10:00:00", std::nullopt, "is not \"YYYY-MM-DD HH:MM:SS\""},
    {"Word", "tomorrow", std::nullopt, "is not \"YYYY-MM-DD HH:MM:SS\""},
};

class ClockDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ClockDates, InUtcAreReadToTheSecondOrRefusedWithTheirReason) {
    ZoneScope utc("UTC");
    const DateCase& c = GetParam();
    // A marker time: if setLocal refuses the text, now() must still read 42.
    Clock::setEpochSeconds(42);
    std::string why;
    const std::optional<std::int64_t> seconds = Clock::parseLocal(c.text, &why);
    EXPECT_EQ(seconds, c.seconds);
    EXPECT_EQ(Clock::setLocal(c.text), c.seconds.has_value());
    if (c.seconds) {
        EXPECT_EQ(Clock::now(), *c.seconds);
        EXPECT_EQ(Clock::localText(), c.text) << "the text reads back as written";
    } else {
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(Clock::now(), 42) << "a refused text leaves the clock as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClockDates, ::testing::ValuesIn(kDates),
                         [](const ::testing::TestParamInfo<DateCase>& i) { return std::string(i.param.label); });

TEST(ClockTime, LocalTextsFollowTheTimeZone) {
    // A POSIX zone gives what is added to local time to reach UTC, hence the minus sign for a zone
    // to the east: 09:00 less 9 hours is 00:00 UTC, second 0.
    ZoneScope tokyo("JST-9");  // nine hours east, written out so no zone files are needed
    EXPECT_EQ(Clock::parseLocal("1970-01-01 09:00:00"), 0);
    EXPECT_EQ(Clock::parseLocal("1970-01-01 08:59:59"), -1) << "one second before the epoch is no failure";
}

TEST(ClockTime, FramesAddUpExactlyFarFromTheEpoch) {
    ZoneScope utc("UTC");
    // In a single double, values near 253402300000 are about 0.00003 s apart, so each 1/60 s step
    // would be rounded and 216000 of them would fall about 0.88 s short of the hour. Starting at
    // -1 carries the count across the epoch.
    for (std::int64_t start : {std::int64_t{-1}, std::int64_t{253402300000}}) {
        Clock::setEpochSeconds(start);
        for (int i = 0; i < 60 * 3600; ++i) Clock::advance(1.0f / 60.0f);
        EXPECT_EQ(Clock::now(), start + 3600) << start;
    }
}

} // namespace

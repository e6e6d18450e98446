// The calendar the launch and the daily rewards read today's date from.
#include "shell/GameDate.h"
#include "shell/Globals.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Runs each test in a fixed zone (Central European, with summer time) and
// puts the process zone back afterwards.
class GameDateTest : public ::testing::Test {
protected:
    // The old zone is saved before the fixed one goes in, and tzset makes the C library take up
    // the new value. The reset matters because the zone offset is cached in a global, and one left
    // by an earlier test would be used as it stands.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
        tallydoo::resetGlobals();
        // A winter clock, so the zone's offset is one hour.
        ASSERT_TRUE(stagekit::Clock::setLocal("2015-01-10 12:00:00"));
    }
    void TearDown() override {
        // An empty optional means TZ was not set at all, and then it is removed rather than set.
        if (savedTz_) ::setenv("TZ", savedTz_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        stagekit::Clock::useSystem();
        tallydoo::resetGlobals();
    }
    // Seconds since 1970 for a wall-clock time in the test's zone. The date is passed as people
    // write it and shifted to what std::tm wants: 2015, 1, 4 becomes tm_year 115, tm_mon 0,
    // tm_mday 4. With tm_isdst at -1, mktime itself works out whether summer time holds on that
    // date.
    static std::int64_t local(int year, int month, int day, int h = 12, int m = 0, int s = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = h;
        tm.tm_min = m;
        tm.tm_sec = s;
        tm.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&tm));
    }
    // A date that is released with the test.
    static stagekit::RefPtr<GameDate> at(std::int64_t seconds, long micros = 0) {
        return stagekit::RefPtr<GameDate>(GameDate::createWithTimevalWithLocaltime(seconds, micros));
    }

private:
    std::optional<std::string> savedTz_;
};

} // namespace

// Days count from 1 but months and weekdays from 0, so the two bases must not be mixed.
TEST_F(GameDateTest, FieldsReadAsTheGameExpects) {
    auto date = at(local(2015, 1, 4, 10, 7, 9));
    EXPECT_EQ(date->getDay(), 4);
    EXPECT_EQ(date->getMonth(), 0);  // January
    EXPECT_EQ(date->getYear(), 2015);
    EXPECT_EQ(date->getWeek(), 0);   // a Sunday
    EXPECT_EQ(date->getHours(), 10);
    EXPECT_EQ(date->getMinutes(), 7);
    EXPECT_EQ(date->getSeconds(), 9);
}

TEST_F(GameDateTest, DescriptionListsTheNumbers) {
    auto date = at(local(2015, 3, 5, 10, 7, 9), 250000);
    // The month is printed as stored, so March shows as 2.
    EXPECT_EQ(date->description(), "2015 2 5 10 7 9 250000");
    // The 250000 microseconds add 0.25 to the whole seconds.
    EXPECT_DOUBLE_EQ(date->getTime(), static_cast<double>(local(2015, 3, 5, 10, 7, 9)) + 0.25);
}

TEST_F(GameDateTest, MonthLengthsFollowTheGregorianCalendar) {
    struct Case { int year, month, days; };
    for (const Case c : {Case{2015, 2, 28}, Case{2016, 2, 29}, Case{2100, 2, 28}, Case{2000, 2, 29},
                         Case{2400, 2, 29}, Case{1900, 2, 28}, Case{2015, 1, 31}, Case{2015, 4, 30},
                         Case{2015, 7, 31}, Case{2015, 8, 31}, Case{2015, 9, 30}, Case{2015, 12, 31}}) {
        auto date = at(local(c.year, 6, 15));
        // getNoofDays takes months from 1 to 12, unlike getMonth, and the year from the date
        // itself. 1900 and 2100 divide by 100 but not by 400, so their February has 28 days; 2000
        // and 2400 give 29.
        EXPECT_EQ(date->getNoofDays(c.month), c.days) << c.year << "-" << c.month;
    }
    auto date = at(local(2015, 6, 15));
    EXPECT_EQ(date->getNoofDays(0), 0);
    EXPECT_EQ(date->getNoofDays(13), 0);
}

TEST_F(GameDateTest, DatesAfter2038StayRight) {
    const std::int64_t seconds = local(2040, 7, 1, 23, 30);
    // Makes sure the date lies past the signed 32-bit range, or the checks below would prove
    // nothing.
    ASSERT_GT(seconds, std::int64_t{INT32_MAX});
    auto date = at(seconds);
    EXPECT_EQ(date->getYear(), 2040);
    EXPECT_EQ(date->getMonth(), 6);
    EXPECT_EQ(date->getDay(), 1);
    EXPECT_EQ(date->getHours(), 23);
    EXPECT_EQ(date->localSeconds, seconds);
    // The date is in summer, yet one hour is taken off: the offset comes from the winter game
    // clock, not from the date.
    EXPECT_EQ(date->utcSeconds, seconds - 3600);

    auto later = GameDate::create();
    // This day lies just past the unsigned 32-bit range as well. setTime drops the 0.9 and returns
    // the whole seconds.
    EXPECT_DOUBLE_EQ(later->setTime(static_cast<double>(local(2106, 2, 8)) + 0.9), static_cast<double>(local(2106, 2, 8)));
    EXPECT_EQ(later->getYear(), 2106);
    EXPECT_EQ(later->getMonth(), 1);
    EXPECT_EQ(later->getDay(), 8);
}

TEST_F(GameDateTest, TheCurrentTimeComesFromTheGameClock) {
    ASSERT_TRUE(stagekit::Clock::setLocal("2031-12-29 08:15:00"));
    stagekit::RefPtr<GameDate> today(GameDate::createWithCurrentTime());
    EXPECT_EQ(today->getDay(), 29);
    EXPECT_EQ(today->getMonth(), 11);
    EXPECT_EQ(today->getYear(), 2031);
    EXPECT_EQ(today->getMicroseconds(), 0);
}

TEST_F(GameDateTest, TheZoneOffsetIsReadOnceAndCanBeOverridden) {
    EXPECT_EQ(GameDate::timezoneOffset, GameDate::kUnknownOffset);
    EXPECT_EQ(GameDate::sharedTimezoneOffset(), 3600);
    ASSERT_TRUE(stagekit::Clock::setLocal("2015-07-10 12:00:00"));
    EXPECT_EQ(GameDate::sharedTimezoneOffset(), 3600);  // cached, not re-read in summer

    auto date = at(local(2015, 1, 10, 12));
    // The override keeps utcSeconds and moves the local side. The two were 3600 apart at 12:00, so
    // 7200 makes it 13:00.
    date->setTimezoneOffset(7200);
    EXPECT_EQ(date->getTimezoneOffset(), 7200);
    EXPECT_EQ(date->localSeconds, date->utcSeconds + 7200);
    EXPECT_EQ(date->getHours(), 13);
}

TEST_F(GameDateTest, EditedDatesSyncBothWays) {
    auto date = at(local(2015, 1, 31, 12));
    date->localTime.tm_mday += 1;  // one day on: 1 February
    // The sync normalises day 32 of January to 1 February and works out the UTC side again.
    date->syncFromLocalDate();
    EXPECT_EQ(date->getMonth(), 1);
    EXPECT_EQ(date->getDay(), 1);
    EXPECT_EQ(date->utcSeconds, date->localSeconds - 3600);

    // The first sync refreshed utcTime too, so this edit starts from 1 February, and one hour less
    // there turns local 12:00 into 11:00.
    date->utcTime.tm_hour -= 1;
    date->syncFromUTCDate();
    EXPECT_EQ(date->localSeconds, local(2015, 2, 1, 11));
}

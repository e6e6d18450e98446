#pragma once
// Today's date as the launch, the main menu and the daily rewards read it:
// one clock reading in local time and in UTC. Seconds are 64-bit, so dates
// after January 2038 stay right.
#include "engine/base/Ref.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>

class GameDate : public stagekit::Ref {
public:
    // The time-zone offset in seconds east of UTC, read once on first use.
    static constexpr int kUnknownOffset = INT_MAX;
    static int timezoneOffset;

    static GameDate* create();
    static GameDate* createWithCurrentTime();
    static GameDate* createWithTimevalWithLocaltime(std::int64_t seconds, long microseconds);

    virtual bool init() { return true; }
    virtual bool initWithCurrentTime();

    void setTimevalWithLocaltime(std::int64_t seconds, long microseconds);
    void syncFromLocalTime();
    void syncFromLocalDate();
    void syncFromUTCTime();
    void syncFromUTCDate();

    double getTime() const;
    double setTime(double seconds);
    static int sharedTimezoneOffset();
    int getTimezoneOffset() const { return sharedTimezoneOffset(); }
    void setTimezoneOffset(int offset);

    long getMicroseconds() const { return microseconds; }
    int getSeconds() const { return localTime.tm_sec; }
    int getMinutes() const { return localTime.tm_min; }
    int getHours() const { return localTime.tm_hour; }
    int getDay() const { return localTime.tm_mday; }    // 1-31
    int getWeek() const { return localTime.tm_wday; }   // 0-6, Sunday = 0
    int getMonth() const { return localTime.tm_mon; }   // 0-11, January = 0
    int getYear() const { return localTime.tm_year + 1900; }
    // Days of month 1-12 of this date's year (Gregorian leap years); 0 outside 1-12.
    int getNoofDays(int month) const;
    // "year month(0-11) day hours minutes seconds microseconds".
    std::string description() const;

    std::int64_t localSeconds = 0;
    long microseconds = 0;
    std::int64_t utcSeconds = 0;
    std::tm localTime{};
    std::tm utcTime{};
};

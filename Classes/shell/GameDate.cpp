/*
 * Keeps one moment in four forms: seconds and calendar fields, each for local time and for UTC.
 * Whichever form changes, the matching sync method recomputes the others from it, so a change to a
 * form must be followed by its sync. The two sides differ by an offset shared by all dates.
 */
#include "shell/GameDate.h"

#include "engine/base/Clock.h"

#include <chrono>
#include <cstdio>

int GameDate::timezoneOffset = GameDate::kUnknownOffset;

namespace {

std::tm localBreakdown(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// Also brings the fields back into range (the 32nd of January is the 1st of February).
std::int64_t localToSeconds(std::tm& tm) {
    return static_cast<std::int64_t>(mktime(&tm));
}

// The sub-second part of the reading. A clock set by a test or the headless
// driver has whole seconds only.
long microsecondsNow() {
    if (stagekit::Clock::isSet()) return 0;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps only what lies past the whole second: 5250000 microseconds give 250000.
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(since).count() % 1000000);
}

// 2024 and 2000 are leap years, 1900 is not: centuries count only when 400 divides them.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

GameDate* GameDate::create() {
    auto* date = new GameDate();
    date->init();
    date->autorelease();
    return date;
}

GameDate* GameDate::createWithCurrentTime() {
    auto* date = new GameDate();
    date->initWithCurrentTime();
    date->autorelease();
    return date;
}

GameDate* GameDate::createWithTimevalWithLocaltime(std::int64_t seconds, long micros) {
    auto* date = new GameDate();
    date->setTimevalWithLocaltime(seconds, micros);
    date->autorelease();
    return date;
}

bool GameDate::initWithCurrentTime() {
    init();
    localSeconds = stagekit::Clock::now();
    microseconds = microsecondsNow();
    syncFromLocalTime();
    return true;
}

void GameDate::setTimevalWithLocaltime(std::int64_t seconds, long micros) {
    localSeconds = seconds;
    microseconds = micros;
    syncFromLocalTime();
}

void GameDate::syncFromLocalTime() {
    localTime = localBreakdown(localSeconds);
    // Both breakdowns use the local zone, so the offset is taken off first. With an offset of
    // 3600, local fields of 12:00 give UTC fields of 11:00.
    utcSeconds = localSeconds - sharedTimezoneOffset();
    utcTime = localBreakdown(utcSeconds);
}

void GameDate::syncFromLocalDate() {
    // mktime also normalises localTime in place, so only the UTC side needs a new breakdown.
    localSeconds = localToSeconds(localTime);
    utcSeconds = localSeconds - sharedTimezoneOffset();
    utcTime = localBreakdown(utcSeconds);
}

void GameDate::syncFromUTCTime() {
    utcTime = localBreakdown(utcSeconds);
    localSeconds = utcSeconds + sharedTimezoneOffset();
    localTime = localBreakdown(localSeconds);
}

void GameDate::syncFromUTCDate() {
    utcSeconds = localToSeconds(utcTime);
    localSeconds = utcSeconds + sharedTimezoneOffset();
    localTime = localBreakdown(localSeconds);
}

double GameDate::getTime() const {
    return static_cast<double>(localSeconds) + static_cast<double>(microseconds) / 1000000.0;
}

double GameDate::setTime(double seconds) {
    // The cast drops the fraction: 12.75 is stored and returned as 12.
    localSeconds = static_cast<std::int64_t>(seconds);
    syncFromLocalTime();
    return static_cast<double>(localSeconds);
}

int GameDate::sharedTimezoneOffset() {
    // The system's offset is read on first need and then kept, until setTimezoneOffset replaces
    // it.
    if (timezoneOffset == kUnknownOffset)
        timezoneOffset = static_cast<int>(stagekit::Clock::localNow().tm_gmtoff);
    return timezoneOffset;
}

void GameDate::setTimezoneOffset(int offset) {
    // The UTC moment stays fixed and the local side moves: going from 0 to 3600 puts localSeconds
    // an hour later. The offset is static, but only this date is recomputed here; others take it
    // up at their next sync.
    timezoneOffset = offset;
    syncFromUTCTime();
}

// Months count from 1, so a month counted from 0 needs one added; a number outside 1 to 12 gives
// 0. February depends on this date's own year.
int GameDate::getNoofDays(int month) const {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return isLeapYear(getYear()) ? 29 : 28;
    default: return 0;
    }
}

std::string GameDate::description() const {
    // Six ints of up to 11 characters, a long of up to 20, six spaces and the terminator come to
    // 93.
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %ld", getYear(), getMonth(), getDay(), getHours(),
                  getMinutes(), getSeconds(), microseconds);
    return text;
}

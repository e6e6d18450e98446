#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace stagekit {

// The one seam for wall-clock time. In play it follows the system clock; tests
// and the headless driver set it, and it then advances with game time.
class Clock {
public:
    // Seconds since the epoch (64-bit, good past 2038).
    static std::int64_t now();
    // Local broken-down time of `now()` in the process time zone (TZ).
    static std::tm localNow();
    // Fix the clock to a local time; returns false if the text is not "YYYY-MM-DD HH:MM:SS".
    static bool setLocal(const std::string& text);
    static void setEpochSeconds(std::int64_t seconds);
    // Advance a set clock by game time (no effect while following the system).
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isSet();
};

} // namespace stagekit

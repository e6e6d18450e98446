#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace stagekit {

// The one seam for wall-clock time. In play it follows the system clock; tests
// and the headless driver set it, and it then advances with game time.
class Clock {
public:
    // Seconds since the epoch (64-bit, good past 2038 and before 1970).
    static std::int64_t now();
    // Local broken-down time of `now()` in the process time zone (TZ).
    static std::tm localNow();
    // `now()` in local time as "YYYY-MM-DD HH:MM:SS".
    static std::string localText();
    // Reads "YYYY-MM-DD HH:MM:SS" as a local time: years 0000 to 9999, and only
    // days the calendar has (no 30 February, 29 February in leap years only).
    // On failure returns nothing and, when asked, why, worded to follow the
    // quoted text (`is not a real date: February 2027 has 28 days`).
    static std::optional<std::int64_t> parseLocal(const std::string& text, std::string* why = nullptr);
    // Fix the clock to a local time read by parseLocal; false leaves it as it was.
    static bool setLocal(const std::string& text, std::string* why = nullptr);
    static void setEpochSeconds(std::int64_t seconds);
    // Advance a set clock by game time (no effect while following the system).
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isSet();
};

} // namespace stagekit

#include "engine/base/Clock.h"

#include <cstdio>

namespace stagekit {
namespace {
bool fixed = false;
double fixedSeconds = 0;
} // namespace

std::int64_t Clock::now() {
    if (fixed) return static_cast<std::int64_t>(fixedSeconds);
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::tm Clock::localNow() {
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

bool Clock::setLocal(const std::string& text) {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return false;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    setEpochSeconds(static_cast<std::int64_t>(t));
    return true;
}

void Clock::setEpochSeconds(std::int64_t seconds) {
    fixed = true;
    fixedSeconds = static_cast<double>(seconds);
}

void Clock::advance(double seconds) {
    if (fixed) fixedSeconds += seconds;
}

void Clock::useSystem() { fixed = false; }
bool Clock::isSet() { return fixed; }

} // namespace stagekit

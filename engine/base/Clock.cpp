#include "engine/base/Clock.h"

#include <cmath>
#include <cstdio>

namespace stagekit {
namespace {
bool fixed = false;
// Whole seconds and the part of a second apart, so that frames of 1/60 s add
// up exactly as far from 1970 as the year 9999.
std::int64_t fixedWhole = 0;
double fixedFraction = 0;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

struct Fields {
    int year, month, day, hour, minute, second;
};

// Exactly "YYYY-MM-DD HH:MM:SS", every digit in its place.
std::optional<Fields> readFields(const std::string& t) {
    constexpr char kShape[] = "0000-00-00 00:00:00";
    if (t.size() != sizeof kShape - 1) return std::nullopt;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool digit = t[i] >= '0' && t[i] <= '9';
        if (kShape[i] == '0' ? !digit : t[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t width) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i) v = v * 10 + (t[i] - '0');
        return v;
    };
    return Fields{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
}

std::string twoDigits(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

// Why the fields name no moment, or empty when they do. A leap second (:60)
// is let through as it always was; mktime carries it into the next minute.
std::string fieldFault(const Fields& f) {
    if (f.month < 1 || f.month > 12) return "is not a real date: there is no month " + twoDigits(f.month);
    if (f.day < 1 || f.day > daysInMonth(f.year, f.month))
        return "is not a real date: " + std::string(kMonthNames[f.month - 1]) + " " + std::to_string(f.year) +
               " has " + std::to_string(daysInMonth(f.year, f.month)) + " days";
    if (f.hour > 23 || f.minute > 59 || f.second > 60)
        return "is not a real time of day (hours 00-23, minutes 00-59, seconds 00-60)";
    return {};
}
} // namespace

std::int64_t Clock::now() {
    if (fixed) return fixedWhole;
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::tm Clock::localNow() {
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::string Clock::localText() {
    const std::tm t = localNow();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::optional<std::int64_t> Clock::parseLocal(const std::string& text, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::int64_t> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const std::optional<Fields> f = readFields(text);
    if (!f) return fail("is not \"YYYY-MM-DD HH:MM:SS\"");
    if (std::string fault = fieldFault(*f); !fault.empty()) return fail(fault);
    std::tm tm{};
    tm.tm_year = f->year - 1900;
    tm.tm_mon = f->month - 1;
    tm.tm_mday = f->day;
    tm.tm_hour = f->hour;
    tm.tm_min = f->minute;
    tm.tm_sec = f->second;
    tm.tm_isdst = -1;
    // -1 is also one second before 1970 (UTC): mktime's own failure is told
    // apart by the weekday it fills in only on success.
    tm.tm_wday = -1;
    const std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return fail("cannot be read in this time zone");
    return static_cast<std::int64_t>(t);
}

bool Clock::setLocal(const std::string& text, std::string* why) {
    const std::optional<std::int64_t> seconds = parseLocal(text, why);
    if (!seconds) return false;
    setEpochSeconds(*seconds);
    return true;
}

void Clock::setEpochSeconds(std::int64_t seconds) {
    fixed = true;
    fixedWhole = seconds;
    fixedFraction = 0;
}

void Clock::advance(double seconds) {
    if (!fixed) return;
    fixedFraction += seconds;
    const double whole = std::floor(fixedFraction);
    fixedWhole += static_cast<std::int64_t>(whole);
    fixedFraction -= whole;
}

void Clock::useSystem() { fixed = false; }
bool Clock::isSet() { return fixed; }

} // namespace stagekit

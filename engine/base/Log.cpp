/*
 * Formats printf-style messages and passes each finished line to stderr, when echo is on, and then
 * to the observer, when one is set.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace stagekit {
namespace {
LogObserver& observer() {
    static LogObserver o;
    return o;
}
bool echoOn = true;

void emit(const char* tag, const char* format, va_list args) {
    va_list copy;
    // Measuring the length uses up the argument list it is given, so it works on a copy and leaves
    // `args` for the real formatting below.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    if (echoOn) std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
    if (observer()) observer()(tag, line);
}
} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit("stagekit", format, args);
    va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(tag ? tag : "", format, args);
    va_end(args);
}

void setLogObserver(LogObserver o) { observer() = std::move(o); }
void setLogEcho(bool echo) { echoOn = echo; }

} // namespace stagekit

#pragma once
#include <functional>
#include <string>

namespace stagekit {

// The platform log. Lines go to stderr (with their tag) and to an optional
// observer, which the automation driver uses to report them in its dumps.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogObserver = std::function<void(const std::string& tag, const std::string& line)>;
void setLogObserver(LogObserver observer);
// Lines are printed to stderr unless quietened (the scenario tests keep output short).
void setLogEcho(bool echo);

} // namespace stagekit

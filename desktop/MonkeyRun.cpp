/*
 * Plays a seeded run of random events on a launched game and reports how it went. The seed is
 * printed first, then the monkey plays while a callback runs the soak checks. A failed check comes
 * back as a value and gives status 1; a crash never returns, so handlers reach the run through a
 * shared pointer that is set only while it plays.
 */
#include "MonkeyRun.h"

#include "shell/SoakChecks.h"

#include "engine/automation/Driver.h"
#include "engine/automation/Monkey.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define TALLYDOO_SANITIZED 1
#endif

namespace tallydoo {
namespace {

// A crash or a sanitizer report ends the process before run() returns; what
// it was playing is still said, so the run can be replayed.
const stagekit::Monkey* playing = nullptr;

void sayWhereItStopped() {
    if (!playing) return;
    char line[160];
    // With the widest 64-bit numbers the line stays under 150 characters, so n is the length
    // really held in the buffer.
    const int n = std::snprintf(line, sizeof line, "monkey: CRASHED with seed %llu at event %ld; replay with --monkey %ld --seed %llu\n",
                                static_cast<unsigned long long>(playing->seed()), playing->eventsPlayed(),
                                playing->eventsPlayed(), static_cast<unsigned long long>(playing->seed()));
    if (n > 0) (void)!::write(STDOUT_FILENO, line, static_cast<std::size_t>(n));
}

void onCrash(int signal) {
    sayWhereItStopped();
    // Back to the default action first, so the raise ends the process with the original signal
    // instead of coming here again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchForCrashes(const stagekit::Monkey& monkey) {
    playing = &monkey;
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, onCrash);
#ifdef TALLYDOO_SANITIZED
    // A sanitizer can end the process without raising one of the signals above.
    __sanitizer_set_death_callback(sayWhereItStopped);
#endif
}
void printSize(const char* when, const SoakChecks::Size& s) {
    std::printf("monkey: %s %s\n", when, s.text().c_str());
}
} // namespace

int runMonkey(stagekit::Driver& driver, const Options& o) {
    const std::uint64_t seed = o.seed.value_or(1);
    std::printf("monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(seed), o.monkey);
    // A crash would lose text still buffered, and the crash line bypasses stdio.
    std::fflush(stdout);
    driver.frames(1);
    SoakChecks checks;
    stagekit::Monkey monkey(driver, seed, SoakChecks::monkeyGame());
    watchForCrashes(monkey);
    const auto started = std::chrono::steady_clock::now();
    const auto failure = monkey.run(o.monkey, [&] { return checks.check(); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The handlers stay installed, but monkey is a local: a later crash must not read it.
    playing = nullptr;
    printSize("start", checks.start());
    printSize("end  ", SoakChecks::size());
    printSize("peak ", checks.peak());
    std::printf("monkey: %ld events, %ld frames in %.1f s (%.0f events/s)\n", monkey.eventsPlayed(),
                monkey.framesPlayed(), seconds, seconds > 0 ? static_cast<double>(monkey.eventsPlayed()) / seconds : 0.0);
    if (failure) {
        std::printf("monkey: FAILED with seed %llu at event %ld (%s): %s\n",
                    static_cast<unsigned long long>(failure->seed), failure->event, failure->eventText.c_str(),
                    failure->what.c_str());
        std::printf("monkey: replay with --monkey %ld --seed %llu\n", failure->event,
                    static_cast<unsigned long long>(failure->seed));
        return 1;
    }
    std::printf("monkey: ok\n");
    return 0;
}

} // namespace tallydoo

#include "MonkeyRun.h"

#include "shell/SoakChecks.h"

#include "engine/automation/Driver.h"
#include "engine/automation/Monkey.h"

#include <chrono>
#include <cstdio>

namespace tallydoo {
namespace {
void printSize(const char* when, const SoakChecks::Size& s) {
    std::printf("monkey: %s %zu nodes, %zu pictures, %zu texture bytes\n", when, s.nodes, s.pictures, s.textureBytes);
}
} // namespace

int runMonkey(stagekit::Driver& driver, const Options& o) {
    const std::uint64_t seed = o.seed.value_or(1);
    std::printf("monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(seed), o.monkey);
    std::fflush(stdout);
    driver.frames(1);
    SoakChecks checks;
    stagekit::Monkey monkey(driver, seed, SoakChecks::monkeyGame());
    const auto started = std::chrono::steady_clock::now();
    const auto failure = monkey.run(o.monkey, [&] { return checks.check(); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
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

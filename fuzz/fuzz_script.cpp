// The bytes are a headless script. Reading and carrying it out line by line
// must never crash; a line that fails says why. No game is running, so the
// commands reach the engine's driver alone.

#include "ScriptRunner.h"

#include "engine/automation/Driver.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Game time is what makes a script slow, not what makes it crash: a wait or a
// frames line asking for more than a few seconds is skipped.
bool tooLong(const std::string& line) {
    std::istringstream words(line);
    std::string command, amount;
    words >> command >> amount;
    std::erase(amount, '"');
    if (command != "wait" && command != "frames") return false;
    const double n = std::strtod(amount.c_str(), nullptr);
    return !(n <= (command == "wait" ? 2.0 : 120.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static stagekit::Driver driver(stagekit::Driver::Options{"/tmp/tallydoo-fuzz-script", "", std::nullopt, 1, false});
    std::ostringstream out, err;
    tallydoo::ScriptRunner runner{driver, nullptr, out, err};
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; std::getline(in, line) && n < 64; ++n) {
        if (tooLong(line)) continue;
        std::string why;
        if (!runner.runLine(line, why) && why.empty()) std::abort();
    }
    driver.forgetLog();
    stagekit::AutoreleasePool::instance().drain();
    return 0;
}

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
    // The command ends where the script runner ends it: at a blank, a '#' or a
    // quote ("wait""120070" waits 120070 s).
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) return false;
    const std::size_t end = line.find_first_of(" \t\r#\"", start);
    const std::string command = line.substr(start, end - start);
    if (command != "wait" && command != "frames") return false;
    std::string rest = end == std::string::npos ? "" : line.substr(end);
    std::erase(rest, '"');
    std::istringstream words(rest);
    std::string amount;
    words >> amount;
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

#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace stagekit {
class Driver;
}

namespace tallydoo {

// Plays a QA script line by line on the driver. Dumps go to `out`; a line
// that cannot be carried out is reported on `err` as "NAME:LINE: why" and
// stops the script. Returns true when every line ran.
struct ScriptRunner {
    stagekit::Driver& driver;
    std::function<bool(const std::string& file, std::string& why)> screenshot;
    std::ostream& out;
    std::ostream& err;

    bool run(std::istream& in, const std::string& name);
    // One line (comments allowed); `why` is set when it fails.
    bool runLine(const std::string& line, std::string& why);

    // Every script command with its arguments and what it does, one table row
    // a line (as --help shows them).
    static void printCommands(std::ostream& out);
    static std::vector<std::string> commandNames();
};

} // namespace tallydoo

#pragma once
#include <functional>
#include <iosfwd>
#include <string>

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
};

// "YYYY-MM-DD HH:MM:SS" with plausible fields.
bool isClockText(const std::string& text);

} // namespace tallydoo

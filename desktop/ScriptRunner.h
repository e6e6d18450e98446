#pragma once
#include <functional>
#include <iosfwd>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace stagekit {
class Driver;
}

namespace tallydoo {

class HelpWriter;

// Plays a QA script line by line on the driver. Dumps go to `out`; a line
// that cannot be carried out is reported on `err` as "NAME:LINE: why" and
// stops the script. Returns true when every line ran.
//
// A script is UTF-8 text: a line longer than kLongestLine, or one holding a
// NUL byte or bytes that are not UTF-8 (a picture, /dev/zero), stops the run
// with that reason, never read into
// memory without end. A message quotes at most kQuotedAtMost bytes of what the
// line said.
struct ScriptRunner {
    static constexpr std::size_t kLongestLine = 64 * 1024;
    static constexpr std::size_t kQuotedAtMost = 200;

    stagekit::Driver& driver;
    std::function<bool(const std::string& file, std::string& why)> screenshot;
    std::ostream& out;
    std::ostream& err;

    bool run(std::istream& in, const std::string& name);
    // One line (comments allowed); `why` is set when it fails.
    bool runLine(const std::string& line, std::string& why);

    // Every script command with its arguments and what it does, one table row
    // a line (as --help shows them).
    static void printCommands(HelpWriter& help);
    static std::vector<std::string> commandNames();
    // `text` in double quotes, cut after kQuotedAtMost bytes with its length.
    static std::string quoted(std::string_view text);
};

} // namespace tallydoo

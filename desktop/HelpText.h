#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace tallydoo {

// One row of --help: `head` (a command or an option with its arguments) in the
// left column, `help` beside it, continuing under itself at each '\n'. A head
// too wide for the column puts the help on the next line.
inline void printHelpRow(std::ostream& out, std::string_view head, std::string_view help, std::size_t column) {
    std::string left = "  " + std::string(head);
    left += left.size() < column ? std::string(column - left.size(), ' ') : "\n" + std::string(column, ' ');
    for (std::size_t cut; (cut = help.find('\n')) != std::string_view::npos; help.remove_prefix(cut + 1)) {
        out << left << help.substr(0, cut) << '\n';
        left = std::string(column, ' ');
    }
    out << left << help << '\n';
}

} // namespace tallydoo

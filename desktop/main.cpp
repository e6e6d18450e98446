#include "Options.h"
#include "ScriptRunner.h"
#include "shell/ScreenTable.h"

#include "engine/base/Clock.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using tallydoo::Options;

// One command-line option: its name, the value it takes (empty for a switch),
// its help line, and what it does to the options; `why` follows the option's
// name in the one-line refusal.
struct Option {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    bool (*apply)(Options& o, const std::string& value, std::string& why);
};

bool setSeed(Options& o, const std::string& v, std::string& why) {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    if (ec != std::errc() || end != v.data() + v.size()) {
        why = "\"" + v + "\" is not a whole number";
        return false;
    }
    o.seed = seed;
    return true;
}

bool setClock(Options& o, const std::string& v, std::string& why) {
    std::string reason;
    if (!stagekit::Clock::parseLocal(v, &reason)) {
        why = "\"" + v + "\" " + reason;
        return false;
    }
    o.clock = v;
    return true;
}

bool setDraw(Options& o, const std::string& v, std::string& why) {
    if (v != "every" && v != "demand") {
        why = "\"" + v + "\" is not \"every\" or \"demand\"";
        return false;
    }
    o.drawEveryFrame = v == "every";
    return true;
}

bool setFps(Options& o, const std::string& v, std::string& why) {
    int fps = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
    if (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 240) {
        why = "\"" + v + "\" is not a whole number from 1 to 240";
        return false;
    }
    o.fps = fps;
    return true;
}

const Option kOptions[] = {
    {"--headless", "", "play a script with no window and no display",
     [](Options& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--data", "DIR",
     "folder of the store and the writable files (default\n"
     "./tallydoo-data); a second run on the same folder is a restart",
     [](Options& o, const std::string& v, std::string&) {
         o.dataDir = v;
         return true;
     }},
    {"--assets", "DIR", "where pictures, sounds and fonts are found (default:\nthe built assets)",
     [](Options& o, const std::string& v, std::string&) {
         o.assetDir = v;
         return true;
     }},
    {"--clock", "TEXT",
     "local wall-clock time at start, \"YYYY-MM-DD HH:MM:SS\"\n"
     "(time zone from TZ); it then runs with game time",
     setClock},
    {"--seed", "N", "fixes the random source (headless default 1)", setSeed},
    {"--script", "FILE", "the script to play; \"-\" (the default) reads standard input",
     [](Options& o, const std::string& v, std::string&) {
         o.script = v;
         return true;
     }},
    {"--draw", "WHEN",
     "headless: \"demand\" (the default) draws a frame only for a\n"
     "screenshot or a render texture; \"every\" draws each frame",
     setDraw},
    {"--fps", "N",
     "window: at most N frames a second (1 to 240, default 60)\n"
     "where the display does not hold the swap to its refresh",
     setFps},
};

void printHelp() {
    std::cout << R"(usage: tallydoo [--data DIR] [--assets DIR] [--seed N] [--fps N]
       tallydoo --headless [--data DIR] [--assets DIR] [--clock "YYYY-MM-DD HH:MM:SS"]
                [--seed N] [--draw demand|every] [--script FILE|-]

Without --headless, opens the game in a 1024 x 768 window: the mouse is a finger,
Esc or Backspace is the device back key, the digit keys (top row and keypad) and
Delete are keys the screen may answer, F11 toggles full screen.

With --headless, plays the real game with no window and no display, one script
line at a time (a '#' starts a comment):
)";
    tallydoo::ScriptRunner::printCommands(std::cout);
    std::cout << "Screens for open:";
    for (const auto& s : tallydoo::screenTable()) std::cout << ' ' << s.name;
    std::cout << "\nSettings for open:";
    for (const auto& p : tallydoo::screenSettingTable())
        std::cout << ' ' << p.name << '=' << p.lowest << '-' << p.highest;
    std::cout << "\nDesign points: 1024 x 768, origin at the lower left.\n\nOptions:\n";
    constexpr std::size_t kColumn = 17;
    for (const Option& o : kOptions) {
        std::string head = "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        head.resize(kColumn, ' ');
        std::string_view help = o.help;
        for (std::size_t cut; (cut = help.find('\n')) != std::string_view::npos; help.remove_prefix(cut + 1)) {
            std::cout << head << help.substr(0, cut) << '\n';
            head = std::string(kColumn, ' ');
        }
        std::cout << head << help << '\n';
    }
    std::cout << "  --help         this text\n\n"
                 "A script line that cannot be carried out is reported as \"FILE:LINE: why\" and the\n"
                 "run stops with exit status 1.\n";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.assetDir = TALLYDOO_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        const Option* option = nullptr;
        for (const Option& row : kOptions)
            if (row.name == arg) option = &row;
        if (!option) {
            std::fprintf(stderr, "tallydoo: unknown option \"%s\" (see --help)\n", arg.c_str());
            return 2;
        }
        std::string value, why;
        if (!option->value.empty()) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tallydoo: %s needs a value (see --help)\n", arg.c_str());
                return 2;
            }
            value = argv[++i];
        }
        if (!option->apply(o, value, why)) {
            std::fprintf(stderr, "tallydoo: %s %s\n", arg.c_str(), why.c_str());
            return 2;
        }
    }
    if (o.dataDir.empty()) o.dataDir = ".";
    return o.headless ? tallydoo::runHeadless(o) : tallydoo::runPlayer(o);
}

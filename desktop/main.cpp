#include "DataFolder.h"
#include "Forget.h"
#include "HelpText.h"
#include "Options.h"
#include "ProgressReport.h"
#include "ScriptRunner.h"
#include "shell/ScreenTable.h"

#include "engine/base/Clock.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using tallydoo::Options;
using tallydoo::RendererChoice;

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

// "cpu" or "gles"; `why` says what else was given.
bool parseRenderer(const std::string& v, RendererChoice& choice, std::string& why) {
    if (v != "cpu" && v != "gles") {
        why = "\"" + v + "\" is not \"cpu\" or \"gles\"";
        return false;
    }
    choice = v == "cpu" ? RendererChoice::Cpu : RendererChoice::Gles;
    return true;
}

bool setRenderer(Options& o, const std::string& v, std::string& why) { return parseRenderer(v, o.renderer, why); }

// Without --renderer, TALLYDOO_RENDERER in the environment chooses; a value it
// does not know is named and left to the automatic choice.
void rendererFromEnvironment(Options& o) {
    const char* v = std::getenv("TALLYDOO_RENDERER");
    if (o.renderer != RendererChoice::Automatic || !v || !*v) return;
    if (std::string why; !parseRenderer(v, o.renderer, why))
        std::fprintf(stderr, "tallydoo: TALLYDOO_RENDERER %s; the renderer is chosen as without it\n", why.c_str());
}

bool setProfile(Options& o, const std::string& v, std::string& why) {
    if (!tallydoo::isProfileName(v)) {
        why = "\"" + v + "\" is not a profile name: 1 to 32 letters, digits, - or _";
        return false;
    }
    o.profile = v;
    return true;
}

const Option kOptions[] = {
    {"--headless", "", "play a script with no window and no display",
     [](Options& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--data", "DIR",
     "folder of the store and the writable files (default: the\n"
     "profile's folder); a second run on the same folder is a restart",
     [](Options& o, const std::string& v, std::string& why) {
         // An empty folder name would quietly mean the default profile.
         if (v.empty()) return why = "\"\" is not a folder", false;
         o.dataDir = v;
         return true;
     }},
    {"--profile", "NAME",
     "one child's coins and stars, kept in\n"
     "$XDG_DATA_HOME/tallydoo/NAME (default \"default\")",
     setProfile},
    {"--list-profiles", "", "list the profiles with their coins and the last day played",
     [](Options& o, const std::string&, std::string&) {
         o.listProfiles = true;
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
    {"--monkey", "N",
     "headless: play N seeded random events (from --seed) in place\n"
     "of a script, checking the game after every frame",
     [](Options& o, const std::string& v, std::string& why) {
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.monkey);
         return (ec == std::errc() && end == v.data() + v.size() && o.monkey > 0) ||
                (why = "\"" + v + "\" is not a whole number above 0", false);
     }},
    {"--draw", "WHEN",
     "headless: \"demand\" (the default) draws a frame only for a\n"
     "screenshot or a render texture; \"every\" draws each frame",
     setDraw},
    {"--fps", "N",
     "window: at most N frames a second (1 to 240, default 60)\n"
     "where the display does not hold the swap to its refresh",
     setFps},
    {"--renderer", "WHO",
     "\"cpu\" draws with the processor alone, \"gles\" through OpenGL ES 2\n"
     "(also TALLYDOO_RENDERER); by default the window uses cpu where\n"
     "the GL driver is a software rasteriser, headless always cpu",
     setRenderer},
    {"--stats", "", "window: on closing, print the frames shown and how many a second,\n"
     "since start and, after a SIGUSR1, since that signal",
     [](Options& o, const std::string&, std::string&) {
         o.stats = true;
         return true;
     }},
};

void printHelp() {
    std::cout << R"(usage: tallydoo [--profile NAME | --data DIR] [--assets DIR] [--seed N] [--fps N] [--stats] [--renderer cpu|gles]
       tallydoo --list-profiles
       tallydoo report [--profile NAME | --data DIR] [--out FILE.html [--force]] [--format html|json] [--clock TEXT]
       tallydoo forget [--profile NAME | --data DIR] [--yes]
       tallydoo --headless [--profile NAME | --data DIR] [--assets DIR] [--clock "YYYY-MM-DD HH:MM:SS"]
                [--seed N] [--draw demand|every] [--renderer cpu|gles] [--script FILE|-]

Without --headless, opens the game in a 1024 x 768 window: the mouse is a finger,
Backspace (and Esc, where the screen has no use for it) is the device back key,
the digit keys (top row and keypad) and Delete type answers, the arrow keys move
the focus between a screen's buttons and Enter or Space press the focused one,
P or Esc pause a mini-game, F11 toggles full screen.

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
    for (const Option& o : kOptions)
        tallydoo::printHelpRow(std::cout, std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value)),
                               o.help, 17);
    tallydoo::printHelpRow(std::cout, "--help", "this text", 17);
    std::cout << "\nA script is UTF-8 text in lines of at most " << tallydoo::ScriptRunner::kLongestLine
              << " bytes. A script line that cannot be\n"
                 "carried out is reported as \"FILE:LINE: why\" and the run stops with exit status 1.\n";
}

int listProfiles() {
    for (const tallydoo::ProfileInfo& p : tallydoo::listProfiles()) {
        std::cout << p.name << '\t' << (p.coins ? std::to_string(*p.coins) + " coins" : std::string("store cannot be read"))
                  << '\t' << (p.lastPlayed.empty() ? std::string("never played") : "last played " + p.lastPlayed)
                  << '\n';
    }
    return 0;
}

// Without --data the game keeps the child's store in the profile's own folder,
// made on first use and readable by this user only.
bool useProfileFolder(Options& o) {
    if (tallydoo::profilesRoot().empty()) {
        std::fprintf(stderr, "tallydoo: no home folder to keep the progress in; use --data DIR\n");
        return false;
    }
    o.dataDir = tallydoo::profileFolder(o.profile);
    if (std::string why; !tallydoo::makeFolders(o.dataDir, 0700, why)) {
        std::fprintf(stderr, "tallydoo: %s; use --data DIR\n", why.c_str());
        return false;
    }
    if (auto legacy = tallydoo::legacyStore())
        std::fprintf(stderr,
                     "tallydoo: a store of an earlier version is in %s and is left there; this run uses %s. "
                     "To keep playing with it, start with --data %s\n",
                     legacy->c_str(), o.dataDir.c_str(), legacy->c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "report") return tallydoo::runReport(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "forget") return tallydoo::runForget(argc - 1, argv + 1);
    Options o;
    o.assetDir = tallydoo::assetFolder(TALLYDOO_ASSET_DIR);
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
    if (o.listProfiles) return listProfiles();
    rendererFromEnvironment(o);
    o.title = "Tallydoo \u2014 " + (o.dataDir.empty() ? o.profile : o.dataDir);
    if (o.dataDir.empty() && !useProfileFolder(o)) return 2;
    return o.headless ? tallydoo::runHeadless(o) : tallydoo::runPlayer(o);
}

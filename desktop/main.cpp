/*
 * Turns the command line into a filled Options and starts one of the program's runs: a parents'
 * command, a listing of the profiles, a headless script or the windowed game. The table kOptions
 * drives both the parsing and the option list of the help, so a row added there is at once
 * accepted and documented. Parsing stops at the first argument it refuses; then the environment
 * fills in the renderer if it was not asked for, the play folder is found or made, and a lock on
 * it is taken before the game starts. Messages about refusals go to standard error, while help and
 * listings go to standard output.
 */
#include "DataFolder.h"
#include "Forget.h"
#include "Simulate.h"
#include "HelpText.h"
#include "Options.h"
#include "ProfileLock.h"
#include "ProgressReport.h"
#include "ScriptRunner.h"
#include "shell/Language.h"
#include "shell/ScreenTable.h"

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

using tallydoo::Options;
using tallydoo::RendererChoice;

// One command-line option: its name, the value it takes (empty for a switch),
// its help line, and what it does to the options; `why` follows the option's
// name in the one-line refusal.
struct Option {
    std::string_view name;
    // Also decides the parsing: main takes the next argument as the value only where this is not
    // empty.
    std::string_view value;
    std::string_view help;
    // A plain function pointer, so the lambdas in the table must not capture anything. It returns
    // false to refuse, and must then have set `why`, since main prints it after the option's name
    // and exits with 2.
    bool (*apply)(Options& o, const std::string& value, std::string& why);
};

// Accepts the text only if from_chars uses up all of it: "12x" stops at the x and is refused, as
// are an empty value, "-1" (the type is unsigned) and a number too large for 64 bits. The option
// is written only after the check.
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

// Parses the time only to check it and to get the reason for a refusal; what is kept is the text
// itself.
bool setClock(Options& o, const std::string& v, std::string& why) {
    std::string reason;
    if (!stagekit::Clock::parseLocal(v, &reason)) {
        why = "\"" + v + "\" " + reason;
        return false;
    }
    o.clock = v;
    return true;
}

// Both words are checked first because the assignment below would otherwise turn every unknown
// word into "demand".
bool setDraw(Options& o, const std::string& v, std::string& why) {
    if (v != "every" && v != "demand") {
        why = "\"" + v + "\" is not \"every\" or \"demand\"";
        return false;
    }
    o.drawEveryFrame = v == "every";
    return true;
}

// The range check stands beside the parse check, as from_chars reads "0", "-5" and "241" without
// an error. As with the seed, text left over after the digits is refused, so "60fps" does not pass
// as 60.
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
    // On a refusal `choice` is left untouched. rendererFromEnvironment relies on this: after a bad
    // value the choice is still Automatic.
    if (v != "cpu" && v != "gles") {
        why = "\"" + v + "\" is not \"cpu\" or \"gles\"";
        return false;
    }
    choice = v == "cpu" ? RendererChoice::Cpu : RendererChoice::Gles;
    return true;
}

// Parses straight into the options; the refusal reads on from the option's name, as in: --renderer
// "gl" is not "cpu" or "gles".
bool setRenderer(Options& o, const std::string& v, std::string& why) { return parseRenderer(v, o.renderer, why); }

// Without --renderer, TALLYDOO_RENDERER in the environment chooses; a value it
// does not know is named and left to the automatic choice.
void rendererFromEnvironment(Options& o) {
    // Must run after all options are parsed. parseRenderer can only yield Cpu or Gles, so a choice
    // that is still Automatic means --renderer was not given. A variable set to nothing counts as
    // unset, and a bad value costs a message but does not end the run, unlike the same value given
    // to --renderer.
    const char* v = std::getenv("TALLYDOO_RENDERER");
    if (o.renderer != RendererChoice::Automatic || !v || !*v) return;
    if (std::string why; !parseRenderer(v, o.renderer, why))
        std::fprintf(stderr, "tallydoo: TALLYDOO_RENDERER %s; the renderer is chosen as without it\n", why.c_str());
}

// The name later goes into the path that useProfileFolder makes, so it is checked here, before any
// folder is touched.
bool setProfile(Options& o, const std::string& v, std::string& why) {
    if (!tallydoo::isProfileName(v)) {
        why = "\"" + v + "\" is not a profile name: 1 to 32 letters, digits, - or _";
        return false;
    }
    o.profile = v;
    return true;
}

// A code is accepted only if fromLocale gives it back unchanged. Text that it would map to some
// other code is therefore refused here and not silently replaced.
bool setLanguage(Options& o, const std::string& v, std::string& why) {
    if (tallydoo::Language::fromLocale(v) != v) {
        why = "\"" + v + "\" is not a language of the game (" + tallydoo::Language::codes() + ")";
        return false;
    }
    o.lang = v;
    return true;
}

// Searched by main for each argument and printed by printHelp in this order. A newline inside a
// help text starts a new line of that option's description. --help, -h and --manual are not rows:
// main handles them before it looks here.
const Option kOptions[] = {
    {"--headless", "", "play a script with no window and no display",
     [](Options& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--data", "DIR",
     "folder of the store and the writable files (default: the\n"
     "profile's folder); a later run on the same folder is a restart,\n"
     "one while it is played is refused",
     [](Options& o, const std::string& v, std::string& why) {
         // An empty folder name would quietly mean the default profile.
         if (v.empty()) return why = "\"\" is not a folder", false;
         // Kept as typed; whether the folder exists or can be made is settled in useDataFolder,
         // once all options are read.
         o.dataDir = v;
         return true;
     }},
    {"--profile", "NAME",
     "one child's coins and stars, kept in\n"
     "$XDG_DATA_HOME/tallydoo/NAME (default \"default\")",
     setProfile},
    {"--list-profiles", "", "list the profiles with their coins and the last day played",
     [](Options& o, const std::string&, std::string&) {
         // Only sets a flag, so the options after it are still checked before the listing is
         // printed.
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
    {"--lang", "CODE",
     "play in en, fr, de, es, pt or it, whatever the profile chose\n"
     "(default: the profile's choice, else the locale: LC_ALL,\nLC_MESSAGES, LANG; else English)",
     setLanguage},
    {"--script", "FILE", "the script to play; \"-\" (the default) reads standard input",
     [](Options& o, const std::string& v, std::string&) {
         o.script = v;
         return true;
     }},
    {"--monkey", "N",
     "headless: play N seeded random events (from --seed) in place\n"
     "of a script, checking the game after every frame",
     [](Options& o, const std::string& v, std::string& why) {
         // Parses directly into the options, so "12x" leaves 12 there although it is refused; this
         // does no harm because a refusal ends the program. The comma expression below sets the
         // reason and yields false, so one return serves both outcomes: "0" is read without error
         // but fails the test above 0.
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

// The manual page's own parts: what --help leaves to a manual (the parents'
// commands, the files, the environment), in roff.
constexpr std::string_view kManualHead = R"(.TH TALLYDOO 6 "" "Tallydoo" "Games"
.SH NAME
tallydoo \- an arithmetic game for young children
.SH SYNOPSIS
)";
// Plain text, unlike the head and the tail around it: it passes through HelpWriter::paragraph,
// while those two are written to the output as they are and must already be valid roff.
constexpr std::string_view kManualAbout =
    "A child picks a character, an operation on a map and a level, and plays a side-scrolling\n"
    "adventure where sums ride towards the character and are answered on an eleven-key pad;\n"
    "six timed mini-games, coins, purchases and daily rewards sit around it. Each child plays\n"
    "in a profile of their own.\n";
// The raw string is closed and reopened around TALLYDOO_INSTALL_ASSET_PATH so that the compiler
// joins the pieces into one text. The macro therefore has to be a string literal, and the slash
// after it comes from the second piece.
constexpr std::string_view kManualTail = R"(.SH "PARENTS' COMMANDS"
.TP
\fBtallydoo report\fR [\fB\-\-profile\fR \fINAME\fR | \fB\-\-data\fR \fIDIR\fR] [\fB\-\-out\fR \fIFILE.html\fR [\fB\-\-force\fR]] [\fB\-\-format html\fR|\fBjson\fR] [\fB\-\-clock\fR \fITEXT\fR] [\fB\-\-lang\fR \fICODE\fR]
Writes a parent's page of one profile: the best stars of every operation and level, the
coins, what was bought, each mini-game's best score, the reward days, and what the child
practised (the questions asked and answered right, the facts most often missed and the
slowest, a facts grid and the last 30 days). The page is one self-contained HTML file;
\fB\-\-format json\fR gives the same facts for tools. Without \fB\-\-out\fR it goes to the
standard output. The store and the record are only read; \fB\-\-out\fR never writes over
them, and replaces an existing file only when it is a report or \fB\-\-force\fR is given.
The page is in the game's language: \fB\-\-lang\fR \fICODE\fR (en, fr, de, es, pt or it),
else the profile's choice, else the locale, else English; the JSON is the same in all.
.TP
\fBtallydoo forget\fR [\fB\-\-profile\fR \fINAME\fR | \fB\-\-data\fR \fIDIR\fR] [\fB\-\-yes\fR]
Deletes one profile's practice record after a yes on the terminal (\fB\-\-yes\fR for
scripts) and leaves the store, and with it the coins and stars, alone.
.SH FILES
.TP
\fI$XDG_DATA_HOME/tallydoo/NAME/\fR
The folder of profile \fINAME\fR (\fI~/.local/share/tallydoo/NAME/\fR when
\fBXDG_DATA_HOME\fR is unset), made on first use and readable by its user only;
\fB\-\-data\fR puts it anywhere else.
.TP
\fIstore.json\fR
In the profile's folder: the child's coins, stars, purchases and reward days.
.TP
\fIpractice.sqlite\fR
In the profile's folder: the practice record (SQLite), a row for every question
answered, every level and every mini-game played; the last 200,000 answers are kept.
A record that cannot be read is set aside as \fIpractice.sqlite.corrupt\-N\fR.
.TP
\fI)" TALLYDOO_INSTALL_ASSET_PATH R"(/\fR
The game's pictures, sounds and fonts.
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
Where the profiles' folders are made.
.TP
.B TZ
The time zone of the game's clock (the daily rewards, the report's days).
.TP
.B TALLYDOO_RENDERER
\fBcpu\fR or \fBgles\fR, as \fB\-\-renderer\fR when it is not given.
.SH "EXIT STATUS"
0 when the game or the command ran to its end, 1 when a script line, a monkey run
or a command failed, 2 for options it does not take.
.SH "SEE ALSO"
The game's README (\fI/usr/share/doc/tallydoo/README.md.gz\fR where the Debian package
installed the game), on scripted play, the practice record and the report.
)";

// The help's first line, in the language the game would play in.
void printSummary(const Options& o) {
    // Works with the options read so far, since main prints the help as soon as it meets --help:
    // "--lang fr --help" gives the line in French, "--help --lang fr" never reads the language.
    stagekit::FileUtils::instance().setAssetRoot(o.assetDir);
    tallydoo::Language::use(!o.lang.empty() ? o.lang : tallydoo::Language::fromEnvironment());
    std::cout << "Tallydoo: " << tallydoo::tr("an arithmetic game for young children") << "\n\n";
}

// --help on the terminal and the manual page tallydoo(6), from the same tables.
void printHelp(tallydoo::HelpWriter& help) {
    const bool manual = help.form() == tallydoo::HelpWriter::Form::Manual;
    // The head ends with the SYNOPSIS heading, so the usage lines have to be the next thing
    // written.
    if (manual) help.out() << kManualHead;
    // These lines are written by hand and not built from kOptions; an option that belongs in the
    // synopsis has to be added here as well.
    help.usage(R"(usage: tallydoo [--profile NAME | --data DIR] [--assets DIR] [--seed N] [--fps N] [--stats] [--renderer cpu|gles] [--lang CODE]
       tallydoo --list-profiles
       tallydoo report [--profile NAME | --data DIR] [--out FILE.html [--force]] [--format html|json] [--clock TEXT] [--lang CODE]
       tallydoo forget [--profile NAME | --data DIR] [--yes]
       tallydoo simulate [--children N] [--days N] [--seed N]
       tallydoo --headless [--profile NAME | --data DIR] [--assets DIR] [--clock "YYYY-MM-DD HH:MM:SS"]
                [--seed N] [--draw demand|every] [--renderer cpu|gles] [--script FILE|-]
)");
    help.section("", "DESCRIPTION");
    if (manual) help.paragraph(kManualAbout);
    help.paragraph(R"(Without --headless, opens the game in a 1024 x 768 window: the mouse is a finger,
Backspace (and Esc, where the screen has no use for it) is the device back key,
the digit keys (top row and keypad) and Delete type answers, the arrow keys move
the focus between a screen's buttons and Enter or Space press the focused one,
P or Esc pause a mini-game, F11 toggles full screen.
)");
    help.section("", "HEADLESS PLAY");
    help.paragraph(R"(With --headless, plays the real game with no window and no display, one script
line at a time (a '#' starts a comment):
)");
    tallydoo::ScriptRunner::printCommands(help);
    // The names and ranges come from the tables of the screens themselves, so the help follows
    // when a screen or setting is added. A setting with lowest 1 and highest 3 is printed as its
    // name followed by "=1-3".
    std::string screens = "Screens for open:";
    for (const auto& s : tallydoo::screenTable()) screens += " " + std::string(s.name);
    help.paragraph(screens + "\n");
    std::string settings = "Settings for open:";
    for (const auto& p : tallydoo::screenSettingTable())
        settings += " " + std::string(p.name) + "=" + std::to_string(p.lowest) + "-" + std::to_string(p.highest);
    help.paragraph(settings + "\n");
    help.paragraph("Design points: 1024 x 768, origin at the lower left.\n");
    help.section("\nOptions:", "OPTIONS");
    // A switch is shown by its name alone, an option with a value as both, such as "--seed N".
    for (const Option& o : kOptions)
        help.row(std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value)), o.help, 17);
    // Written out here because main handles these two itself and they have no row in the table.
    help.row("--help", "this text", 17);
    help.row("--manual", "this text as the manual page tallydoo(6), in roff", 17);
    help.section("", "SCRIPTS");
    help.paragraph("A script is UTF-8 text in lines of at most " + std::to_string(tallydoo::ScriptRunner::kLongestLine) +
                   " bytes. A script line that cannot be\n"
                   "carried out is reported as \"FILE:LINE: why\" and the run stops with exit status 1.\n");
    // The tail opens with its own section heading and closes the page, so nothing may be written
    // after it.
    if (manual) help.out() << kManualTail;
}

// Prints one line for each profile with tabs between the fields, for example "default", "12 coins"
// and the last day played. Missing coins mean that the store could not be read, which is reported
// in that profile's line and does not stop the others or change the exit status.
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
    // Checked first, as without a root there is no path to build. On success o.dataDir holds the
    // profile's folder, so the lock and the game need not know whether --data was given.
    if (tallydoo::profilesRoot().empty()) {
        std::fprintf(stderr, "tallydoo: no home folder to keep the progress in; use --data DIR\n");
        return false;
    }
    o.dataDir = tallydoo::profileFolder(o.profile);
    if (std::string why; !tallydoo::makeFolders(o.dataDir, 0700, why)) {
        std::fprintf(stderr, "tallydoo: %s; use --data DIR\n", why.c_str());
        return false;
    }
    // Only a notice: the older store is neither moved nor read here, and the run goes on in the
    // folder just made.
    if (auto legacy = tallydoo::legacyStore())
        std::fprintf(stderr,
                     "tallydoo: a store of an earlier version is in %s and is left there; this run uses %s. "
                     "To keep playing with it, start with --data %s\n",
                     legacy->c_str(), o.dataDir.c_str(), legacy->c_str());
    return true;
}

// --data names the folder to play in: one that exists, or a new one made
// here (readable by this user only) inside a folder that exists. A file, a
// device or a path under nothing would play a whole game and keep nothing.
bool useDataFolder(const Options& o) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder is accepted as that folder.
    if (::stat(o.dataDir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        std::fprintf(stderr, "tallydoo: --data \"%s\" is not a folder\n", o.dataDir.c_str());
        return false;
    }
    // mkdir is tried only when nothing was found, and makes just the last part of the path. For
    // "a/b" without an "a" it fails with ENOENT again, which the message below explains in words;
    // for other failures errno still holds the error of whichever call failed last.
    if (errno == ENOENT && ::mkdir(o.dataDir.c_str(), 0700) == 0) return true;
    std::fprintf(stderr, "tallydoo: --data \"%s\": %s\n", o.dataDir.c_str(),
                 errno == ENOENT ? "the folder it would be made in does not exist" : std::strerror(errno));
    return false;
}

// One game per profile: a second launch on a folder in play says so (in a
// window, in a message box too), changes nothing and ends.
bool holdFolder(const Options& o, bool profileFolder, tallydoo::ProfileLock& lock) {
    // The lock belongs to the caller, because it has to outlast this function and cover the whole
    // game.
    std::string why;
    switch (lock.take(o.dataDir, why)) {
    case tallydoo::ProfileLock::Outcome::Taken: return true;
    case tallydoo::ProfileLock::Outcome::Failed:
        // A folder where not even the lock can be made keeps no progress
        // either: a second game there could not overwrite the first's.
        std::fprintf(stderr, "tallydoo: %s; playing without the profile's lock\n", why.c_str());
        return true;
    case tallydoo::ProfileLock::Outcome::InUse: break;
    }
    // Names what the player asked for: the folder's path would mean little to someone who started
    // the game with a profile's name.
    const std::string whose =
        profileFolder ? "The profile \"" + o.profile + "\"" : "The folder \"" + o.dataDir + "\"";
    const std::string line = whose + " is already being played in another Tallydoo; close that game first.";
    std::fprintf(stderr, "tallydoo: %s\n", line.c_str());
    // A headless run must not need a display, so there the line on standard error is all.
    if (!o.headless) tallydoo::tellInAWindow(line);
    return false;
}

} // namespace

// Exits with 2 for refused options or an unusable folder and with 1 when the folder is already in
// play; otherwise the status is that of the run it started.
int main(int argc, char** argv) {
    // A command is recognised only as the first argument. The shifted argc and argv put its name
    // where the program's name would be, so its own options start at index 1.
    if (argc > 1 && std::string_view(argv[1]) == "report") return tallydoo::runReport(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "forget") return tallydoo::runForget(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "simulate") return tallydoo::runSimulate(argc - 1, argv + 1);
    Options o;
    // Set before the loop so that --assets can replace it and --help already has a folder to work
    // with.
    o.assetDir = tallydoo::assetFolder(TALLYDOO_INSTALLED_ASSETS, TALLYDOO_ASSET_DIR);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--manual") {
            const bool manual = arg == "--manual";
            if (!manual) printSummary(o);
            tallydoo::HelpWriter help(std::cout, manual ? tallydoo::HelpWriter::Form::Manual
                                                        : tallydoo::HelpWriter::Form::Terminal);
            printHelp(help);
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
            // Takes the next argument whatever it looks like and steps over it: "--script
            // --headless" means a script file called "--headless".
            value = argv[++i];
        }
        // Options apply from left to right, so when one is repeated the last value stands.
        if (!option->apply(o, value, why)) {
            std::fprintf(stderr, "tallydoo: %s %s\n", arg.c_str(), why.c_str());
            return 2;
        }
    }
    // Returns before any folder is made or lock taken, so listing works while a game is being
    // played.
    if (o.listProfiles) return listProfiles();
    rendererFromEnvironment(o);
    tallydoo::Language::setSystem(tallydoo::Language::fromEnvironment());
    tallydoo::Language::setAsked(o.lang);
    // Has to come before useProfileFolder, which fills in dataDir: afterwards the title would show
    // the path in place of the profile's name.
    o.title = "Tallydoo \u2014 " + (o.dataDir.empty() ? o.profile : o.dataDir);
    // Remembered now for the same reason, as an empty dataDir is the only sign that --data was not
    // given. If both --data and --profile are given, the folder wins.
    const bool profileFolder = o.dataDir.empty();
    if (profileFolder ? !useProfileFolder(o) : !useDataFolder(o)) return 2;
    // Lives until main returns, so it is still there while the game below runs.
    tallydoo::ProfileLock lock;
    if (!holdFolder(o, profileFolder, lock)) return 1;
    return o.headless ? tallydoo::runHeadless(o) : tallydoo::runPlayer(o);
}

#include "Options.h"
#include "ScriptRunner.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kHelp[] = R"(usage: tallydoo [--data DIR] [--assets DIR] [--seed N] [--fps N]
       tallydoo --headless [--data DIR] [--assets DIR] [--clock "YYYY-MM-DD HH:MM:SS"]
                [--seed N] [--draw demand|every] [--script FILE|-]

Without --headless, opens the game in a 1024 x 768 window: the mouse is a finger,
Esc or Backspace is the device back key, F11 toggles full screen.

With --headless, plays the real game with no window and no display, one script
line at a time (a '#' starts a comment):
  wait S                     advance S seconds of game time in frames of 1/60 s
  frames N                   advance N frames
  tap X Y                    touch down at design point (X, Y), up one frame later
  touch down|move|up X Y [ID]  one touch event
  back                       the device back key
  background | foreground    the app goes to the background / comes back
  surface                    the drawing surface is recreated
  clock "YYYY-MM-DD HH:MM:SS"  set the clock
  host NAME [TEXT]           a host callback (ScaleMyView, CPPNativeCallHandler,
                             isAdColonyAdAvailable, AdColonyVideoShown, saveShareCallback)
  dump                       print the game's state as one JSON object on one line
  screenshot FILE            write the current frame as a PNG
Design points: 1024 x 768, origin at the lower left.

Options:
  --data DIR     folder of the store and the writable files (default ./tallydoo-data);
                 a second run on the same folder is a restart of the app
  --assets DIR   where pictures, sounds and fonts are found (default: the built assets)
  --clock TEXT   local wall-clock time at start (time zone from TZ); it then runs with game time
  --seed N       fixes the random source (headless default 1)
  --script FILE  the script to play; "-" (the default) reads standard input
  --draw WHEN    headless: "demand" (the default) draws a frame only for a screenshot
                 or a render texture; "every" draws each frame, as a window would
  --fps N        window: at most N frames a second (1 to 240, default 60) where the
                 display does not hold the buffer swap to its refresh
  --help         this text

A script line that cannot be carried out is reported as "FILE:LINE: why" and the
run stops with exit status 1.
)";

bool takeValue(int argc, char** argv, int& i, std::string& value) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "tallydoo: %s needs a value (see --help)\n", argv[i]);
        return false;
    }
    value = argv[++i];
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tallydoo::Options o;
    o.assetDir = TALLYDOO_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--draw") {
            if (!takeValue(argc, argv, i, v)) return 2;
            if (v != "every" && v != "demand") {
                std::fprintf(stderr, "tallydoo: --draw \"%s\" is not \"every\" or \"demand\"\n", v.c_str());
                return 2;
            }
            o.drawEveryFrame = v == "every";
        } else if (arg == "--fps") {
            if (!takeValue(argc, argv, i, v)) return 2;
            int fps = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
            if (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 240) {
                std::fprintf(stderr, "tallydoo: --fps \"%s\" is not a whole number from 1 to 240\n", v.c_str());
                return 2;
            }
            o.fps = fps;
        } else if (arg == "--data" || arg == "--assets" || arg == "--script" || arg == "--clock" || arg == "--seed") {
            if (!takeValue(argc, argv, i, v)) return 2;
            if (arg == "--data") o.dataDir = v;
            else if (arg == "--assets") o.assetDir = v;
            else if (arg == "--script") o.script = v;
            else if (arg == "--clock") {
                if (!tallydoo::isClockText(v)) {
                    std::fprintf(stderr, "tallydoo: --clock \"%s\" is not \"YYYY-MM-DD HH:MM:SS\"\n", v.c_str());
                    return 2;
                }
                o.clock = v;
            } else {
                std::uint64_t seed = 0;
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
                if (ec != std::errc() || end != v.data() + v.size()) {
                    std::fprintf(stderr, "tallydoo: --seed \"%s\" is not a whole number\n", v.c_str());
                    return 2;
                }
                o.seed = seed;
            }
        } else {
            std::fprintf(stderr, "tallydoo: unknown option \"%s\" (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (o.dataDir.empty()) o.dataDir = ".";
    return o.headless ? tallydoo::runHeadless(o) : tallydoo::runPlayer(o);
}

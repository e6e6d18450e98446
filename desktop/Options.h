#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tallydoo {

// Who draws: the CPU compositor, the GLES2 renderer, or (in a window) the
// compositor where the GL driver is a software rasteriser and GLES2 elsewhere.
enum class RendererChoice { Automatic, Cpu, Gles };

// What the command line asked for (main.cpp reads it from its option table).
struct Options {
    bool headless = false;
    // The store's folder: --data, else the profile's folder (main.cpp settles it).
    std::string dataDir;
    std::string profile = "default";
    bool listProfiles = false;
    // The window's title names whose game it is.
    std::string title = "Tallydoo";
    std::string assetDir;
    std::optional<std::string> clock;
    std::optional<std::uint64_t> seed;
    std::string script = "-";
    // Headless: play this many monkey events instead of a script (0: the script).
    long monkey = 0;
    // Headless: draw every frame ("every") or only when a screenshot looks ("demand").
    bool drawEveryFrame = false;
    // Window: frames a second at most where the display does not pace the swap.
    int fps = 60;
    // Window: on closing, say how many frames were shown and how fast.
    bool stats = false;
    // --lang: the language to play in, over the profile's choice and the locale.
    std::string lang;
    // --renderer, else TALLYDOO_RENDERER in the environment.
    RendererChoice renderer = RendererChoice::Automatic;
};

int runHeadless(const Options& options);
int runPlayer(const Options& options);
// Shows `text` to whoever is at the screen, in a message box, where there is a
// display to show it on; the caller has said it on the standard error.
void tellInAWindow(const std::string& text);

} // namespace tallydoo

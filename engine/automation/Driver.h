#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/Key.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stagekit {

class Node;

// Plays the real game in-process without a window: steps frames of 1/60 s,
// injects touches (design points), the back key, keyboard keys and app events,
// opens screens by name, sets the clock and the random seed, and dumps what the
// game shows and stores. The headless CLI and the scenario tests both stand on it.
class Driver {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    // The most frames one step of a script may advance (about 46 hours).
    static constexpr int kMaxFrames = 10'000'000;

    struct Options {
        std::string dataDir;   // the store's folder and the writable folder
        std::string assetDir;  // where pictures, sounds and fonts are looked up
        std::optional<std::string> clock;  // "YYYY-MM-DD HH:MM:SS", local time
        std::uint64_t seed = 1;
        bool echoLog = false;
        // Off, frames update through the renderer that draws nothing and a picture is
        // drawn only when something looks at it; on, every frame is drawn (render tests).
        bool drawEveryFrame = false;
    };

    explicit Driver(Options options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Opens the store and runs the app's launch. The surface is then the app's
    // design area, one pixel per design point. The app answers the driver's
    // questions too: its globals for dumps, host callbacks, a new surface.
    bool launch(Application& app);
    // Tears the running app down as a process exit would (the store keeps what was flushed).
    void shutdown();

    void frames(int n);
    // The frames that make up `seconds`, or nothing when that is not 0 ... kMaxFrames.
    static std::optional<int> framesIn(double seconds);
    // False (and a log line) when the time is outside what framesIn takes.
    bool wait(double seconds);
    void tap(Vec2 design);
    void touch(TouchPhase phase, Vec2 design, int id = 0);
    void back();
    // One keyboard key, delivered in the next frame (which runs).
    void key(Key key);
    // Opens one of the game's screens at once with the settings given, then
    // runs a frame so that it is up. False, with `why` and a log line, when the
    // game knows no such screen or setting.
    bool open(const std::string& name, const ScreenParams& params = {}, std::string* why = nullptr);
    void background();
    void foreground();
    void surface();
    // False, with `why` (following the quoted text) and a log line, for a text
    // that is not a real local time.
    bool setClock(const std::string& text, std::string* why = nullptr);
    void seed(std::uint64_t seed);
    bool host(const std::string& name, const std::optional<std::string>& text);

    // One JSON object on one line (see the README's dump description).
    std::string dump();
    Value dumpValue();

    // Log lines since the last dump (tests read them without dumping).
    const std::vector<std::string>& pendingLog() const { return log_; }
    // Drops them (a long soak reads no dumps).
    void forgetLog() { log_.clear(); }
    double gameTime() const { return time_; }

    // Nodes of the running scene (and of a transition's two scenes), in drawing order.
    static std::vector<Node*> allNodes();
    // Nodes of every scene the director holds: those of the running one and of
    // the scenes paused below it on the stack, and of one asked for next.
    static std::vector<Node*> heldNodes();

private:
    Options options_;
    Application* app_ = nullptr;
    std::vector<std::string> log_;
    double time_ = 0;
    int nextTouchId_ = 1000;
};

} // namespace stagekit

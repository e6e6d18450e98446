#pragma once
#include "engine/automation/Driver.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stagekit {

// A seeded stream of what a toddler and a phone do to a running game, played on
// the automation driver: taps aimed at what the screen can be tapped on (read
// from the scene graph) and taps anywhere, far off the window too, swipes,
// several fingers, the back key and the digit keys, background and foreground,
// a new surface, host callbacks with odd texts, waits, clock jumps to the edges
// of days, months and leap days, and screens opened by name. The same seed on
// the same game gives the same events, so a failure is replayed from its seed
// and its event number. The caller's check runs at every frame boundary.
class Monkey {
public:
    enum class Kind { Tap, TapAnywhere, Swipe, MultiTouch, Back, Key, Background, Surface, Host, Wait, Clock, Open };

    // A screen the game opens by name and the whole-number settings it may take.
    struct Setting {
        std::string name;
        int lowest = 0, highest = 0;
    };
    // What the game offers the monkey; the monkey knows no game of its own.
    struct Game {
        std::vector<std::string> hostCallbacks;  // names the host calls back with a text
        std::vector<std::string> screens;        // names for Driver::open
        std::vector<Setting> settings;           // settings an open may carry
    };

    // Empty when all is well; otherwise what broke.
    using Check = std::function<std::optional<std::string>()>;

    struct Failure {
        std::uint64_t seed = 0;
        long event = 0;  // 1-based number of the event during which it broke
        std::string eventText;
        std::string what;
    };

    Monkey(Driver& driver, std::uint64_t seed, Game game = {});

    // Plays `events` events, running `check` after every frame and every app
    // event; stops at the first failure. Events are drawn from what the screen
    // shows, so a replay plays the same seed again up to the failing event.
    std::optional<Failure> run(long events, const Check& check);

    // The places a tap on the running scene may do something: enabled menu items
    // and what is drawn on touch-enabled layers, as world boxes.
    static std::vector<Rect> tapTargets();

    long eventsPlayed() const { return played_; }
    long framesPlayed() const { return frames_; }
    std::uint64_t seed() const { return seed_; }
    // How many events of each kind were played (indexed by Kind).
    const std::vector<long>& kindCounts() const { return kinds_; }
    static const char* kindName(Kind k);

private:
    struct Event {
        Kind kind = Kind::Wait;
        Vec2 a, b;            // points (tap, swipe from / to, second finger)
        int count = 0;        // frames, fingers or steps
        std::string name;     // host callback, screen or key name
        std::string text;     // host text or clock text
        std::vector<std::pair<std::string, std::string>> params;
        std::string describe() const;
    };

    Event next();
    bool play(const Event& e, const Check& check, std::string& what);
    bool frame(const Check& check, std::string& what);
    bool after(const Check& check, std::string& what);

    std::uint64_t bits();
    int below(int n);
    float between(float lo, float hi);
    bool chance(double p);
    Vec2 anywhere();
    Vec2 inside(const Rect& r);
    std::string oddText();
    std::string oddJson();
    std::string clockText();

    Driver& driver_;
    std::uint64_t seed_;
    std::uint64_t state_;
    Game game_;
    long played_ = 0;
    long frames_ = 0;
    int nextTouch_ = 500'000;
    std::vector<long> kinds_;
};

} // namespace stagekit

/*
 * Plays random but repeatable events against a running game and stops at the first one after which
 * the caller's check reports a fault. run() asks next() for an event, play() carries it out
 * through the Driver, and the check runs after frames and after events that run none. The random
 * choices are made in next(), from one generator started by the seed, so play() adds no chance of
 * its own. Because targets are read from the live scene, the same seed repeats a run only if the
 * game itself behaves the same.
 */
#include "engine/automation/Monkey.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/MessageBridge.h"

#include <algorithm>
#include <cstdio>

namespace stagekit {
namespace {

// How often each kind comes, per thousand events. Taps on what can be tapped
// dominate: that is where a child's finger goes and where the game does things.
struct Weight {
    Monkey::Kind kind;
    int perThousand;
};
// The numbers must add up to 1000, as they do now, because next() rolls 0 to 999 against them. A
// shortfall would turn into extra waits.
constexpr Weight kWeights[] = {
    {Monkey::Kind::Tap, 450},        {Monkey::Kind::TapAnywhere, 110}, {Monkey::Kind::Swipe, 80},
    {Monkey::Kind::MultiTouch, 50},  {Monkey::Kind::Back, 60},         {Monkey::Kind::Key, 30},
    {Monkey::Kind::Background, 20},  {Monkey::Kind::Surface, 10},      {Monkey::Kind::Host, 50},
    {Monkey::Kind::Wait, 100},       {Monkey::Kind::Clock, 20},        {Monkey::Kind::Open, 20},
};

// Indexed by the number of the Kind, so the order must follow the enum. Its size also sets how
// many counters kinds_ has.
constexpr const char* kKindNames[] = {"tap",  "tap-anywhere", "swipe", "multi-touch", "back", "key",
                                      "background", "surface", "host", "wait", "clock", "open"};

// Texts a host might send where a number is meant.
const char* const kOddNumbers[] = {"",   "0",      "1",   "100", "101", "-1",  "50", " 42 ", "12abc", "abc",
                                   "nan", "1e308", "-0",  "0x10", "99999999999999999999", "\t7\n", "+5", "3.5"};

// 2024 and 2000 are leap years; 2100 is not, being divisible by 100 but not by 400.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// Months run from 1 to 12; anything else would read outside the table.
int daysIn(int y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// string_view makes this compare the characters and not the pointers. A node that reports another
// type name does not count.
bool isSprite(const Node* n) { return std::string_view(n->typeName()) == "Sprite"; }

void drawnBoxes(const Node* n, std::vector<Rect>& out) {
    // A hidden node takes its whole subtree with it, while a node that is no sprite is still
    // searched for sprites below it.
    if (!n->isVisible()) return;
    const Rect b = n->worldBoundingBox();
    if (isSprite(n) && b.size.width > 0 && b.size.height > 0) out.push_back(b);
    for (const Node* c : n->getChildren()) drawnBoxes(c, out);
}

} // namespace

// The generator starts at the seed itself, and seed_ keeps a copy for the failure report because
// state_ moves on.
Monkey::Monkey(Driver& driver, std::uint64_t seed, Game game)
    : driver_(driver), seed_(seed), state_(seed), game_(std::move(game)), kinds_(std::size(kKindNames), 0) {}

const char* Monkey::kindName(Kind k) { return kKindNames[static_cast<int>(k)]; }

// --- the random source: splitmix64, the same numbers on every platform ---

std::uint64_t Monkey::bits() {
    // The state moves by a fixed step and only a copy is mixed, so a seed of 0 works as well as
    // another.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing a number, so a caller that
// indexes a list must rule out an empty one first.
int Monkey::below(int n) { return n <= 1 ? 0 : static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
float Monkey::between(float lo, float hi) {
    // The top 53 bits over 2 to the 53rd give a fraction from 0 up to but not including 1, as fine
    // as a double can hold. Narrowing to float can still round it up, so hi itself may come out.
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(bits() >> 11) / 9007199254740992.0);
}
bool Monkey::chance(double p) { return static_cast<double>(bits() >> 11) / 9007199254740992.0 < p; }

Vec2 Monkey::inside(const Rect& r) {
    // Braces fix the order from left to right, so x takes the first random number with any
    // compiler. As plain function arguments the order would be open and runs could differ.
    return {between(r.minX(), r.minX() + r.size.width), between(r.minY(), r.minY() + r.size.height)};
}

// Mostly on the window, a margin around it, now and then very far away.
Vec2 Monkey::anywhere() {
    const Size win = Director::instance().getWinSize();
    if (chance(0.1)) {
        constexpr float kFar[] = {-1e9f, -1e5f, -5000, 5000, 1e5f, 1e9f};
        return {kFar[below(6)], kFar[below(6)]};
    }
    // On a window 1000 wide x runs from -200 to 1200.
    return {between(-0.2f * win.width, 1.2f * win.width), between(-0.2f * win.height, 1.2f * win.height)};
}

// --- what the scene offers ---

std::vector<Rect> Monkey::tapTargets() {
    // Two kinds of target are gathered: menu items that are enabled and visible, and the sprites
    // drawn in layers that take touches. The list may be empty and may hold a place twice, which
    // makes that place likelier.
    std::vector<Rect> out;
    for (Node* n : Driver::allNodes()) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (item && item->isEnabled() && item->isEffectivelyVisible()) out.push_back(item->worldBoundingBox());
    }
    Scene* running = Director::instance().getRunningScene();
    // Layers of other scenes can be registered too, so those outside the running scene are left
    // out. Visibility of the ancestors is checked here because drawnBoxes() looks only downwards.
    for (Layer* layer : Director::instance().getTouchDispatcher().touchLayers())
        if (running && layer->getScene() == running && layer->isEffectivelyVisible()) drawnBoxes(layer, out);
    return out;
}

// --- host texts ---

std::string Monkey::oddText() {
    switch (below(4)) {
    case 0: return kOddNumbers[below(static_cast<int>(std::size(kOddNumbers)))];
    // Whole numbers from -50 to 150, so values below 0 and above 100 turn up often.
    case 1: return std::to_string(static_cast<int>(bits() % 201) - 50);
    case 2: return oddJson();
    default: {
        std::string junk(static_cast<std::size_t>(below(64)), ' ');
        // Bytes from 1 to 255: no zero byte that would end a C string early, but plenty that are
        // not valid UTF-8.
        for (char& c : junk) c = static_cast<char>(1 + below(255));
        return junk;
    }
    }
}

// A message for a selector the game registered (or a made-up one), with
// parameters of every shape; or JSON that is cut short, or nested very deep.
std::string Monkey::oddJson() {
    const std::vector<std::string> names = MessageBridge::instance().names();
    // With no registered names the made-up one is used before any list is indexed.
    std::string name = names.empty() || chance(0.2) ? "noSuchMethod" : names[static_cast<std::size_t>(below(static_cast<int>(names.size())))];
    constexpr const char* kParams[] = {"null", "{}", "[]", "0", "-1", "1e400", "\"\"", "\"text\"", "true",
                                       "{\"value\":\"x\"}", "[1,2,3]", "{\"a\":{\"b\":[null]}}"};
    // The parameters are pasted in as raw JSON, and 1e400 among them is too large for a double.
    const std::string whole = "{\"calling_method_name\":\"" + name +
                              "\",\"calling_method_params\":" + kParams[below(static_cast<int>(std::size(kParams)))] + "}";
    switch (below(5)) {
    case 0:
    case 1: return whole;
    // The length is at most one less than the whole, so at least the closing brace is missing.
    case 2: return whole.substr(0, static_cast<std::size_t>(below(static_cast<int>(whole.size()))));
    case 3: {
        // Half the time up to 64 levels, otherwise up to 20000, which puts a recursive parser's
        // stack to the test. The brackets balance, so depth is the only oddity.
        const int depth = 1 + below(chance(0.5) ? 64 : 20000);
        std::string deep = "{\"calling_method_name\":\"" + name + "\",\"calling_method_params\":";
        deep += std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']');
        return deep + "}";
    }
    // Here the name itself is replaced by one of the parameter values, mostly not a string, and
    // the parameters are absent.
    default: return "{\"calling_method_name\":" + std::string(kParams[below(static_cast<int>(std::size(kParams)))]) + "}";
    }
}

// The edges of days: a few seconds before midnight on a last day of a month,
// the year's end, 28 and 29 February; now and then any time at all.
std::string Monkey::clockText() {
    const int year = 2000 + below(41);
    // Unless a case below changes it, the time is 23:59:50 to 23:59:59, so a short wait carries
    // the game into the next day.
    int month = 1 + below(12), day = 0, h = 23, m = 59, s = 50 + below(10);
    switch (below(5)) {
    case 0: day = 1 + below(daysIn(year, month)); break;
    case 1: day = daysIn(year, month); break;
    case 2: {
        // 2023 becomes 2020. Years run from 2000 to 2040, and 2000 is a leap year, so daysIn()
        // gives 29 here.
        const int y = year - year % 4;  // a leap year unless it is a century's
        month = 2;
        day = chance(0.5) ? 28 : daysIn(y, 2);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, month, day, h, m, s);
        return buf;
    }
    case 3: month = 12, day = 31; break;
    default: day = 1 + below(daysIn(year, month)), h = below(24), m = below(60), s = below(60); break;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, h, m, s);
    return buf;
}

// --- events ---

Monkey::Event Monkey::next() {
    // Walks the table, taking each weight off the roll: 500 is not below 450, leaves 50, and 50 is
    // below 110, so the event is TapAnywhere.
    int roll = below(1000);
    Kind kind = Kind::Wait;
    for (const Weight& w : kWeights) {
        if (roll < w.perThousand) {
            kind = w.kind;
            break;
        }
        roll -= w.perThousand;
    }
    Event e;
    e.kind = kind;
    switch (kind) {
    case Kind::Tap: {
        const std::vector<Rect> targets = tapTargets();
        if (targets.empty()) {
            // The kind is changed along with the place, so counters and reports name what is
            // really played.
            e.kind = Kind::TapAnywhere;
            e.a = anywhere();
        } else {
            e.a = inside(targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]);
        }
        // One tap in ten is a long press of 2 to 61 frames.
        e.count = chance(0.1) ? 2 + below(60) : 1;  // how long the finger stays down
        break;
    }
    case Kind::TapAnywhere: e.a = anywhere(), e.count = 1 + below(3); break;
    case Kind::Swipe: e.a = anywhere(), e.b = anywhere(), e.count = 1 + below(20); break;
    case Kind::MultiTouch: {
        const std::vector<Rect> targets = tapTargets();
        // Both points are drawn separately and may fall on the same target.
        e.a = targets.empty() ? anywhere() : inside(targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]);
        e.b = targets.empty() ? anywhere() : inside(targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]);
        e.count = 2 + below(4);  // fingers
        break;
    }
    // Numbers 0 to 10 must be keys whose names keyFromName() reads back, since play() turns the
    // name into a key again.
    case Kind::Key: e.name = std::string(keyName(static_cast<stagekit::Key>(below(11)))); break;
    // A bit over half the time the app comes straight back without a frame in between.
    case Kind::Background: e.count = below(2) ? 0 : below(30); break;
    case Kind::Host:
        if (game_.hostCallbacks.empty()) e.kind = Kind::Back;
        else {
            e.name = game_.hostCallbacks[static_cast<std::size_t>(below(static_cast<int>(game_.hostCallbacks.size())))];
            // For this kind count is a flag: 0 means the callback gets no text, which differs from
            // an empty one.
            e.count = chance(0.1) ? 0 : 1;  // with no text at all
            if (e.count) e.text = oddText();
        }
        break;
    case Kind::Wait: e.count = chance(0.05) ? 60 + below(600) : 1 + below(30); break;
    case Kind::Clock: e.text = clockText(); break;
    case Kind::Open:
        if (game_.screens.empty()) e.kind = Kind::Back;
        else {
            e.name = game_.screens[static_cast<std::size_t>(below(static_cast<int>(game_.screens.size())))];
            // About half the settings are given and the rest left out, so the game also meets
            // partial sets. For a range of 1 to 3 the usual value is 1 + below(3), so 1 to 3, and
            // now and then 0 or 4.
            for (const Setting& s : game_.settings)
                if (chance(0.5)) {
                    // Now and then one value just outside what the game takes.
                    const int v = chance(0.05) ? (chance(0.5) ? s.lowest - 1 : s.highest + 1)
                                               : s.lowest + below(s.highest - s.lowest + 1);
                    e.params.emplace_back(s.name, std::to_string(v));
                }
        }
        break;
    case Kind::Back:
    case Kind::Surface: break;
    }
    return e;
}

// The host text is cut at 80 bytes, because oddJson() can make one of some 40000 characters.
std::string Monkey::Event::describe() const {
    char buf[96];
    std::string out = kKindNames[static_cast<int>(kind)];
    switch (kind) {
    case Kind::Tap:
    case Kind::TapAnywhere: std::snprintf(buf, sizeof buf, " %g %g for %d frames", a.x, a.y, count); return out + buf;
    case Kind::Swipe: std::snprintf(buf, sizeof buf, " %g %g to %g %g in %d", a.x, a.y, b.x, b.y, count); return out + buf;
    case Kind::MultiTouch: std::snprintf(buf, sizeof buf, " %d fingers near %g %g", count, a.x, a.y); return out + buf;
    case Kind::Wait:
    case Kind::Background: return out + " " + std::to_string(count) + " frames";
    case Kind::Key: return out + " " + name;
    case Kind::Host: return out + " " + name + (count ? " \"" + text.substr(0, 80) + "\"" : " (no text)");
    case Kind::Clock: return out + " \"" + text + "\"";
    case Kind::Open: {
        out += " " + name;
        for (const auto& [k, v] : params) out += " " + k + "=" + v;
        return out;
    }
    default: return out;
    }
}

// The check returns a reason when something is broken and nothing when all is well; what is
// written only in the first case.
bool Monkey::after(const Check& check, std::string& what) {
    if (auto broke = check()) {
        what = *broke;
        return false;
    }
    return true;
}

// Checking after each frame pins a fault to the frame in which it appears, not to the end of a
// long event.
bool Monkey::frame(const Check& check, std::string& what) {
    driver_.frames(1);
    ++frames_;
    return after(check, what);
}

// Returns false at the first failed check and leaves the event unfinished, so a finger may still
// be down or the app still in the background.
bool Monkey::play(const Event& e, const Check& check, std::string& what) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (!frame(check, what)) return false;
        return true;
    };
    switch (e.kind) {
    case Kind::Tap:
    case Kind::TapAnywhere: {
        const int id = nextTouch_++;
        driver_.touch(TouchPhase::Began, e.a, id);
        if (!frames(e.count)) return false;
        driver_.touch(TouchPhase::Ended, e.a, id);
        return frames(1);
    }
    case Kind::Swipe: {
        const int id = nextTouch_++;
        driver_.touch(TouchPhase::Began, e.a, id);
        if (!frames(1)) return false;
        for (int i = 1; i <= e.count; ++i) {
            // With a count of 4 the finger stands at 0.25, 0.5, 0.75 and 1, so the last move lands
            // on the end point before the finger lifts there.
            const float t = static_cast<float>(i) / static_cast<float>(e.count);
            driver_.touch(TouchPhase::Moved, {e.a.x + (e.b.x - e.a.x) * t, e.a.y + (e.b.y - e.a.y) * t}, id);
            if (!frames(1)) return false;
        }
        driver_.touch(TouchPhase::Ended, e.b, id);
        return frames(1);
    }
    case Kind::MultiTouch: {
        // The fingers land in one frame around two points and lift in turn,
        // the last one cancelled as a palm's often is.
        const int first = nextTouch_;
        // Reserves a run of ids so that each finger keeps its own and the next event starts with a
        // fresh one.
        nextTouch_ += e.count;
        for (int f = 0; f < e.count; ++f) {
            // Even fingers land near the first point and odd ones near the second, each shifted a
            // little further so that they do not coincide.
            const Vec2 p = f % 2 ? e.b : e.a;
            driver_.touch(TouchPhase::Began, {p.x + static_cast<float>(f) * 7, p.y - static_cast<float>(f) * 5}, first + f);
        }
        if (!frames(1)) return false;
        for (int f = 0; f < e.count; ++f) {
            const Vec2 p = f % 2 ? e.b : e.a;
            driver_.touch(f + 1 == e.count ? TouchPhase::Cancelled : TouchPhase::Ended, p, first + f);
            if (!frames(1)) return false;
        }
        return true;
    }
    case Kind::Back:
        driver_.back();
        // The driver has already run a frame for the key, so it is only counted here; going
        // through frame() would run a second one.
        ++frames_;
        return after(check, what);
    case Kind::Key:
        driver_.key(*keyFromName(e.name));
        ++frames_;
        return after(check, what);
    case Kind::Background:
        driver_.background();
        // Frames run while the app is in the background, so updates that go on there are checked
        // too.
        if (!after(check, what) || !frames(e.count)) return false;
        driver_.foreground();
        return after(check, what);
    case Kind::Surface:
        driver_.surface();
        return after(check, what);
    case Kind::Host:
        driver_.host(e.name, e.count ? std::optional<std::string>(e.text) : std::nullopt);
        return after(check, what);
    case Kind::Wait: return frames(e.count);
    case Kind::Clock:
        driver_.setClock(e.text);
        return after(check, what);
    case Kind::Open:
        // A refused screen or setting is no failure, as next() sends values out of range on
        // purpose. The driver runs a frame only on success, so only then is one counted.
        if (driver_.open(e.name, e.params)) ++frames_;
        return after(check, what);
    }
    return true;
}

// Plays up to the given number of events; an empty result means that they all passed. The counters
// are not reset, so a second call goes on from the first.
std::optional<Monkey::Failure> Monkey::run(long events, const Check& check) {
    for (long i = 0; i < events; ++i) {
        const Event e = next();
        // Counted before playing, so the number in a Failure starts at 1 and includes the event
        // that failed.
        ++played_;
        ++kinds_[static_cast<std::size_t>(e.kind)];
        std::string what;
        // Returns before the records are dropped, so the log lines and sounds of the failing event
        // are still there for the caller to dump.
        if (!play(e, check, what)) return Failure{seed_, played_, e.describe(), what};
        // Nobody reads these during a soak; kept, they would grow without end.
        driver_.forgetLog();
        Audio::recorder().takeEvents();
        HostBridge::recorder().takeCalls();
    }
    return std::nullopt;
}

} // namespace stagekit

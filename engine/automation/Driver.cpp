/*
 * Runs the game as a script would, on engine-wide singletons: the constructor points logging,
 * folders, clock, random numbers, sound and host calls at this run, and the destructor undoes part
 * of that. launch() sets the app that most later calls go through, and shutdown() clears it. Input
 * is only queued with the touch dispatcher, so it takes a frame to act; frames() is the one place
 * where game time moves. A dump reads the live scene tree and also empties the sound, host call
 * and log records, so each dump reports what came since the last.
 */
#include "engine/automation/Driver.h"

#include "engine/automation/EngineTables.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Boot.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/Store.h"

#include <cmath>
#include <map>
#include <set>

namespace stagekit {
namespace {
// Lists a parent before its children. dumpValue() relies on this order to know a parent's id by
// the time it reaches the child.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->sortedChildren()) collect(c, out);
}

Value storeValue(const StoreValue& v) {
    return std::visit([](const auto& x) { return Value(x); }, v);
}

// A plain scene is named after the screen it holds (its first child).
std::string screenName(Scene* s) {
    std::string name = s->className();
    if (name == "Scene" && !s->getChildren().empty()) name = s->getChildren().front()->className();
    return name;
}

// Widened to double before rounding, so that 0.1f comes out as 0.1 and not as the float's longer
// expansion.
Value rounded(float v) { return Value(std::round(static_cast<double>(v) * 1000.0) / 1000.0); }
} // namespace

// The log observer goes in before the folders and clock are set, so that lines logged during setup
// reach the first dump as well. It captures this, which ties it to the driver's lifetime.
Driver::Driver(Options options) : options_(std::move(options)) {
    setLogEcho(options_.echoLog);
    setLogObserver([this](const std::string& tag, const std::string& line) {
        log_.push_back(tag == "stagekit" ? line : tag + ": " + line);
    });
    Boot::useFolders(options_.assetDir, options_.dataDir);
    FileUtils::instance().forgetMissing();
    if (std::string why; options_.clock && !Clock::setLocal(*options_.clock, &why))
        log("clock \"%s\" %s; using the system clock", options_.clock->c_str(), why.c_str());
    Boot::seedRandom(options_.seed);
    Audio::setBackend(nullptr);
    HostBridge::setCurrent(nullptr);
    // The recorders are shared and outlast a driver; emptying them keeps an earlier run's calls
    // out of this one's first dump.
    Audio::recorder().takeEvents();
    HostBridge::recorder().takeCalls();
    Director::instance().setDrawEveryFrame(options_.drawEveryFrame);
}

// The app is torn down while the observer still listens; the observer must then go before log_
// does.
Driver::~Driver() {
    shutdown();
    setLogObserver(nullptr);
    setLogEcho(true);
    Clock::useSystem();
    Director::instance().setDrawEveryFrame(true);
}

bool Driver::launch(Application& app) {
    app_ = &app;
    const bool started = Boot::launch(app);
    if (const Size design = Director::instance().getWinSize(); design.width > 0 && design.height > 0)
        Director::instance().setFrameSize(design);
    return started;
}

void Driver::shutdown() {
    // Makes a second call do nothing, so the destructor can follow an explicit shutdown().
    if (!app_) return;
    Boot::shutdown(*app_);
    app_ = nullptr;
}

void Driver::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves after the frame, so the first frame after setClock() still sees exactly
        // the time that was set.
        Director::instance().mainLoop(kStep);
        Clock::advance(kStep);
        time_ += kStep;
    }
}

std::optional<int> Driver::framesIn(double seconds) {
    // Rounds to the nearest frame. The float step is slightly more than 1/60, so 0.5 s divides to
    // just under 30; cutting off the fraction would give 29.
    const double n = std::round(seconds / kStep);
    // Written so that NaN fails too.
    if (!(n >= 0 && n <= kMaxFrames)) return std::nullopt;
    // The range check has to come first: converting a double that does not fit an int is
    // undefined.
    return static_cast<int>(n);
}

bool Driver::wait(double seconds) {
    const std::optional<int> n = framesIn(seconds);
    if (!n) {
        log("wait %g: not between 0 and %g seconds; nothing advanced", seconds, kMaxFrames * static_cast<double>(kStep));
        return false;
    }
    frames(*n);
    return true;
}

// Queues only and runs no frame, so a caller can build drags or several fingers before stepping.
void Driver::touch(TouchPhase phase, Vec2 design, int id) {
    Director::instance().getTouchDispatcher().queueTouchInDesign(phase, id, design);
}

// Takes two frames, one for the press and one for the release. Each tap has a new id, counted from
// 1000, which keeps it apart from touch()'s default finger 0.
void Driver::tap(Vec2 design) {
    const int id = nextTouchId_++;
    touch(TouchPhase::Began, design, id);
    frames(1);
    touch(TouchPhase::Ended, design, id);
    frames(1);
}

void Driver::back() {
    Director::instance().getTouchDispatcher().queueBackKey();
    frames(1);
}

void Driver::key(Key k) {
    Director::instance().getTouchDispatcher().queueKey(k);
    frames(1);
}

bool Driver::open(const std::string& name, const ScreenParams& params, std::string* why) {
    // This text stands only when there is no app; otherwise openScreen() gets the string to fill
    // in.
    std::string reason = "the game is not running";
    if (app_ && app_->openScreen(name, params, reason)) {
        frames(1);
        return true;
    }
    log("open %s: %s", name.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
}

void Driver::background() {
    if (app_) app_->applicationDidEnterBackground();
}

void Driver::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

void Driver::surface() {
    // The context is renewed before the app is told, so that its handler already works with the
    // new one.
    Director::instance().getRenderer().recreateContext();
    if (app_) app_->surfaceRecreated();
}

bool Driver::setClock(const std::string& text, std::string* why) {
    std::string reason;
    if (Clock::setLocal(text, &reason)) return true;
    log("clock \"%s\" %s", text.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
}

void Driver::seed(std::uint64_t s) { Random::seed(s); }

bool Driver::host(const std::string& name, const std::optional<std::string>& text) {
    if (!app_) {
        log("host callback \"%s\": nothing handles host callbacks", name.c_str());
        return false;
    }
    return app_->hostCallback(name, text);
}

std::vector<Node*> Driver::allNodes() {
    std::vector<Node*> out;
    Scene* s = Director::instance().getRunningScene();
    if (!s) return out;
    collect(s, out);
    // The transition's own nodes come first, then the outgoing scene's, then the incoming one's.
    if (auto* t = dynamic_cast<TransitionScene*>(s)) {
        if (t->getOutScene()) collect(t->getOutScene(), out);
        if (t->getInScene()) collect(t->getInScene(), out);
    }
    return out;
}

std::vector<Node*> Driver::heldNodes() {
    Director& d = Director::instance();
    std::vector<Scene*> scenes = d.sceneStack();
    for (Scene* s : {d.getRunningScene(), d.getNextScene()})
        if (s) scenes.push_back(s);
    std::vector<Node*> out;
    std::set<const Scene*> seen;
    // Goes by index because the loop appends to scenes, which may move its storage. Scenes added
    // by a transition are visited in turn, so a transition inside another is followed too.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        Scene* s = scenes[i];
        // A scene can turn up more than once, for instance on the stack and as the running one;
        // its nodes are listed once.
        if (!seen.insert(s).second) continue;
        collect(s, out);
        if (auto* t = dynamic_cast<TransitionScene*>(s))
            for (Scene* inner : {t->getOutScene(), t->getInScene()})
                if (inner) scenes.push_back(inner);
    }
    return out;
}

Value Driver::dumpValue() {
    Value d = Value::map();
    d.set("t", Value(std::round(time_ * 1000.0) / 1000.0));
    Value scenes = Value::array();
    for (Scene* s : Director::instance().sceneStack()) {
        auto* t = dynamic_cast<TransitionScene*>(s);
        // A transition goes by the name of the scene coming in, once it has one.
        scenes.push(Value(screenName(t && t->getInScene() ? t->getInScene() : s)));
    }
    d.set("scenes", scenes);
    d.set("transition", Value(Director::instance().isInTransition()));
    d.set("clock", Value(Clock::localText()));
    Value globals = app_ ? app_->globalsForDump() : Value();
    d.set("globals", globals.isNull() ? Value::map() : globals);
    const Value sections = app_ ? app_->sectionsForDump() : Value();
    for (const auto& [name, section] : sections.asMap()) d.set(name, section);
    Value store = Value::map();
    for (const auto& [k, v] : Store::shared().entries()) store.set(k, storeValue(v));
    d.set("store", store);

    std::map<const Node*, int> ids;
    Value nodes = Value::array();
    for (Node* n : allNodes()) {
        // Live state goes to the top level under the class name, not into the node's own record
        // below.
        if (Value live = n->liveState(); !live.isNull()) d.set(n->className(), live);
        // Ids start at 1 and hold for this dump only, leaving 0 to mean no listed parent. A scene
        // gets 1, its first child 2 with parent 1, and that child's first child 3 with parent 2.
        const int id = static_cast<int>(ids.size()) + 1;
        ids[n] = id;
        Value v = Value::map();
        v.set("id", Value(id));
        auto p = ids.find(n->getParent());
        v.set("parent", Value(p == ids.end() ? 0 : p->second));
        v.set("type", Value(n->typeName()));
        v.set("class", Value(n->className()));
        v.set("tag", Value(n->getTag()));
        v.set("z", Value(n->getZOrder()));
        v.set("x", rounded(n->getPositionX()));
        v.set("y", rounded(n->getPositionY()));
        const Rect b = n->worldBoundingBox();
        Value box = Value::array();
        for (float f : {b.minX(), b.minY(), b.size.width, b.size.height}) box.push(rounded(f));
        v.set("box", box);
        v.set("visible", Value(n->isVisible()));
        v.set("shown", Value(n->isEffectivelyVisible()));
        v.set("opacity", Value(static_cast<int>(n->getOpacity())));
        v.set("rotation", rounded(n->getRotation()));
        v.set("scaleX", rounded(n->getScaleX()));
        v.set("scaleY", rounded(n->getScaleY()));
        v.set("actions", Value(static_cast<int>(n->numberOfRunningActions())));
        v.set("paused", Value(n->isPaused()));
        // Comes after the common fields and before the push, so a node's own fields land in the
        // same record.
        n->dumpFields(v);
        nodes.push(v);
    }
    d.set("nodes", nodes);

    Value sounds = Value::array();
    for (const AudioEvent& e : Audio::recorder().takeEvents()) {
        Value s = Value::map();
        s.set("op", Value(audioOpName(e.op)));
        // Fields that mean nothing for an operation are left out: a stopMusic entry has only its
        // op.
        if (!e.file.empty()) s.set("file", Value(e.file));
        if (e.op == AudioOp::PlayMusic || e.op == AudioOp::PlayEffect) s.set("loop", Value(e.loop));
        if (e.op == AudioOp::SetMusicVolume || e.op == AudioOp::SetEffectsVolume) s.set("volume", rounded(e.volume));
        sounds.push(s);
    }
    d.set("sounds", sounds);
    Value host = Value::array();
    for (const HostCall& c : HostBridge::recorder().takeCalls()) {
        Value h = Value::map();
        h.set("class", Value(c.className));
        h.set("method", Value(c.method));
        h.set("signature", Value(c.signature));
        // An absent text leaves the key out, while an empty one is written as an empty string.
        if (c.text) h.set("text", Value(*c.text));
        h.set("found", Value(c.found));
        host.push(h);
    }
    d.set("host", host);
    Value lines = Value::array();
    // Read this late so that lines logged while the nodes were being dumped are included.
    for (const auto& l : log_) lines.push(Value(l));
    log_.clear();
    d.set("log", lines);
    d.set("textureBytes", Value(static_cast<std::int64_t>(Director::instance().getRenderer().liveTextureBytes())));
    d.set("tables", EngineTables::now().toValue());
    return d;
}

std::string Driver::dump() { return dumpValue().toJson(); }

} // namespace stagekit

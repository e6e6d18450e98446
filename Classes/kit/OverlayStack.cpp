/*
 * Keeps the overlays of a screen in opening order and closes them from the top down. Each stack
 * registers itself in a shared list, through which a node or the running scene finds its stack.
 * Opening passes a once-a-frame gate; the closing calls all end in closeEntry, which runs the
 * overlay's own close step and then the opener's callback. OverlayScreen ties this to the screen's
 * exit and cleanup.
 */
#include "kit/OverlayStack.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <algorithm>

using namespace stagekit;

namespace tallydoo {
namespace {

// Every live stack, so an overlay (or keyboard focus) can find the one of its
// screen. Never destroyed: screens may still go during the process's exit.
std::vector<OverlayStack*>& stacks() {
    static auto* all = new std::vector<OverlayStack*>;
    return *all;
}

std::uint64_t thisFrame() { return Director::instance().frameCount(); }

} // namespace

OverlayStack::OverlayStack(Layer* screen) : screen_(screen) { stacks().push_back(this); }

// Runs no close callbacks; the entries must have been closed before, as OverlayScreen does in its
// exit and cleanup.
OverlayStack::~OverlayStack() { std::erase(stacks(), this); }

// The frame mark starts at UINT64_MAX, so a fresh stack is not refused its first overlay.
bool OverlayStack::mayOpen() const { return !leaving_ && openedFrame_ != thisFrame(); }

bool OverlayStack::push(Layer* overlay, Node* parent, int z, OnClose onClose) {
    if (!overlay || !parent) return false;
    if (!mayOpen()) {
        log("overlays: %s not opened, %s", overlay->className().c_str(),
            leaving_ ? "its screen is leaving" : "another one opened in this frame");
        return false;
    }
    // Marked before addChild, so an overlay that tries to open another while being added is
    // refused.
    openedFrame_ = thisFrame();
    parent->addChild(overlay, z);
    entries_.push_back({overlay, std::move(onClose)});
    return true;
}

bool OverlayStack::closeTop() {
    if (entries_.empty()) return false;
    // The entry leaves the stack before its callbacks run, so a callback that calls back into the
    // stack does not meet it again.
    Entry top = std::move(entries_.back());
    entries_.pop_back();
    closeEntry(std::move(top), OverlayClose::Closed);
    return true;
}

bool OverlayStack::close(const Layer* overlay) {
    // Without this check an unknown overlay would match no entry and the loop would close the
    // whole stack.
    if (!holds(overlay)) return false;
    while (!entries_.empty()) {
        // Compared before closing, since the weak reference may be empty afterwards. With A, B, C
        // open, closing B takes C, then B, and leaves A.
        const bool last = entries_.back().layer.get() == overlay;
        closeTop();
        if (last) break;
    }
    return true;
}

void OverlayStack::closeAll(OverlayClose why) {
    // Looks at the stack afresh each round, because a callback may itself close entries.
    while (!entries_.empty()) {
        Entry top = std::move(entries_.back());
        entries_.pop_back();
        closeEntry(std::move(top), why);
    }
}

void OverlayStack::screenExiting() {
    if (entries_.empty()) return;
    const Scene* mine = screen_->getScene();
    // A scene covered by a pushed one is still in this list, so its overlays stay open.
    const std::vector<Scene*> scenes = Director::instance().sceneStack();
    if (std::find(scenes.begin(), scenes.end(), mine) == scenes.end()) closeAll(OverlayClose::ScreenLeft);
}

void OverlayStack::closeEntry(Entry entry, OverlayClose why) {
    RefPtr<Layer> layer(entry.layer.get());  // alive through its close path, whoever held it
    if (layer) {
        if (auto* own = dynamic_cast<Overlay*>(layer.get())) own->overlayClosed(why);
        // A leaving screen takes its overlays along as it slides out.
        if (why == OverlayClose::Closed && layer->getParent()) layer->removeFromParent();
    }
    // Runs even if the layer is already gone, so the opener can still put its flags down.
    if (entry.onClose) entry.onClose(why);
}

Layer* OverlayStack::top() const {
    Layer* layer = entries_.empty() ? nullptr : entries_.back().layer.get();
    // An overlay that removed itself hides the ones below it here until its entry is closed.
    return layer && layer->getParent() ? layer : nullptr;
}

bool OverlayStack::holds(const Layer* overlay) const {
    return overlay && std::any_of(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.layer.get() == overlay; });
}

OverlayStack* OverlayStack::of(const Node* node) {
    // Climbs from the node towards the root, so the nearest screen with a stack wins.
    for (const Node* n = node; n; n = n->getParent())
        for (OverlayStack* s : stacks())
            if (s->screen_ == n) return s;
    return nullptr;
}

OverlayStack* OverlayStack::ofRunningScreen() {
    const Scene* running = Director::instance().getRunningScene();
    if (!running) return nullptr;
    for (OverlayStack* s : stacks())
        if (s->screen_->getScene() == running) return s;
    return nullptr;
}

void OverlayScreen::onExitTransitionDidStart() {
    Overlays.screenExiting();
    Layer::onExitTransitionDidStart();
}

void OverlayScreen::cleanup() {
    // Catches whatever the exit left open; with an empty stack it does nothing.
    Overlays.closeAll(OverlayClose::ScreenLeft);
    Layer::cleanup();
}

Layer* OverlayStack::topOfRunningScreen() {
    OverlayStack* s = ofRunningScreen();
    return s ? s->top() : nullptr;
}

} // namespace tallydoo

#include "engine/input/TouchDispatcher.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"

#include <algorithm>

namespace stagekit {

// A finger id no host uses: the keyboard's own presses.
constexpr int kKeyFinger = -4242;

TouchDispatcher::TouchDispatcher() {
    focus_.connect([this](Vec2 p) { return menuAt(p); }, [this](Vec2 p) { tapNow(p); });
}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::queueTouch(TouchPhase phase, int id, float wx, float wy) {
    const Size frame = Director::instance().getFrameSize();
    const Size win = Director::instance().getWinSize();
    // Without a surface size there is nothing to scale by, and the division below would be by
    // zero.
    if (frame.width <= 0 || frame.height <= 0) return;
    // A finger that starts off the window is worth a line; one dragged off it is not news.
    if (phase == TouchPhase::Began && (wx < 0 || wy < 0 || wx > frame.width || wy > frame.height))
        log("touch %d at (%.1f, %.1f) lies outside the %gx%g window", id, wx, wy, frame.width, frame.height);
    // Window y runs down and design y runs up, hence the flip. On an 800x600 surface with a
    // 400x300 design, (200, 150) becomes (100, 225).
    Vec2 design{wx * win.width / frame.width, (frame.height - wy) * win.height / frame.height};
    queueTouchInDesign(phase, id, design);
}

void TouchDispatcher::queueTouchInDesign(TouchPhase phase, int id, Vec2 design) {
    queue_.push_back({phase, id, design});
}

// Phase, id and location are only fillers here; deliverQueued goes by the kind.
void TouchDispatcher::queueBackKey() { queue_.push_back({TouchPhase::Began, 0, {}, EventKind::Back}); }

bool TouchDispatcher::isBackPress(const Event& e) {
    // Esc is that key on a keyboard.
    return e.kind == EventKind::Back || (e.kind == EventKind::Key && e.key == Key::Escape);
}

void TouchDispatcher::queueKey(Key key) { queue_.push_back({TouchPhase::Began, 0, {}, EventKind::Key, key}); }

void TouchDispatcher::deliverQueued() {
    std::vector<Event> events;
    events.swap(queue_);
    if (Director::instance().isInTransition()) {
        // A child tapping during a slide would act on a screen that is leaving.
        // The back key waits instead, one press of it, for the screen coming in:
        // it leaves then as it does at any other moment.
        cancelAll();
        // Esc too: no screen is there to take it for itself.
        if (std::any_of(events.begin(), events.end(), isBackPress))
            queue_.push_back({TouchPhase::Began, 0, {}, EventKind::Back, Key::Digit0, true});
        return;
    }
    // Presses queued in the slide's last frame were made during the slide as
    // well: they join the one held for it, however many the child made.
    const bool heldBack = std::any_of(events.begin(), events.end(), [](const Event& e) { return e.held; });
    menusUp_.clear();
    noting_ = events.size() > 1;
    if (Scene* scene = Director::instance().getRunningScene(); noting_ && scene) noteMenus(scene);
    for (const Event& e : events) {
        if (heldBack && !e.held && isBackPress(e)) continue;
        switch (e.kind) {
        case EventKind::Touch: deliverTouch(e); break;
        case EventKind::Back: deliverToKeypadLayers([](Layer* l) { l->keyBackClicked(); }); break;
        case EventKind::Key: deliverKey(e.key); break;
        }
    }
    noting_ = false;
    menusUp_.clear();
    focus_.follow(Director::instance().getRunningScene());
}

void TouchDispatcher::deliverKey(Key key) {
    if (isTypingKey(key)) {
        deliverToKeypadLayers([key](Layer* l) { l->keyPressed(key); });
        return;
    }
    bool taken = false;
    deliverToKeypadLayers([&](Layer* l) { taken = taken || l->keyCommand(key); });
    if (taken) return;
    if (key == Key::Escape) deliverToKeypadLayers([](Layer* l) { l->keyBackClicked(); });
    else focus_.command(key);
}

void TouchDispatcher::tapNow(Vec2 design) {
    deliverTouch({TouchPhase::Began, kKeyFinger, design});
    deliverTouch({TouchPhase::Ended, kKeyFinger, design});
}

Menu* TouchDispatcher::menuAt(Vec2 design) {
    Scene* scene = Director::instance().getRunningScene();
    return scene ? menuClaiming(scene, design) : nullptr;
}

void TouchDispatcher::cancelAll() {
    for (auto& [id, f] : fingers_)
        if (Menu* m = f.menu.get()) m->touchCancelled(f.touch.get());
    fingers_.clear();
}

void TouchDispatcher::noteMenus(Node* root) {
    for (Node* n : root->getChildren()) {
        if (auto* m = dynamic_cast<Menu*>(n)) menusUp_.emplace_back(m);
        noteMenus(n);
    }
}

bool TouchDispatcher::openedThisFrame(const Menu* menu) const {
    return noting_ && std::none_of(menusUp_.begin(), menusUp_.end(), [menu](const WeakRef<Menu>& w) { return w.get() == menu; });
}

// Searches depth first, so a menu nested in another wins over the one around it. An invisible node
// hides its whole subtree; a disabled menu cannot claim, but its children are still searched.
Menu* TouchDispatcher::menuClaiming(Node* root, Vec2 p) {
    // Reverse drawing order: the topmost menu sees the finger first.
    auto kids = root->sortedChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* n = *it;
        if (!n->isVisible()) continue;
        if (Menu* m = menuClaiming(n, p)) return m;
        if (auto* menu = dynamic_cast<Menu*>(n); menu && menu->isEnabled() && menu->itemAt(p)) return menu;
    }
    return nullptr;
}

void TouchDispatcher::deliverTouch(const Event& e) {
    RefPtr<Touch> touch;
    Menu* menu = nullptr;
    bool claimed = false;
    if (e.phase == TouchPhase::Began) {
        if (e.id != kKeyFinger) focus_.touched();
        if (fingers_.contains(e.id)) {
            log("touch %d began twice; the first is ended", e.id);
            deliverTouch({TouchPhase::Ended, e.id, e.design});
        }
        auto* t = new Touch(e.id, e.design);
        touch = RefPtr<Touch>(t);
        t->release();  // the RefPtr holds the only reference
        Finger f{touch, {}, false};
        if (Scene* scene = Director::instance().getRunningScene()) {
            Menu* m = menuClaiming(scene, e.design);
            if (m && openedThisFrame(m)) {
                // Swallowed: it reaches neither the new popup nor what it covers.
                f.claimed = true;
            } else if (m && m->touchBegan(t)) {
                f.menu = m;
                f.claimed = true;
            }
        }
        claimed = f.claimed;
        fingers_.emplace(e.id, f);
    } else {
        auto it = fingers_.find(e.id);
        if (it == fingers_.end()) {
            log("touch %d %s without a touch down; ignored", e.id, e.phase == TouchPhase::Moved ? "moved" : "ended");
            return;
        }
        touch = it->second.touch;
        touch->moveTo(e.design);
        claimed = it->second.claimed;
        menu = it->second.menu.get();
        if (e.phase != TouchPhase::Moved) fingers_.erase(it);
    }
    if (claimed) {
        // A claimed touch reaches no layer, even once its menu is gone.
        if (!menu) return;
        if (e.phase == TouchPhase::Moved) menu->touchMoved(touch.get());
        else if (e.phase == TouchPhase::Ended) menu->touchEnded(touch.get());
        else if (e.phase == TouchPhase::Cancelled) menu->touchCancelled(touch.get());
        return;
    }
    const TouchSet set{touch.get()};
    std::vector<WeakRef<Layer>> layers(touchLayers_.begin(), touchLayers_.end());
    for (auto& w : layers) {
        Layer* l = w.get();
        // A handler may remove other layers; skip the ones that left.
        if (!l || std::find(touchLayers_.begin(), touchLayers_.end(), l) == touchLayers_.end()) continue;
        switch (e.phase) {
        case TouchPhase::Began: l->ccTouchesBegan(set); break;
        case TouchPhase::Moved: l->ccTouchesMoved(set); break;
        case TouchPhase::Ended: l->ccTouchesEnded(set); break;
        case TouchPhase::Cancelled: l->ccTouchesCancelled(set); break;
        }
    }
}

// Walks a copy as deliverTouch does, but nothing claims a press: each layer still registered when
// its turn comes gets it.
template <typename Press>
void TouchDispatcher::deliverToKeypadLayers(Press press) {
    std::vector<WeakRef<Layer>> alive(keypadLayers_.begin(), keypadLayers_.end());
    for (auto& w : alive) {
        Layer* l = w.get();
        // A handler may remove other layers; skip the ones that left.
        if (!l || std::find(keypadLayers_.begin(), keypadLayers_.end(), l) == keypadLayers_.end()) continue;
        press(l);
    }
}

void TouchDispatcher::addTouchLayer(Layer* layer) {
    // A layer registered twice is kept once, so it hears each event once.
    if (std::find(touchLayers_.begin(), touchLayers_.end(), layer) == touchLayers_.end())
        touchLayers_.push_back(layer);
}
void TouchDispatcher::removeTouchLayer(Layer* layer) { std::erase(touchLayers_, layer); }
void TouchDispatcher::addKeypadLayer(Layer* layer) {
    if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) == keypadLayers_.end())
        keypadLayers_.push_back(layer);
}
void TouchDispatcher::removeKeypadLayer(Layer* layer) { std::erase(keypadLayers_, layer); }

} // namespace stagekit

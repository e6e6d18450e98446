#include "engine/input/KeyboardFocus.h"

#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace stagekit {

namespace {

// A button this big is a popup's catcher, not something a child presses.
constexpr float kCatcherShare = 0.8f;
constexpr float kRingMargin = 6.0f;
// Smaller than this on a side (design points), a button is folded away.
constexpr float kSmallest = 1.0f;

Vec2 middle(const Node* n) {
    const Rect b = n->worldBoundingBox();
    return {b.midX(), b.midY()};
}

bool sameRow(const Node* a, const Node* b) {
    const Rect ra = a->worldBoundingBox(), rb = b->worldBoundingBox();
    return std::abs(ra.midY() - rb.midY()) < std::min(ra.size.height, rb.size.height) / 2;
}

void collect(Node* n, std::vector<Node*>& out) {
    if (!n->isVisible()) return;
    const Node::FocusRole role = n->focusRole();
    if (role == Node::FocusRole::Focusable || role == Node::FocusRole::First ||
        (role == Node::FocusRole::None && dynamic_cast<MenuItem*>(n)))
        out.push_back(n);
    for (Node* c : n->sortedChildren()) collect(c, out);
}

Node* plainRing(Size box) {
    DrawNode* ring = DrawNode::create();
    const Vec2 corners[] = {{0, 0}, {box.width, 0}, {box.width, box.height}, {0, box.height}};
    ring->drawPolygon(corners, 4, Color4F{0, 0, 0, 0}, 3, Color4F{1, 0.85f, 0.2f, 1});
    return ring;
}

// The layer whose touch handlers a tap on `n` reaches, or null.
const Layer* layerOf(const Node* n) {
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (auto* l = dynamic_cast<const Layer*>(p)) return l;
    return nullptr;
}

} // namespace

bool KeyboardFocus::isReachable(Node* n) const {
    const Size win = Director::instance().getWinSize();
    const Rect box = n->worldBoundingBox();
    const Vec2 at = middle(n);
    if (!n->isEffectivelyVisible() || at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height) return false;
    // Folded flat (a button not yet unrolled): nothing a tap could land on.
    if (box.size.width < kSmallest || box.size.height < kSmallest) return false;
    // A card the whole screen is (a help card tapped to start) is marked so;
    // any other button that big is there to swallow taps.
    if (n->focusRole() == Node::FocusRole::None && box.size.width * box.size.height >= kCatcherShare * win.width * win.height)
        return false;
    Menu* menu = menuAt_ ? menuAt_(at) : nullptr;
    if (auto* item = dynamic_cast<MenuItem*>(n))
        return item->isEnabled() && menu == item->getParent() && menu->itemAt(at) == item;
    // A picture a tap presses answers through its screen's touch handlers:
    // while they are off (the screen's entry still sliding in) it is no stop.
    const Layer* layer = layerOf(n);
    return menu == nullptr && (!layer || layer->isTouchEnabled());
}

std::vector<Node*> KeyboardFocus::reachable(Scene* running) const {
    std::vector<Node*> found;
    if (!running) return found;
    collect(running, found);
    std::erase_if(found, [this](Node* n) { return !isReachable(n); });
    std::stable_sort(found.begin(), found.end(), [](const Node* a, const Node* b) {
        if (!sameRow(a, b)) return middle(a).y > middle(b).y;
        return middle(a).x < middle(b).x;
    });
    return found;
}

// The focus stays where it is while it can be reached; else it goes back to
// where it was before (a popup closed), else to the screen's main action.
Node* KeyboardFocus::settle(Scene* running) {
    const std::vector<Node*> now = reachable(running);
    auto reach = [&](Node* n) { return n && std::find(now.begin(), now.end(), n) != now.end(); };
    auto first = std::find_if(now.begin(), now.end(), [](Node* n) { return n->focusRole() == Node::FocusRole::First; });
    // A main action that slides in later still takes a focus no key has moved.
    if (reach(focus_.get()) && !(provisional_ && first != now.end())) return focus_.get();
    if (reach(focus_.get())) {
        focus_ = *first;
        provisional_ = false;
        return focus_.get();
    }
    // Remembered while it lives (a screen a game covers comes back with it),
    // once: newest last.
    Node* left = focus_.get();
    std::erase_if(earlier_, [left](const WeakRef<Node>& w) { return !w.get() || w.get() == left; });
    if (left) earlier_.push_back(focus_);
    for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it)
        if (reach(it->get())) {
            focus_ = it->get();
            provisional_ = false;
            earlier_.erase(std::next(it).base(), earlier_.end());
            return focus_.get();
        }
    focus_ = first != now.end() ? *first : now.empty() ? nullptr : now.front();
    provisional_ = first == now.end();
    return focus_.get();
}

Node* KeyboardFocus::focused(Scene* running) { return settle(running); }

bool KeyboardFocus::command(Key key) {
    Scene* running = Director::instance().getRunningScene();
    if (!running || Director::instance().isInTransition()) return false;
    Node* current = settle(running);
    if (!current) return false;
    const bool wasShown = shown_;
    shown_ = true;
    // The first key only shows where the focus is; the next ones move it.
    if (key == Key::Enter || key == Key::Space) {
        if (tap_) tap_(middle(current));
        return true;
    }
    if (!wasShown) return true;
    const std::vector<Node*> order = reachable(running);
    const auto at = std::find(order.begin(), order.end(), current) - order.begin();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    if (key == Key::Left || key == Key::Right) {
        moveTo(order[static_cast<std::size_t>((at + (key == Key::Right ? 1 : n - 1)) % n)]);
        return true;
    }
    if (key != Key::Up && key != Key::Down) return false;
    // The nearest row up or down, then its button nearest in x.
    const Vec2 from = middle(current);
    const bool up = key == Key::Up;
    Node* nearestRow = nullptr;
    for (Node* c : order) {
        if (sameRow(c, current) || (up ? middle(c).y < from.y : middle(c).y > from.y)) continue;
        if (!nearestRow || std::abs(middle(c).y - from.y) < std::abs(middle(nearestRow).y - from.y)) nearestRow = c;
    }
    Node* best = nullptr;
    for (Node* c : order)
        if (nearestRow && sameRow(c, nearestRow) &&
            (!best || std::abs(middle(c).x - from.x) < std::abs(middle(best).x - from.x)))
            best = c;
    if (best) moveTo(best);
    return true;
}

// The buttons a popup covered stay remembered however the child moves inside
// it: when it closes the focus goes back to the one the child left.
void KeyboardFocus::moveTo(Node* n) {
    focus_ = n;
    provisional_ = false;
}

void KeyboardFocus::follow(Scene* running) {
    if (!running || Director::instance().isInTransition()) return;
    Node* target = shown_ ? settle(running) : nullptr;
    placeRing(running, target);
}

void KeyboardFocus::placeRing(Scene* running, Node* target) {
    Node* ring = ring_.get();
    // A ring left on a screen a game covered would glow there again beside
    // the new one when the game pops.
    if (ring && ring->getScene() != running) {
        ring->removeFromParent();
        ring = nullptr;
    }
    if (!target) {
        if (ring) ring->setVisible(false);
        return;
    }
    // In the scene's own space: a squeezed scene squeezes its ring too. A
    // card larger than the window glows along the window's edges.
    const Size win = Director::instance().getWinSize();
    const Rect whole = target->worldBoundingBox();
    const float x0 = std::max(whole.origin.x, kRingMargin), y0 = std::max(whole.origin.y, kRingMargin);
    const float x1 = std::min(whole.origin.x + whole.size.width, win.width - kRingMargin);
    const float y1 = std::min(whole.origin.y + whole.size.height, win.height - kRingMargin);
    const Rect box{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    const Vec2 low = running->convertToNodeSpace({box.origin.x - kRingMargin, box.origin.y - kRingMargin});
    const Vec2 high = running->convertToNodeSpace(
        {box.origin.x + box.size.width + kRingMargin, box.origin.y + box.size.height + kRingMargin});
    const Size size{high.x - low.x, high.y - low.y};
    if (!ring || std::abs(size.width - ringSize_.width) > 0.5f || std::abs(size.height - ringSize_.height) > 0.5f) {
        if (ring) ring->removeFromParent();
        ring = ringMaker_ ? ringMaker_(size) : plainRing(size);
        ring->setContentSize(size);
        running->addChild(ring, INT_MAX);
        ring_ = ring;
        ringSize_ = size;
    }
    ring->setVisible(true);
    ring->setAnchorPoint({0, 0});
    ring->setPosition(low.x, low.y);
}

} // namespace stagekit

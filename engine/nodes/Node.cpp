/*
 * Implements the scene graph: the tree of retained children, the life-cycle steps that run down
 * it, and the transforms and drawing order that come from it. Adding a child to a running node
 * enters it at once, otherwise it waits for the parent's own onEnter. Actions and timers live in
 * the Director's managers, keyed by node, and stay paused while the node is not running. Drawing
 * walks the tree from parent to child, passing the world transform down and sorting children only
 * after a change.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <numbers>
#include <typeinfo>

namespace stagekit {
namespace {
// Shared by all nodes and raised at each add or reorder, so that children of equal z have a
// definite order.
unsigned nextArrival = 0;
Scheduler& scheduler() { return Director::instance().getScheduler(); }
ActionManager& actions() { return Director::instance().getActionManager(); }
} // namespace

Node::Node() = default;

Node* Node::create() { return makeNode<Node>(); }

// A child may outlive its parent if something else retains it, so its parent pointer is cleared
// before the release. The managers belong to the Director and are reached only while it is alive;
// asking for them later, during shutdown, would use an object that is gone.
Node::~Node() {
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    if (Director::alive()) {
        actions().removeAllActionsFromTarget(this);
        scheduler().removeTarget(this);
    }
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates the returned text with malloc, hence the free below; free accepts
    // the null left by a failure, in which case the raw name is used. The last step drops any
    // namespace, so "game::HeroLayer" becomes "HeroLayer".
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { size_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

bool Node::isEffectivelyVisible() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("addChild: node already has a parent; ignored");
        return;
    }
    // The parent owns one reference from here until detachChild or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    reorderPending_ = true;
    // The child is already linked and in the list by now, so its onEnter can use getParent() and
    // getScene(). Both steps run back to back, as a child added late has no transition to wait
    // for.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The exit steps and the cleanup run while the child is still attached, so they can reach the
// parent. The release comes last because it may delete the child.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
    else
        log("removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back, so that no erase has to shift the children that remain.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// A fresh arrival number puts the child after its siblings of equal z, so calling this with an
// unchanged z still brings it to the front of that group.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = nextArrival++;
    reorderPending_ = true;
}

// With a parent, the change must go through reorderChild, or the parent would not know that its
// list needs sorting.
void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Gives null when the topmost ancestor is not a Scene, as in a subtree that is not yet
    // attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

namespace {
// Lower z first, then earlier arrival: (z 0, arrival 5), (z 0, arrival 9) and (z -1, arrival 12)
// are drawn as 12, 5, 9.
bool drawsBefore(const Node* a, const Node* b) {
    return a->getZOrder() != b->getZOrder() ? a->getZOrder() < b->getZOrder() : a->arrivalOrder() < b->arrivalOrder();
}
} // namespace

// Sorts a copy and leaves the pending flag set, which keeps this const; orderedChildren sorts the
// real list and clears the flag.
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> v = children_;
    if (reorderPending_) std::sort(v.begin(), v.end(), drawsBefore);
    return v;
}

const std::vector<Node*>& Node::orderedChildren() {
    if (reorderPending_) {
        std::sort(children_.begin(), children_.end(), drawsBefore);
        reorderPending_ = false;
    }
    return children_;
}

void Node::setUserObject(Ref* o) { userObject_ = RefPtr<Ref>(o); }

// --- life cycle ---

void Node::forEachChild(void (Node::*step)()) {
    // A copy, each child held for its turn, so that the step may change the tree.
    const std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // A child that an earlier step removed or moved elsewhere fails the parent test and is
    // skipped. One added during the pass is not in the copy and is not visited.
    for (const auto& c : kids)
        if (c->parent_ == this) (c.get()->*step)();
}

void Node::onEnter() {
    // Set before the children are visited, so that a child added by one of their onEnter calls is
    // entered by addChild itself, since this pass will not see it.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(&Node::onEnter);
}

void Node::onEnterTransitionDidFinish() { forEachChild(&Node::onEnterTransitionDidFinish); }

void Node::onExitTransitionDidStart() { forEachChild(&Node::onExitTransitionDidStart); }

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    forEachChild(&Node::onExit);
}

void Node::cleanup() {
    // Goes further than onExit, which only pauses: what is dropped here does not resume when the
    // node is entered again.
    stopAllActions();
    unscheduleAllSelectors();
    for (Node* c : children_) c->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: null action ignored");
        return nullptr;
    }
    // The last argument adds the action paused when the node is not running; onEnter then resumes
    // it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, const_cast<Node*>(this)); }
std::size_t Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduling ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, priority);
    // A timer set before the node is entered, for instance in init, must not tick yet; onEnter
    // resumes it.
    if (!running_) scheduler().pauseTarget(this);
}
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::scheduleKey(SelectorKey key, TimerCallback fn, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
    if (!running_) scheduler().pauseTarget(this);
}
void Node::unscheduleKey(SelectorKey key) { scheduler().unschedule(this, key); }
bool Node::isScheduledKey(SelectorKey key) const { return scheduler().isScheduled(const_cast<Node*>(this), key); }
void Node::unscheduleAllSelectors() { scheduler().unscheduleAll(this); }
std::size_t Node::numberOfTimers() const { return scheduler().timerCount(const_cast<Node*>(this)); }

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

bool Node::isPaused() const {
    return scheduler().isTargetPaused(const_cast<Node*>(this)) ||
           actions().isTargetPaused(const_cast<Node*>(this));
}

// --- space ---

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 ap = getAnchorPointInPoints();
    // With the flag set, position_ names the lower-left corner, so the anchor offset is added
    // back. For size 100x50, anchor (0.5, 0.5) and position (10, 10), the origin is (60, 35), and
    // without scale or rotation tx and ty come out as 10 and 10.
    const Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    // Sine and cosine are recomputed only when the angle has changed; the initial cache of 0, 1, 0
    // is already right for an unrotated node.
    if (rotation_ != trigAngle_) {
        const float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;  // clockwise positive
        cos_ = std::cos(rad);
        sin_ = std::sin(rad);
        trigAngle_ = rotation_;
    }
    const float c = cos_, s = sin_;
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Moves the anchor point, after scale and rotation, onto origin, so both turn about the
    // anchor.
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so the innermost transform applies first, the same order
    // visit uses.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, size_.width, size_.height});
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parent) {
    if (!visible_) return;
    const AffineTransform world = parent * nodeToParentTransform();
    const auto& kids = orderedChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind this node and the rest in front. The list is
    // sorted by z, so one index running through both loops is enough.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
}

} // namespace stagekit

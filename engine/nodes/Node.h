#pragma once
#include "engine/base/Value.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

#include <string>
#include <vector>

namespace stagekit {

class Action;
class Renderer;
class Scene;

// A node of the scene graph. Position is where the anchor point sits in the
// parent; rotation is in degrees, clockwise positive; opacity and tint are the
// node's own and are not inherited by children.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // Engine type name ("Node", "Sprite", ...) and the game's class name (for dumps).
    virtual const char* typeName() const { return "Node"; }
    std::string className() const;

    // --- placement ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Scenes and layers place by their lower-left corner (the anchor still centres scale and rotation).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // --- look ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isEffectivelyVisible() const;
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setZOrder(int z);
    int getZOrder() const { return z_; }
    unsigned arrivalOrder() const { return arrival_; }
    bool isRunning() const { return running_; }
    // Children in drawing (and hit) order: by z, then by when they were added.
    std::vector<Node*> sortedChildren() const;
    // The children themselves, kept in that order (sorted lazily after changes).
    const std::vector<Node*>& orderedChildren();
    // An object the game attaches to the node (retained).
    void setUserObject(Ref* o);
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    // --- keyboard focus ---
    // Enabled menu items take the keyboard focus by themselves; another node a
    // tap presses (a pad key, a card tapped to start) is made Focusable. First
    // marks where the focus starts on its screen: the main action. Never marks
    // a menu item that is there only to swallow taps (a popup's backdrop or
    // board): the keys pass it by.
    enum class FocusRole : std::uint8_t { None, Focusable, First, Never };
    void setFocusRole(FocusRole role) { focusRole_ = role; }
    FocusRole focusRole() const { return focusRole_; }

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- scheduling ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float) {}
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        scheduleKey(SelectorKey::of(method), [self, method](float dt) { (self->*method)(dt); },
                    interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleKey(SelectorKey::of(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduledKey(SelectorKey::of(method));
    }
    void scheduleKey(SelectorKey key, TimerCallback fn, float interval, unsigned repeat = kRepeatForever,
                     float delay = 0.0f);
    void unscheduleKey(SelectorKey key);
    bool isScheduledKey(SelectorKey key) const;
    void unscheduleAllSelectors();
    std::size_t numberOfTimers() const;
    // Act on this node only, not its children.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const;

    // --- space ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Point relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    // The content rectangle in the parent's space (axis-aligned).
    Rect boundingBox() const;
    Rect worldBoundingBox() const;

    // --- drawing ---
    // Draws this node and its subtree; `parent` is the parent's world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parent);
    virtual void draw(Renderer&, const AffineTransform&) {}

    // Which picture or text a node shows (empty when none).
    virtual std::string pictureName() const { return {}; }
    virtual std::string labelText() const { return {}; }
    // The fields a node type adds to its entry in a dump (a picture, a text,
    // enabled, touch); a plain node adds none.
    virtual void dumpFields(Value&) const {}
    // A screen's own live state for dumps (its members worth inspecting); a
    // node with nothing to show returns null. Dumps list it under className().
    virtual Value liveState() const { return Value(); }

    Node();

protected:
    void detachChild(Node* child, std::size_t index, bool cleanup);
    // Runs a life-cycle step on each child that is still a child when its turn
    // comes (a child's step may add or remove its siblings).
    void forEachChild(void (Node::*step)());

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = colors::white;

private:
    std::vector<Node*> children_;  // retained
    Node* parent_ = nullptr;
    int tag_ = -1;
    FocusRole focusRole_ = FocusRole::None;
    int z_ = 0;
    unsigned arrival_ = 0;
    bool running_ = false;
    bool reorderPending_ = false;
    mutable float trigAngle_ = 0, cos_ = 1, sin_ = 0;  // the last rotation's cosine and sine
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;
};

// The one factory of nodes: allocate, let `init` set the new node up,
// autorelease; null (the node freed) when `init` fails.
template <class T, class Init>
T* makeNodeWith(Init&& init) {
    T* node = new T();
    if (!std::forward<Init>(init)(*node)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The same through the node's own `init(args...)`.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    return makeNodeWith<T>([&](T& node) { return node.init(std::forward<Args>(args)...); });
}

// Declares the `create()` of a game class whose `init()` takes no arguments.
#define STAGEKIT_CREATE_FUNC(Type) \
    static Type* create() { return ::stagekit::makeNode<Type>(); }

} // namespace stagekit

/*
 * Carries out one-shot changes to a node. Each class does its work in update(), which ignores the
 * progress value and does nothing without a target, so an action that has been stopped has no
 * effect. The callback actions also hold a reference to themselves while the caller's code runs.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace stagekit {

Show* Show::create() { return autoreleased(new Show); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
// Hide is declared after Show in the header, so this body has to stand here.
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf;
    a->cleanup_ = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    if (!target_) return;
    Node* t = target_;
    t->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(Vec2 position) {
    auto* a = new Place;
    a->position_ = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

FlipX* FlipX::create(bool flip) {
    auto* a = new FlipX;
    a->flip_ = flip;
    return autoreleased(a);
}
void FlipX::update(float) {
    // Nodes that aren't sprites fail the cast and stay unchanged.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipX(flip_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Both forms end up as one stored type. The check inside is needed because the wrapper itself
    // is never empty, even around an empty fn.
    return create(std::function<void(Node*)>([fn = std::move(fn)](Node*) {
        if (fn) fn();
    }));
}
CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    auto* a = new CallFunc;
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFunc::update(float) {
    if (!target_ || !fn_) return;
    RefPtr<Ref> keep(this);  // the call may stop this very action
    auto fn = fn_;
    fn(target_);
}
CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    auto* a = new CallFuncND;
    a->fn_ = std::move(fn);
    a->data_ = data;
    return autoreleased(a);
}
void CallFuncND::update(float) {
    if (!target_ || !fn_) return;
    // As in CallFunc, the action has to live until update() returns, even if the callback drops
    // the last other reference.
    RefPtr<Ref> keep(this);
    auto fn = fn_;
    fn(target_, data_);
}

} // namespace stagekit

#include "engine/director/Transition.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace stagekit {

bool TransitionScene::initTransition(float duration, Scene* in) {
    Scene::init();
    duration_ = duration > 0 ? duration : 0;
    in_ = in;
    return static_cast<bool>(in_);
}

void TransitionScene::setOutScene(Scene* out, bool cleanupOut) {
    if (out == out_.get()) return;
    out_ = out;
    cleanupOut_ = cleanupOut;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    start();
}

void TransitionScene::finish() {
    // Taken over by a newer transition as its leaving scene, this one's motion
    // may still end; the newer one decides what becomes current.
    if (finished_ || Director::instance().getRunningScene() != this) return;
    finished_ = true;
    // Only what the motion changed is put back: the view scale the game gave the
    // new scene stays.
    in_->setPosition(0, 0);
    in_->setVisible(true);
    if (out_) {
        out_->setPosition(0, 0);
        out_->setVisible(true);
    }
    Director::instance().finishTransition(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) {
        out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    // The new scene was entered when the transition began. It stays only when
    // the director is making it current; replaced before that (another
    // screen asked for mid-fade), it leaves with the transition, or its layers
    // would go on taking touches and timers after it is gone.
    if (Director::instance().getNextScene() == in_.get()) {
        in_->onEnterTransitionDidFinish();
    } else {
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parent) {
    Scene* first = (inOnTop_ ? out_ : in_).get();
    Scene* second = (inOnTop_ ? in_ : out_).get();
    if (first) first->visit(renderer, parent);
    if (second) second->visit(renderer, parent);
    Scene::visit(renderer, parent);
}

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* in, SlideFrom from) {
    return makeNodeWith<TransitionSlideIn>([&](TransitionSlideIn& t) {
        t.from_ = from;
        return t.initTransition(duration, in);
    });
}

void TransitionSlideIn::start() {
    const Size win = Director::instance().getWinSize();
    Vec2 offset;
    switch (from_) {
    case SlideFrom::Left: offset = {-win.width, 0}; break;
    case SlideFrom::Right: offset = {win.width, 0}; break;
    case SlideFrom::Top: offset = {0, win.height}; break;
    case SlideFrom::Bottom: offset = {0, -win.height}; break;
    }
    in_->setPosition(offset);
    in_->runAction(MoveBy::create(duration_, -offset));
    if (out_) out_->runAction(MoveBy::create(duration_, -offset));
    runAction(Sequence::create({DelayTime::create(duration_), CallFunc::create([this] { finish(); })}));
}

TransitionFade* TransitionFade::create(float duration, Scene* in, Color3B color) {
    return makeNodeWith<TransitionFade>([&](TransitionFade& t) {
        t.color_ = color;
        return t.initTransition(duration, in);
    });
}

void TransitionFade::start() {
    curtain_ = Node::create();
    curtain_->setOpacity(0);
    addChild(curtain_);
    in_->setVisible(false);
    const float half = duration_ / 2;
    curtain_->runAction(Sequence::create({
        FadeTo::create(half, 255),
        CallFunc::create([this] {
            in_->setVisible(true);
            if (out_) out_->setVisible(false);
        }),
        FadeTo::create(half, 0),
        CallFunc::create([this] { finish(); }),
    }));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parent) {
    TransitionScene::visit(renderer, parent);
    if (curtain_ && curtain_->getOpacity() > 0) {
        const Size win = Director::instance().getWinSize();
        renderer.drawRect(parent, {0, 0, win.width, win.height}, {color_.r, color_.g, color_.b, curtain_->getOpacity()});
    }
}

} // namespace stagekit

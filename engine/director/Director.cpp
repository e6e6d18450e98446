/*
 * Keeps the scene stack and steps each frame. Scene requests only record their target in next_;
 * mainLoop switches at the start of a later frame, through setNextScene, so a scene is not swapped
 * out while it is being updated. stack_, running_ and next_ each hold a reference and may disagree
 * until then. A transition sits on the stack like any scene, then calls finishTransition to put
 * the real scene in its place.
 */
#include "engine/director/Director.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Transition.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"

namespace stagekit {
namespace {
bool directorAlive = false;
} // namespace

Director& Director::instance() {
    static Director d;
    if (!directorAlive) {
        // A renderer that goes while still drawing the scenes stops drawing them.
        Renderer::setDestroyObserver([](Renderer& r) {
            // Only the renderer in use is dropped; getRenderer() then falls back to null_.
            if (d.renderer_ == &r) d.renderer_ = nullptr;
        });
    }
    directorAlive = true;
    return d;
}

bool Director::alive() { return directorAlive; }

Director::~Director() {
    Renderer::setDestroyObserver(nullptr);
    // directorAlive stays true during reset(), because a leaving transition calls
    // Director::instance(), which would install the observer again if the flag were already false.
    reset();
    directorAlive = false;
}

void Director::reset() {
    touches_.dropQueued();
    touches_.cancelAll();
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
    }
    for (auto& s : stack_) s->cleanup();
    stack_.clear();
    running_.reset();
    next_.reset();
    AutoreleasePool::instance().drain();
    animating_ = true;
}

std::vector<Scene*> Director::sceneStack() const {
    std::vector<Scene*> scenes;
    scenes.reserve(stack_.size());
    for (const auto& s : stack_) scenes.push_back(s.get());
    return scenes;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr ||
           dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
}

void Director::requestScene(Scene* scene, bool applyHook) {
    if (applyHook && viewScaleHook_) {
        auto* t = dynamic_cast<TransitionScene*>(scene);
        viewScaleHook_(t ? t->getInScene() : scene);
    }
    // A second request before the switch overwrites the first, so the last one wins.
    next_ = scene;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene ignored");
        return;
    }
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene ignored");
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    cleanupRunning_ = true;
    stack_.back() = scene;
    requestScene(scene, true);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene: null scene ignored");
        return;
    }
    // The covered scene exits without cleanup, since popScene may return to it.
    cleanupRunning_ = false;
    stack_.emplace_back(scene);
    requestScene(scene, true);
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        log("popScene: no scene below the running one; ignored");
        return;
    }
    // If the popped scene is running, running_ still holds it until setNextScene lets it exit and
    // cleans it up.
    stack_.pop_back();
    cleanupRunning_ = true;
    requestScene(stack_.back().get(), false);
}

void Director::popToRootScene() {
    while (stack_.size() > 1) {
        RefPtr<Scene> s = std::move(stack_.back());
        stack_.pop_back();
        // The running scene is left out here because setNextScene cleans it up after its exit.
        if (s.get() != running_.get()) s->cleanup();
    }
    if (!stack_.empty()) {
        cleanupRunning_ = true;
        requestScene(stack_.back().get(), false);
    }
}

void Director::finishTransition(Scene* scene) {
    // Takes the transition's place on the stack; running_ keeps the transition alive until the
    // next switch.
    if (!stack_.empty()) stack_.back() = scene;
    nextAlreadyEntered_ = true;
    cleanupRunning_ = true;
    // The view-scale rule runs again on the real scene: the game may have changed
    // its ratio while the transition ran.
    requestScene(scene, true);
}

void Director::setNextScene() {
    Scene* old = running_.get();
    RefPtr<Scene> incoming = next_;  // alive while the old scene leaves, whatever that does
    const bool oldIsTransition = dynamic_cast<TransitionScene*>(old) != nullptr;
    const bool newIsTransition = dynamic_cast<TransitionScene*>(incoming.get()) != nullptr;
    const bool alreadyEntered = nextAlreadyEntered_;
    nextAlreadyEntered_ = false;
    touches_.cancelAll();
    // A transition takes over the leaving scene and handles its exit itself.
    if (old && !newIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        // A push sets cleanupRunning_ to false, yet a leaving transition is cleaned up regardless.
        if (cleanupRunning_ || oldIsTransition) old->cleanup();
    }
    if (newIsTransition && old) static_cast<TransitionScene*>(incoming.get())->setOutScene(old, cleanupRunning_);
    running_ = incoming;
    // Cleared only after the old scene's onExit(): a finishing TransitionScene compares
    // getNextScene() with its incoming scene there, and would exit and clean up that scene if
    // next_ were already null.
    next_.reset();
    incoming.reset();
    // The leaving scene is gone now (a transition lets go of it as it hands over).
    if (!newIsTransition) TextureCache::instance().sceneTookOver();
    if (!alreadyEntered) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::setDesignResolution(Size design) {
    if (design.width <= 0 || design.height <= 0) {
        log("design resolution %gx%g ignored", design.width, design.height);
        return;
    }
    design_ = design;
    getRenderer().setDesignSize(getWinSize());
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("surface size %gx%g ignored", width, height);
        return;
    }
    frame_ = {width, height};
    getRenderer().setSurfaceSize(static_cast<int>(width), static_cast<int>(height));
    // Needed even when only the surface changes: with no design size set, getWinSize() returns the
    // frame, so an 800x600 surface gives an 800x600 design area.
    getRenderer().setDesignSize(getWinSize());
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    getRenderer().setSurfaceSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
    getRenderer().setDesignSize(getWinSize());
}

void Director::mainLoop(float dt) {
    // While paused, a requested scene waits in next_, and neither totalTime_ nor frames_ advances.
    if (!animating_) {
        AutoreleasePool::instance().drain();
        return;
    }
    if (next_) setNextScene();
    touches_.deliverQueued();
    actions_.update(dt);
    scheduler_.update(dt);
    totalTime_ += dt;
    ++frames_;
    visitScene(drawEveryFrame_ ? getRenderer() : null_);
    AutoreleasePool::instance().drain();
}

void Director::drawScene() { visitScene(getRenderer()); }

void Director::visitScene(Renderer& r) {
    r.beginFrame();
    // With no running scene the renderer still gets its begin and end calls, so the frame is empty
    // rather than skipped.
    if (running_) running_->visit(r, AffineTransform::identity());
    r.endFrame();
}

} // namespace stagekit

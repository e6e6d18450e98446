#pragma once
#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"

#include <functional>
#include <vector>

namespace stagekit {

class Scene;

// The scene stack and the frame loop. One frame: deliver queued input, step
// actions, per-frame updates, timers, draw, drain the autorelease pool. A scene
// change asked for during a frame takes effect at the start of the next one.
class Director {
public:
    static Director& instance();
    // False during static destruction, when nodes must not reach back here.
    static bool alive();
    ~Director();

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return running_.get(); }
    // The scene that becomes current at the start of the next frame (null: none asked for).
    Scene* getNextScene() const { return next_.get(); }
    // Bottom to top.
    std::vector<Scene*> sceneStack() const;
    bool isInTransition() const;
    // The game's rule for the view scale, applied to each scene made current by
    // run, push or replace (never pop). A timed transition hands the hook the
    // scene it brings in, when it starts and again when it hands over.
    void setViewScaleHook(std::function<void(Scene*)> hook) { viewScaleHook_ = std::move(hook); }

    // --- frame ---
    void mainLoop(float dt);
    // Draws the running scene through the renderer now (a screenshot, a window's frame).
    void drawScene();
    // The same through another renderer (one that only looks at the frame).
    void drawScene(Renderer& renderer) { visitScene(renderer); }
    // Off: frames still visit the scene, through the renderer that draws nothing, and
    // pictures are drawn only when asked for (drawScene, render textures). Headless
    // play runs thousands of times faster than real time that way.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    // Background: the loop stops (frames do nothing) until resumed.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    double totalTime() const { return totalTime_; }
    std::uint64_t frameCount() const { return frames_; }
    // Drop every scene and pending object (tests, a restart of the app).
    void reset();

    // --- space ---
    // The area the game lays its screens out on, in design points; it is
    // stretched over the whole surface (exact fit). The game sets it at launch;
    // until then one design point is one pixel of the surface.
    void setDesignResolution(Size design);
    Size getWinSize() const { return design_.width > 0 && design_.height > 0 ? design_ : frame_; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // The surface in pixels.
    void setFrameSize(float width, float height);
    void setFrameSize(Size size) { setFrameSize(size.width, size.height); }
    Size getFrameSize() const { return frame_; }

    // --- services ---
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }
    void setRenderer(Renderer* renderer);  // not owned; null = draw nothing
    Renderer& getRenderer() { return renderer_ ? *renderer_ : null_; }

    // Used by transitions when they end: make `scene` current without entering it again.
    void finishTransition(Scene* scene);

private:
    Director() = default;
    void setNextScene();
    void requestScene(Scene* scene, bool applyHook);
    void visitScene(Renderer& renderer);

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    NullRenderer null_;
    Renderer* renderer_ = nullptr;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool cleanupRunning_ = true;
    bool nextAlreadyEntered_ = false;
    bool animating_ = true;
    bool drawEveryFrame_ = true;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
    Size design_;
    Size frame_;
    std::function<void(Scene*)> viewScaleHook_;
};

} // namespace stagekit

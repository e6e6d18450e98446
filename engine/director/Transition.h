#pragma once
#include "engine/base/Color.h"
#include "engine/nodes/Scene.h"

namespace stagekit {

// A timed change from the running scene to a new one. Touches are dropped while
// it runs, and a back key waits for the new scene; at the end the new scene
// becomes current without entering it twice.
class TransitionScene : public Scene {
public:
    const char* typeName() const override { return "TransitionScene"; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    void setOutScene(Scene* out, bool cleanupOut);
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;
    std::string pictureName() const override { return {}; }

protected:
    bool initTransition(float duration, Scene* in);
    // Starts the motion of the two scenes; must end by calling finish().
    virtual void start() = 0;
    void finish();
    bool inOnTop_ = true;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    bool cleanupOut_ = true;
    bool finished_ = false;
};

enum class SlideFrom { Left, Right, Top, Bottom };

// The new scene slides in from one side, pushing the old one out.
class TransitionSlideIn : public TransitionScene {
public:
    static TransitionSlideIn* create(float duration, Scene* in, SlideFrom from);
    const char* typeName() const override { return "TransitionSlideIn"; }

private:
    void start() override;
    SlideFrom from_ = SlideFrom::Left;
};

struct TransitionSlideInL { static TransitionSlideIn* create(float d, Scene* s) { return TransitionSlideIn::create(d, s, SlideFrom::Left); } };
struct TransitionSlideInR { static TransitionSlideIn* create(float d, Scene* s) { return TransitionSlideIn::create(d, s, SlideFrom::Right); } };
struct TransitionSlideInT { static TransitionSlideIn* create(float d, Scene* s) { return TransitionSlideIn::create(d, s, SlideFrom::Top); } };
struct TransitionSlideInB { static TransitionSlideIn* create(float d, Scene* s) { return TransitionSlideIn::create(d, s, SlideFrom::Bottom); } };

// The old scene fades to a colour, then the new one fades in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* in, Color3B color = colors::black);
    const char* typeName() const override { return "TransitionFade"; }
    void visit(Renderer& renderer, const AffineTransform& parent) override;

private:
    void start() override;
    Color3B color_;
    Node* curtain_ = nullptr;  // carries the colour's opacity as an action target
};

} // namespace stagekit

/*
 * Splits a frame animation into shared data and a player: Animation holds the textures and timing,
 * and each Animate keeps its own progress and last shown frame. One Animation can therefore drive
 * several sprites at once.
 */
#pragma once
#include "engine/actions/Action.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

namespace stagekit {

// The pictures of a frame animation and how long each is shown.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<std::string>& files, float delayPerUnit, unsigned loops = 1);
    void addSpriteFrameWithFileName(const std::string& file);
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    // Zero becomes 1, so the loop count can't reduce the duration to nothing.
    void setLoops(unsigned loops) { loops_ = loops < 1 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<RefPtr<Texture2D>>& frames() const { return frames_; }
    // Five frames at 0.1 seconds with 2 loops last 1 second.
    float duration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

private:
    std::vector<RefPtr<Texture2D>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Swaps a sprite's picture through the frames of an animation.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The copy shares the Animation and reads its duration afresh.
    Animate* clone() const override { return create(animation_.get()); }

private:
    RefPtr<Animation> animation_;
    RefPtr<Texture2D> original_;
    // -1 matches no frame index, so the first update after a start sets a texture.
    int shown_ = -1;
};

} // namespace stagekit

/*
 * Plays an Animation by swapping a Sprite's texture as progress runs from 0 to 1. Starting
 * remembers the current texture, update() maps progress to a frame, and stop() can put the
 * remembered one back; targets that aren't sprites are left alone.
 */
#include "engine/actions/Animate.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace stagekit {

Animation* Animation::create() {
    return autoreleased(new Animation);
}

Animation* Animation::create(const std::vector<std::string>& files, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (const auto& f : files) a->addSpriteFrameWithFileName(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    frames_.emplace_back(TextureCache::instance().addImage(file));
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate;
    a->animation_ = animation;
    // The duration is fixed here; frames added to the animation later have to share the same time.
    a->initWithDuration(animation ? animation->duration() : 0);
    return autoreleased(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* s = dynamic_cast<Sprite*>(target);
    original_ = RefPtr<Texture2D>(s ? s->getTexture() : nullptr);
    shown_ = -1;
}

void Animate::stop() {
    if (auto* s = dynamic_cast<Sprite*>(target_); s && animation_ && animation_->getRestoreOriginalFrame())
        s->setTexture(original_.get());
    // This clears target_, so the restore has to come first.
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || !animation_ || animation_->frames().empty()) return;
    const auto& frames = animation_->frames();
    const int n = static_cast<int>(frames.size());
    const float pos = t * static_cast<float>(n) * static_cast<float>(animation_->getLoops());
    // With 4 frames and 2 loops, t = 0.6 gives pos 4.8 and index 0, the first frame of the second
    // round. At t = 1 the remainder would wrap to frame 0, so the last frame is chosen directly.
    int index = t >= 1 ? n - 1 : static_cast<int>(pos) % n;
    index = std::clamp(index, 0, n - 1);
    if (index != shown_) {
        shown_ = index;
        s->setTexture(frames[static_cast<std::size_t>(index)].get());
    }
}

} // namespace stagekit

/*
 * Bends the progress of an inner action with a curve function. ActionEase does the timing itself
 * and calls the inner update() directly, so the inner step() isn't used and its elapsed time plays
 * no part. The back and elastic curves leave the range from 0 to 1 on the way, so an inner action
 * must cope with such values.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

namespace stagekit {

ActionEase* ActionEase::create(ActionInterval* inner, Curve curve, float rate) {
    auto* e = new ActionEase;
    e->inner_ = inner;
    e->curve_ = curve;
    e->rate_ = rate;
    e->initWithDuration(inner ? inner->getDuration() : 0);
    return autoreleased(e);
}
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}
void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}
void ActionEase::update(float t) {
    // Full progress skips the curve, so the inner action ends on exactly 1 without rounding error.
    if (inner_) inner_->update(t >= 1 ? 1 : curve_(t, rate_));
}
ActionEase* ActionEase::clone() const {
    // Cloning the inner action too keeps the copies from sharing a target.
    return create(inner_ ? static_cast<ActionInterval*>(inner_->clone()) : nullptr, curve_, rate_);
}

namespace ease {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;
} // namespace
float in(float t, float rate) { return std::pow(t, rate); }
float out(float t, float rate) { return std::pow(t, 1 / rate); }
float inOut(float t, float rate) {
    t *= 2;
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875: the second half mirrors the first.
    return t < 1 ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2 - t, rate);
}
// Pulls back before moving on: t = 0.5 gives about -0.088.
float backIn(float t, float) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t, float) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t, float) {
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}
// The first arc rises from 0 to 1; three more dip to 0.75, 0.9375 and 0.984375, each meeting its
// neighbour at 1.
float bounceOut(float t, float) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t, float) { return 1 - bounceOut(1 - t, 0); }
float bounceInOut(float t, float) {
    return t < 0.5f ? (1 - bounceOut(1 - 2 * t, 0)) / 2 : bounceOut(2 * t - 1, 0) / 2 + 0.5f;
}
float sineIn(float t, float) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t, float) { return std::sin(t * kPi / 2); }
float sineInOut(float t, float) { return -0.5f * (std::cos(kPi * t) - 1); }
float elasticOut(float t, float period) {
    // At t = 1 the formula can leave a small rest of the swing, so the ends are returned as they
    // are.
    if (t <= 0 || t >= 1) return t;
    const float p = period > 0 ? period : 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * kPi * 2 / p) + 1;
}
} // namespace ease

} // namespace stagekit

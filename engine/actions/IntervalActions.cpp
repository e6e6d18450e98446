/*
 * Turns a progress value t, running from 0 to 1, into a node's position, scale, rotation, opacity,
 * colour or visibility and writes it to the node. create() stores the parameters,
 * startWithTarget() reads what is needed from the node and works out start values and differences,
 * and update() calculates from those, so the start must come first. Position actions also read the
 * node again on each update, which lets several of them add up. The containers translate their own
 * t into one for each child and start and stop the children themselves. clone() builds a fresh
 * action from the stored parameters.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace stagekit {
namespace {
// Both channels become int before the subtraction, so b - a may be negative. From 255 to 0 at t
// 0.5 this gives 127.5, which lround takes to 128. The clamp keeps a t outside 0..1 from wrapping
// round in the cast.
std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}
// Evaluates the cubic form for each axis with the first point fixed at 0, so the result is an
// offset: (0, 0) at t 0 and endPosition at t 1. Callers add it to their start.
Vec2 bezierAt(const BezierConfig& c, float t) {
    auto at = [t](float a, float b, float cc, float d) {
        const float u = 1 - t;
        return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * cc + t * t * t * d;
    };
    return {at(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x),
            at(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y)};
}
} // namespace

// --- moves ---

MoveBy* MoveBy::create(float d, Vec2 delta) {
    auto* a = new MoveBy;
    a->initWithDuration(d);
    a->delta_ = delta;
    return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the node's position here, or the first update would take the gap for an
    // outside shift. target must not be null.
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step (another move, a direct set) becomes our base.
    const Vec2 now = target_->getPosition();
    // With start 0, delta 100 and t 0.5 we left the node at 50. If it now stands at 70, the extra
    // 20 goes into start_ and the move ends at 120.
    start_ += now - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float d, Vec2 position) {
    auto* a = new MoveTo;
    a->initWithDuration(d);
    a->end_ = position;
    return autoreleased(a);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The offset is known only now, from where the node stands. MoveBy::update does the rest, so a
    // shift during the run moves the landing point by the same amount.
    delta_ = end_ - target->getPosition();
}
// Passes end_ and not delta_, so the copy works out its own offset when it starts.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

JumpBy* JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    auto* a = new JumpBy;
    a->initWithDuration(d);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return autoreleased(a);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Progress within the current hop: with 2 jumps, t 0.25 gives 0.5, the top of the first hop.
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle, so height_ is the peak
    // above the straight line delta_.y * t. At the end the arc is forced to 0, so rounding cannot
    // leave the node in the air.
    const float y = (t >= 1.0f ? 0.0f : height_ * 4 * frac * (1 - frac)) + delta_.y * t;
    const Vec2 now = target_->getPosition();
    start_ += now - previous_;
    previous_ = start_ + Vec2(delta_.x * t, y);
    target_->setPosition(previous_);
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the offset is negated; height_ keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float d, Vec2 position, float height, int jumps) {
    auto* a = new JumpTo;
    a->initWithDuration(d);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return autoreleased(a);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base class start leaves delta_ alone, so it has to be filled in here before the first
    // update reads it.
    delta_ = end_ - target->getPosition();
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

BezierBy* BezierBy::create(float d, const BezierConfig& c) {
    auto* a = new BezierBy;
    a->initWithDuration(d);
    a->config_ = c;
    return autoreleased(a);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void BezierBy::update(float t) {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    start_ += now - previous_;
    // bezierAt gives the whole offset for t, not a step since the last frame, so it is added to
    // start_ and not to the current position.
    previous_ = start_ + bezierAt(config_, t);
    target_->setPosition(previous_);
}
BezierBy* BezierBy::clone() const { return create(duration_, config_); }
// The way back begins at the old end, so the points are taken relative to endPosition and the
// control points swap places. With endPosition (100, 0) and controlPoint1 (20, 50), the new
// controlPoint2 is (-80, 50) and the path ends at (-100, 0).
BezierBy* BezierBy::reverse() const {
    const BezierConfig& c = config_;
    BezierConfig r{c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition, -c.endPosition};
    return create(duration_, r);
}

BezierTo* BezierTo::create(float d, const BezierConfig& c) {
    auto* a = new BezierTo;
    a->initWithDuration(d);
    a->absolute_ = c;
    return autoreleased(a);
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 p = target->getPosition();
    // BezierBy::update reads only config_, so the points are made relative here. absolute_ stays
    // as given, which lets the action start again from another place.
    config_ = {absolute_.controlPoint1 - p, absolute_.controlPoint2 - p, absolute_.endPosition - p};
}
BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

// --- scale and rotation ---

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo;
    a->initWithDuration(d);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // The scale is not read back as positions are, so one set from outside during the run is
    // overwritten at the next update.
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy;
    a->initWithDuration(d);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // endX_ and endY_ are factors here: a node at 2 with factor 3 gets a delta of 2 * 3 - 2 = 4
    // and ends at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}
ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
// The reciprocal undoes the scaling, 4 becoming 0.25. A factor of 0 has none and stays 0, which
// avoids a division by zero.
ScaleBy* ScaleBy::reverse() const {
    return create(duration_, endX_ != 0 ? 1 / endX_ : 0, endY_ != 0 ? 1 / endY_ : 0);
}

RotateTo* RotateTo::create(float d, float angle) {
    auto* a = new RotateTo;
    a->initWithDuration(d);
    a->end_ = angle;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod drops whole turns but keeps the sign: 725 becomes 5 and -370 becomes -10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // From 350 to 10 the plain difference is -340; adding 360 makes it a turn of 20.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float d, float delta) {
    auto* a = new RotateBy;
    a->initWithDuration(d);
    a->delta_ = delta;
    return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not cut down to one turn, and whole turns in delta_ count: 720 spins the node
    // twice.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

// --- opacity and colour ---

FadeTo* FadeTo::create(float d, std::uint8_t opacity) {
    auto* a = new FadeTo;
    a->initWithDuration(d);
    a->to_ = opacity;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp8(from_, to_, t));
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn;
    a->initWithDuration(d);
    return autoreleased(a);
}
// Begins at 0 whatever opacity the node had, so there is no start value to read. FadeTo is the one
// that begins at the current opacity.
void FadeIn::update(float t) {
    if (target_) target_->setOpacity(lerp8(0, 255, t));
}
FadeIn* FadeIn::clone() const { return create(duration_); }
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut;
    a->initWithDuration(d);
    return autoreleased(a);
}
void FadeOut::update(float t) {
    if (target_) target_->setOpacity(lerp8(255, 0, t));
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* a = new TintTo;
    a->initWithDuration(d);
    a->to_ = {r, g, b};
    return autoreleased(a);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
}
TintTo* TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }

TintBy* TintBy::create(float d, int dr, int dg, int db) {
    auto* a = new TintBy;
    a->initWithDuration(d);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return autoreleased(a);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintBy::update(float t) {
    if (!target_) return;
    // d is signed and can take the sum out of the byte range, so the clamp comes before the cast:
    // 200 with d 100 reaches 255 at t 0.55 and stays there.
    auto ch = [t](std::uint8_t from, int d) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(from + d * t), 0L, 255L));
    };
    target_->setColor({ch(from_.r, dr_), ch(from_.g, dg_), ch(from_.b, db_)});
}
TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const { return create(duration_, -dr_, -dg_, -db_); }

Blink* Blink::create(float d, int times) {
    auto* a = new Blink;
    a->initWithDuration(d);
    // At least 1, since update() divides by it.
    a->times_ = std::max(1, times);
    return autoreleased(a);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    // The last update puts back the visibility found at the start, so a node that was hidden ends
    // hidden.
    if (t >= 1) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and shown in its second. With times_ 2
    // a slice is 0.5, so t 0.1 hides the node and t 0.3 shows it.
    const float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}
void Blink::stop() {
    // A blink cut short in its hidden half would leave the node invisible. This needs target_, so
    // it comes before the base class stop.
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}
Blink* Blink::clone() const { return create(duration_, times_); }

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime;
    a->initWithDuration(d);
    return autoreleased(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }

// --- composition ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence;
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;  // a list may end with a null marker
        // A step starts where the durations before it end: durations of 1, 0 and 2 give starts of
        // 0, 1 and 1.
        s->steps_.push_back({RefPtr<FiniteTimeAction>(a), total, Step::Waiting});
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return autoreleased(s);
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step is started yet. update() does that when a step's time comes, so that it reads the
    // node as the earlier steps left it.
    for (auto& st : steps_) st.state = Step::Waiting;
    current_ = 0;
}
void Sequence::stop() {
    // Waiting steps have not begun and finished ones were stopped by update(), so neither gets a
    // stop here.
    for (auto& st : steps_)
        if (st.state == Step::Running) st.action->stop();
    ActionInterval::stop();
}
void Sequence::update(float t) {
    // With steps of 1 and 2, t 0.5 gives a time of 1.5. The first step gets update(1) and is
    // stopped, then the second starts and gets (1.5 - 1) / 2 = 0.25, all in one call.
    const float time = t * duration_;
    for (std::size_t i = current_; i < steps_.size(); ++i) {
        if (!target_) return;  // a callback stopped us
        Step& st = steps_[i];
        if (st.state == Step::Finished) {
            // current_ moves on at the next call after a step finishes, so later calls need not
            // walk the finished steps again.
            if (i == current_) ++current_;
            continue;
        }
        FiniteTimeAction* a = st.action.get();
        const float d = a->getDuration();
        // At t 1 this test is waived, so rounding in the added starts cannot leave the last steps
        // unplayed.
        if (time < st.start && t < 1) return;
        if (st.state == Step::Waiting) {
            // Marked before the start call, so that a stop() coming from inside it finds this step
            // running.
            st.state = Step::Running;
            a->startWithTarget(target_);
        }
        // A step of duration 0 passes this test as soon as it is reached, so it starts, gets
        // update(1) and stops in one pass.
        if (time >= st.start + d || t >= 1) {
            a->update(1);
            if (st.state == Step::Running) {
                // The state changes before stop(), so a Sequence::stop() coming from inside does
                // not stop this step again.
                st.state = Step::Finished;
                a->stop();
            }
            continue;
        }
        a->update(d > 0 ? (time - st.start) / d : 1);
        return;
    }
}
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Steps are cloned as well, because each holds the state of its own run and cannot serve two
    // sequences at once.
    for (auto& st : steps_) copies.push_back(st.action->clone());
    return createWithArray(copies);
}
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    // The order turns round along with each step: a move then a fade becomes the reversed fade,
    // then the reversed move. createWithArray works out the starts anew.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) copies.push_back(it->action->reverse());
    return createWithArray(copies);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    // Sized after the nulls are left out, so both vectors share one index.
    s->finished_.assign(s->actions_.size(), 0);
    return autoreleased(s);
}
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    // All start before the first update, so none reads a value that another's update has already
    // changed.
    for (auto& a : actions_) a->startWithTarget(target);
}
void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}
void Spawn::update(float t) {
    const float time = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        const float d = actions_[i]->getDuration();
        // Each action runs at its own pace: durations of 1 and 4 at t 0.5 give a time of 2, so the
        // first is capped at 1 and the second gets 0.5. A duration of 0 goes straight to 1.
        const float local = d > 0 ? std::min(1.0f, time / d) : 1.0f;
        actions_[i]->update(local);
        if (local >= 1 && !finished_[i]) {
            // Set before stop(), so a Spawn::stop() coming from inside skips this action.
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
}
Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return createWithArray(copies);
}
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(a->reverse());
    return createWithArray(copies);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat;
    r->inner_ = action;
    r->times_ = std::max(1u, times);
    r->initWithDuration(action ? action->getDuration() * static_cast<float>(r->times_) : 0);
    return autoreleased(r);
}
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
}
void Repeat::stop() {
    if (innerRunning_ && inner_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}
void Repeat::update(float t) {
    if (!inner_) return;
    // Counted in rounds: with times_ 3, t 0.5 gives 1.5, so the loop completes the first round and
    // gives the second update(0.5). One long frame can complete several rounds.
    const float total = t * static_cast<float>(times_);
    while (done_ < times_ && target_) {
        if (!innerRunning_) {
            // Started afresh for each round, so it reads the node where the last round left it and
            // relative moves add up.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const bool roundOver = t >= 1 || total >= static_cast<float>(done_ + 1);
        if (!roundOver) {
            inner_->update(total - static_cast<float>(done_));
            return;
        }
        inner_->update(1);
        // Repeat::stop() clears the flag, so the inner action is stopped already and this round is
        // not counted.
        if (!innerRunning_) return;  // stopped from inside
        inner_->stop();
        innerRunning_ = false;
        ++done_;
    }
}
// Goes by completed rounds, not elapsed time, so the last round must have had its update(1) and
// stop() first.
bool Repeat::isDone() const { return done_ >= times_; }
Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }
Repeat* Repeat::reverse() const { return create(inner_ ? inner_->reverse() : nullptr, times_); }

} // namespace stagekit

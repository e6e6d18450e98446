/*
 * Turns frame times into progress for timed actions. ActionInterval adds each dt to its elapsed
 * time and passes update() a fraction of the duration, while RepeatForever and Speed own an inner
 * interval action and forward start and step to it, one restarting it and the other scaling its
 * time.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace stagekit {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    // Clamping keeps a late frame from passing more than 1, and a zero duration goes straight to 1
    // instead of dividing.
    update(duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever;
    a->inner_ = action;
    return autoreleased(a);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    if (!inner_->isDone()) return;
    // Carry the overshoot into the next round so a long loop keeps its beat.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    if (inner_->getDuration() > 0 && over > 0) {
        // With a duration of 1 and 2.3 elapsed, over is 1.3 and the remainder 0.3; step(0) plays
        // the start of the round before step(0.3) moves on.
        over = std::fmod(over, inner_->getDuration());
        inner_->step(0);
        inner_->step(over);
    }
}

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* a = new Speed;
    a->inner_ = action;
    a->speed_ = speed;
    return autoreleased(a);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    if (inner_) inner_->step(dt * speed_);
}

bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

} // namespace stagekit

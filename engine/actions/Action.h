#pragma once
#include "engine/base/Ref.h"

namespace stagekit {

class Node;

// Something a node does over time. Actions are autoreleased on creation and
// retained by the action manager while they run.
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; originalTarget_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    // t runs from 0 to 1 over the action's duration.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // A fresh copy that can run on another node, and the opposite motion.
    virtual FiniteTimeAction* clone() const = 0;
    virtual FiniteTimeAction* reverse() const { return clone(); }

protected:
    float duration_ = 0;
};

// Runs over `duration` seconds; the elapsed time decides the progress, so the
// last frame's overshoot is kept by sequences and repeats.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    void initWithDuration(float d) { duration_ = d > 0 ? d : 0; }
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Happens at once: on its first step, or at its place in a sequence.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float) override { update(1); }
    bool isDone() const override { return true; }
};

// Repeats an action until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

// Changes the speed of an action.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

} // namespace stagekit

/*
 * Declares timed actions that change one node, and containers that run other actions in order,
 * together or repeatedly. For positions the absolute version derives from the relative one and
 * only converts its target to an offset at the start; for scale it is the relative version that
 * derives from the absolute one. Objects come from create(), then need startWithTarget() before
 * update(). The fields hold the state of a single run, so one object can drive one node at a time;
 * use clone() for a second. Containers keep their children through RefPtr.
 */
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <initializer_list>
#include <vector>

namespace stagekit {

// Moves by an offset. Moves running at once on one node add up, and a position
// set directly while moving holds: the move goes on from there.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // start_ is the base of the move and takes in outside shifts. previous_ is the position last
    // written, and the node's distance from it is how a shift is noticed.
    Vec2 delta_, start_, previous_;
};

// Moves to a fixed position: from (30, 0) to (100, 0) it becomes an offset of (70, 0) when it
// starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

private:
    // Kept apart from delta_, which depends on where the node stands and is worked out again at
    // each start.
    Vec2 end_;
};

// Hops along: `jumps` arcs of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    // create() raises this to at least 1.
    int jumps_ = 1;
};

// Hops to a fixed position, with the offset worked out at the start as in MoveTo.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;

private:
    Vec2 end_;
};

// BezierBy reads these as offsets from the start, BezierTo as absolute points. The first point of
// the curve is the node's own position, so it is not listed.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};

// A cubic Bezier path relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// A cubic Bezier path to absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;

private:
    // The points as given. config_ holds them relative to the node and is rewritten at each start.
    BezierConfig absolute_;
};

// Runs each axis from the scale found at the start to its own end value.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // update() reads only the start and delta values, so ScaleBy can share it while storing
    // factors in endX_ and endY_.
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale found at the start: a factor of 1.5 takes a node from 2 to 3.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

// Turns to an angle the short way round (degrees, clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    // diff_ is the signed turn worked out at the start; end_ stays as given for clone().
    float end_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0, start_ = 0;
};

// Fades from the opacity found at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    std::uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    FadeIn* clone() const override;
    // Returns the base type because the opposite is a FadeOut, which is not a FadeIn.
    FiniteTimeAction* reverse() const override;
};

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B to_, from_;
};

// Shifts each channel by a signed amount from the colour found at the start, with results held
// within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    // Wider than a channel and signed, since a change may also lower it.
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

private:
    int times_ = 1;
    // Read at the start and put back at t 1 or on stop().
    bool wasVisible_ = true;
};

// Leaves the node alone and only takes up time, which holds back the steps after it in a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

// One action after another. A step's leftover time goes to the next one, and
// instant actions fire in their place, once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    struct Step {
        RefPtr<FiniteTimeAction> action;
        // Counted from the beginning of the sequence, in the same unit as the durations.
        float start;
        // Moves forward through these in one run; startWithTarget() sets it back to Waiting.
        enum : unsigned char { Waiting, Running, Finished } state;
    };
    std::vector<Step> steps_;
    std::size_t current_ = 0;  // every step before it has finished
};

// Actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Same index as actions_; 1 once update() has brought that action to its end, so it gets no
    // further update or stop in this run.
    std::vector<unsigned char> finished_;
};

// An action `times` times over.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    // done_ counts completed rounds, from 0 up to times_.
    unsigned times_ = 1, done_ = 0;
    // True between the inner action's start and its stop, so that stop() does not reach one that
    // is between rounds.
    bool innerRunning_ = false;
};

} // namespace stagekit

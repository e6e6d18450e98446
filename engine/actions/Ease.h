/*
 * Wraps an interval action so that its progress follows a curve. ActionEase holds the inner action
 * and a plain function pointer with one number, and the small structs at the end pair create()
 * with a function from ease. They are only named factories: what they return is an ActionEase, so
 * a clone needs just the inner action, the pointer and the number.
 */
#pragma once
#include "engine/actions/Action.h"

namespace stagekit {

// Reshapes the progress curve of another action.
class ActionEase : public ActionInterval {
public:
    using Curve = float (*)(float t, float rate);
    // The duration is copied from the inner action here, and rate matters only to curves that read
    // it.
    static ActionEase* create(ActionInterval* inner, Curve curve, float rate = 0);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
    Curve curve_ = nullptr;
    // An exponent for in, out and inOut, the period for elasticOut, and ignored by the other
    // curves.
    float rate_ = 0;
};

namespace ease {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
// The unused second parameter keeps the signature equal to Curve, so one pointer type fits all.
float backIn(float t, float);
float backOut(float t, float);
float backInOut(float t, float);
float bounceOut(float t, float);
float bounceIn(float t, float);
float bounceInOut(float t, float);
float sineIn(float t, float);
float sineOut(float t, float);
float sineInOut(float t, float);
// A period of zero or less makes the curve use 0.3.
float elasticOut(float t, float period);
} // namespace ease

// Rate 1 leaves the motion even; at rate 2, half the time gives a quarter of the way.
struct EaseIn { static ActionEase* create(ActionInterval* a, float rate) { return ActionEase::create(a, ease::in, rate); } };
struct EaseOut { static ActionEase* create(ActionInterval* a, float rate) { return ActionEase::create(a, ease::out, rate); } };
struct EaseInOut { static ActionEase* create(ActionInterval* a, float rate) { return ActionEase::create(a, ease::inOut, rate); } };
struct EaseBackIn { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::backIn); } };
struct EaseBackOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::backOut); } };
struct EaseBackInOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::backInOut); } };
struct EaseBounceOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::bounceOut); } };
struct EaseBounceIn { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::bounceIn); } };
struct EaseBounceInOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::bounceInOut); } };
struct EaseSineIn { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::sineIn); } };
struct EaseSineOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::sineOut); } };
struct EaseSineInOut { static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ease::sineInOut); } };
struct EaseElasticOut { static ActionEase* create(ActionInterval* a, float period = 0.3f) { return ActionEase::create(a, ease::elasticOut, period); } };

} // namespace stagekit

/*
 * Declares actions that take effect in a single update. Their settings are given to create(), and
 * clone() passes them on, so a copy can run on another node. Where reverse() isn't overridden it
 * yields a copy of the same action; only Show and Hide turn into each other.
 */
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace stagekit {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
    Show* clone() const override { return create(); }
    FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
    Hide* clone() const override { return create(); }
    FiniteTimeAction* reverse() const override { return Show::create(); }
};

// The inherited reverse() is a clone, which suits a toggle: flipping twice restores the
// visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float) override;
    ToggleVisibility* clone() const override { return create(); }
};

// Takes the node out of its parent (stopping everything it runs).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    // Handed unchanged to removeFromParentAndCleanup().
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float) override;
    Place* clone() const override { return create(position_); }

private:
    Vec2 position_;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float) override;
    FlipX* clone() const override { return create(flip_); }

private:
    bool flip_ = false;
};

// Calls back: with nothing, with the node, or with the node and a piece of data.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(std::function<void(Node*)> fn);
    // The object is held as a bare pointer and isn't retained, so it must outlive the last run of
    // this action and of its clones.
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        // Naming the std::function type picks the matching overload for the lambda.
        return create(std::function<void()>([target, method] { (target->*method)(); }));
    }
    template <class T>
    static CallFunc* create(T* target, void (T::*method)(Node*)) {
        return create(std::function<void(Node*)>([target, method](Node* n) { (target->*method)(n); }));
    }
    void update(float) override;
    CallFunc* clone() const override;

private:
    // The form without arguments is wrapped to fit this type, so update() and clone() need no
    // second case.
    std::function<void(Node*)> fn_;
};

class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*method)(Node*, void*), void* data) {
        // Object and method are captured here, while data is stored apart and arrives as an
        // argument on each call. The object isn't retained here either.
        return create([target, method](Node* n, void* d) { (target->*method)(n, d); }, data);
    }
    void update(float) override;
    CallFuncND* clone() const override { return create(fn_, data_); }

private:
    std::function<void(Node*, void*)> fn_;
    // Passed on untouched and not freed here; clones hold the same pointer, so the data must stay
    // valid for them too.
    void* data_ = nullptr;
};

} // namespace stagekit

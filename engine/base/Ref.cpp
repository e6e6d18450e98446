/*
 * Counts references to engine objects, deletes an object when its count reaches zero, and holds
 * autoreleased ones in a shared pool until it is drained.
 */
#include "engine/base/Ref.h"

#include <cassert>

namespace stagekit {

void WeakControl::dropWeak(WeakControl* c) {
    if (c && --c->weakCount == 0 && !c->object) delete c;
}

Ref::~Ref() {
    if (weak_) {
        // The block goes with whoever ends last: here when no weak reference is left, otherwise in
        // dropWeak, which looks for this null.
        weak_->object = nullptr;
        if (weak_->weakCount == 0) delete weak_;
    }
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

WeakControl* Ref::weakControl() {
    if (!weak_) {
        weak_ = new WeakControl;
        weak_->object = this;
    }
    return weak_;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    while (!objects_.empty()) drain();
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

} // namespace stagekit

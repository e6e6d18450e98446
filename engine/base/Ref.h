#pragma once
#include <cstdint>
#include <vector>

namespace stagekit {

class Ref;

// Shared between an object and the weak references to it; outlives the object
// while weak references remain, so a weak reference can tell that it died.
struct WeakControl {
    Ref* object = nullptr;
    int weakCount = 0;
    // Drops one weak reference; frees the block when the object and every weak reference are gone.
    static void dropWeak(WeakControl* c);
};

// Reference-counted engine object. `create()`-style factories hand out
// autoreleased objects: they live to the end of the frame unless retained.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    int referenceCount() const { return refCount_; }

    WeakControl* weakControl();

private:
    int refCount_ = 1;
    WeakControl* weak_ = nullptr;
};

// Releases its objects when drained, once per frame by the director.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    // What is still pending when the process ends is released too.
    ~AutoreleasePool();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Hands a freshly made object to the autorelease pool: the `create()` idiom.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// Strong reference: retains while held.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* p_ = nullptr;
};

// Weak reference: reads as null once the object is gone; never keeps it alive.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { bind(p); }
    WeakRef(const WeakRef& o) { bindControl(o.ctl_); }
    ~WeakRef() { unbind(); }
    WeakRef& operator=(const WeakRef& o) {
        if (this != &o) { unbind(); bindControl(o.ctl_); }
        return *this;
    }
    WeakRef& operator=(T* p) { unbind(); bind(p); return *this; }

    T* get() const { return ctl_ && ctl_->object ? static_cast<T*>(ctl_->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { unbind(); }

private:
    void bind(T* p) { if (p) bindControl(p->weakControl()); }
    void bindControl(WeakControl* c) { ctl_ = c; if (ctl_) ++ctl_->weakCount; }
    void unbind() {
        WeakControl* c = ctl_;
        ctl_ = nullptr;
        WeakControl::dropWeak(c);
    }
    WeakControl* ctl_ = nullptr;
};

} // namespace stagekit

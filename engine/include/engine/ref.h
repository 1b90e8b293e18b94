#pragma once
// Intrusive reference counting with an autorelease pool.
//
// Every engine object starts with one reference owned by whoever made it. `create()` functions
// hand that reference to the autorelease pool, which the director drains after every frame, so an
// object that nobody retained by then is destroyed. The node tree retains its children; members
// that point into the tree keep plain pointers and rely on the tree for ownership.
//
//     auto* s = bw::Sprite::create("ball.png");   // autoreleased
//     layer->addChild(s);                          // the layer now owns it
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

class Ref {
public:
    virtual ~Ref();
    void retain();
    void release();
    /// Hands one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned refCount_ = 1;
};

/// Objects whose release is deferred to the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every object added so far (objects added while draining are released too).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Number of live Ref objects in the process; tests use it to find leaks.
int64_t liveObjectCount();

/// Helper for `create()` functions: deletes and returns null when init fails.
template <typename T>
T* autoreleased(T* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace bw

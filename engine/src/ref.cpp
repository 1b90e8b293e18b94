/*
 * Counts references and deletes an object when its last one goes; the pool puts releases off until
 * drain.
 */
#include "engine/ref.h"

#include <cassert>

namespace bw {

namespace {
int64_t g_live = 0;
}

int64_t liveObjectCount() { return g_live; }

Ref::Ref() { ++g_live; }
Ref::~Ref() { --g_live; }

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

// The pool's later release uses up one reference, so code that keeps the object past the next
// drain must retain it.
Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others; keep going until empty.
    while (!objects_.empty()) {
        // Swapped out first, so objects added during the loop go into objects_ and do not disturb
        // the iteration.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* r : objects_)
        if (r == object) return true;
    return false;
}

}  // namespace bw

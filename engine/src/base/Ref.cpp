#include "eng/Ref.h"

#include <algorithm>

#include "eng/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ENG_DEBUG_ASSERT(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    ENG_DEBUG_ASSERT(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: objects still pending at exit stay reachable instead of dangling.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Swap first: a destructor may autorelease new objects, which belong to the next drain.
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* o : draining) o->release();
    if (objects_.empty()) {
        // Keep the capacity so a steady frame does not allocate.
        draining.clear();
        objects_.swap(draining);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng

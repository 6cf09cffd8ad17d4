// Intrusive reference counting with an autorelease pool drained at the end of every frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object at zero.
    void release();
    // Hands one reference to the current autorelease pool; released when the pool drains.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    uint32_t refCount_ = 1;
};

// The pool of objects to release at the end of the frame (Director drains it).
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added so far; objects added while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning handle for a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// The usual create(): new, init, autorelease; null (and the object deleted) when init fails.
#define ENG_CREATE_FUNC(Type)                 \
    static Type* create() {                   \
        Type* p = new Type();                 \
        if (p->init()) {                      \
            p->autorelease();                 \
            return p;                         \
        }                                     \
        delete p;                             \
        return nullptr;                       \
    }

}  // namespace eng

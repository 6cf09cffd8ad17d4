// Lazily created process-wide instances. Each manager of the game derives from Singleton<T, B>;
// the instance is made by its default constructor at the first getInstance() and lives until its
// owner (the game manager's destructor, or a test) deletes it and clears sm_pInst.
#pragma once

namespace orb {

// The plain base: only a virtual destructor, so instances can be deleted through it.
class SingletonBase {
public:
    virtual ~SingletonBase() = default;
};

// B is SingletonBase or the engine's reference-counted object. Even over eng::Ref the instance is
// owned by sm_pInst: it is never autoreleased, and teardown deletes it directly.
template <class T, class B = SingletonBase>
class Singleton : public B {
public:
    static T* getInstance() {
        if (!sm_pInst) sm_pInst = new T();
        return sm_pInst;
    }
    // True when the instance exists (lets teardown code and the trace avoid creating one).
    static bool hasInstance() { return sm_pInst != nullptr; }
    // Deletes the instance through its virtual destructor and clears the pointer, so a later use
    // creates a fresh one. Used by the game manager's teardown and by tests.
    static void deleteInstance() {
        T* p = sm_pInst;
        sm_pInst = nullptr;
        delete p;
    }

    static inline T* sm_pInst = nullptr;

protected:
    Singleton() = default;
};

}  // namespace orb

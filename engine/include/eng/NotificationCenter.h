// Named notifications without payload, delivered at once in registration order. An observer may remove
// itself or others, or add observers, while a post is running: none is skipped, none runs after removal,
// observers added during a post wait for the next one.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "eng/Ref.h"

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    using Callback = std::function<void(Ref* object)>;

    // `target` identifies the observer (not retained). A second (target, name) pair is ignored.
    // With a sender, only posts with that object reach the observer.
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    template <class T>
    void addObserver(T* target, void (T::*selector)(Ref*), const std::string& name, Ref* sender = nullptr) {
        addObserver(target, [target, selector](Ref* o) { (target->*selector)(o); }, name, sender);
    }
    void removeObserver(Ref* target, const std::string& name);
    int removeAllObservers(Ref* target);
    void removeAll();
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t getObserverCount(const std::string& name) const;

    // Called for every post (the trace's notify events).
    void setPostHook(std::function<void(const std::string& name)> hook) { hook_ = std::move(hook); }

private:
    struct Observer {
        Ref* target;
        Callback callback;
        std::string name;
        Ref* sender;
        bool removed;
        uint64_t serial;
    };
    std::vector<Observer*> observers_;  // owned
    uint64_t nextSerial_ = 1;
    int posting_ = 0;
    std::function<void(const std::string&)> hook_;
};

}  // namespace eng

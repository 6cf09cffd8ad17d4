// While a post runs, removed observers are only marked (they get no further calls) and freed when
// the outermost post returns; observers added meanwhile have a newer serial than the post started
// with and wait for the next one.
#include "eng/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: observers may be removed by objects that outlive static destruction.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
    if (!callback) return;
    for (const Observer* o : observers_)
        if (!o->removed && o->target == target && o->name == name) return;
    observers_.push_back(new Observer{target, std::move(callback), name, sender, false, nextSerial_++});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (size_t i = 0; i < observers_.size(); ++i) {
        Observer* o = observers_[i];
        if (o->removed || o->target != target || o->name != name) continue;
        if (posting_ > 0) {
            o->removed = true;
        } else {
            observers_.erase(observers_.begin() + long(i));
            delete o;
        }
        return;
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (size_t i = 0; i < observers_.size();) {
        Observer* o = observers_[i];
        if (o->removed || o->target != target) {
            ++i;
            continue;
        }
        ++count;
        if (posting_ > 0) {
            o->removed = true;
            ++i;
        } else {
            observers_.erase(observers_.begin() + long(i));
            delete o;
        }
    }
    return count;
}

void NotificationCenter::removeAll() {
    if (posting_ > 0) {
        for (Observer* o : observers_) o->removed = true;
        return;
    }
    for (Observer* o : observers_) delete o;
    observers_.clear();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (hook_) hook_(name);
    const uint64_t newest = nextSerial_;
    ++posting_;
    // By index: callbacks may append observers (which the serial check skips).
    for (size_t i = 0; i < observers_.size(); ++i) {
        Observer* o = observers_[i];
        if (o->removed || o->serial >= newest || o->name != name) continue;
        if (o->sender && o->sender != object) continue;
        o->callback(object);
    }
    if (--posting_ == 0) {
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](Observer* o) {
                                            if (!o->removed) return false;
                                            delete o;
                                            return true;
                                        }),
                         observers_.end());
    }
}

size_t NotificationCenter::getObserverCount(const std::string& name) const {
    return size_t(std::count_if(observers_.begin(), observers_.end(),
                                [&](const Observer* o) { return !o->removed && o->name == name; }));
}

}  // namespace eng

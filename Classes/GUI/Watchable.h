// Lets a holder of a plain pointer (a message box's handler, a pending callback) learn whether the
// object still lives: it keeps a weak copy of the object's token, which expires with the object.
#pragma once
#include <memory>

class Watchable {
public:
    std::weak_ptr<const void> lifeToken() const { return life_; }

protected:
    Watchable() = default;
    ~Watchable() = default;
    // A copy is a new object with a life of its own.
    Watchable(const Watchable&) : Watchable() {}
    Watchable& operator=(const Watchable&) { return *this; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

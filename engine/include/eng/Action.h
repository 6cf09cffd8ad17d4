// Actions change a node over time. An action runs on one node at a time; clone() makes a fresh copy.
#pragma once
#include "eng/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt: seconds since the last step.
    virtual void step(float dt) = 0;
    // t: 0..1 progress (interval actions).
    virtual void update(float t);
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;          // not owned
    Node* originalTarget_ = nullptr;  // not owned
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    // The opposite motion, or null when the action has none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace eng

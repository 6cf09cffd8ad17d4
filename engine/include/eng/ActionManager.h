// Runs the actions of every node; the Director's scheduler steps it every frame.
#pragma once
#include <cstddef>

#include "eng/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;
    // Retains the action and starts it on the target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every action; finished ones are stopped and released. Safe against removal while stepping.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng

#pragma once
#include <unordered_map>
#include <vector>

namespace stagekit {

class Action;
class Node;

// Runs every node's actions once per frame. Actions may be stopped, and new ones
// started, from inside any action's callback.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    std::size_t totalActions() const;

    void update(float dt);

private:
    struct Slot {
        Action* action;  // retained
        bool removed;
    };
    struct Entry {
        std::vector<Slot> actions;
        bool paused = false;
    };
    void purge();

    std::unordered_map<Node*, Entry> entries_;
    std::vector<Node*> order_;
    bool updating_ = false;
    bool needsPurge_ = false;
};

} // namespace stagekit

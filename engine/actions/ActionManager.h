#pragma once
#include <memory>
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
        Node* target = nullptr;
        std::vector<Slot> actions;
        std::size_t live = 0;
        bool paused = false;
        bool dead = false;  // forgotten; freed at the next sweep
    };
    Entry* find(Node* target) const;
    Entry& entry(Node* target);
    void markRemoved(Entry& e, Slot& s);
    // Drops removed actions and forgets empty entries; `all` also compacts the order.
    void sweep(Entry& e);
    void compact();
    void prefetchAhead(std::size_t i, std::size_t n) const;

    std::unordered_map<Node*, Entry*> entries_;
    std::vector<std::unique_ptr<Entry>> order_;  // in the order targets first ran an action
    std::vector<Action*> releasing_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace stagekit

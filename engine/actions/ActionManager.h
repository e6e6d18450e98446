#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/TargetTable.h"

#include <vector>

namespace stagekit {

class Node;

// Runs every node's actions once per frame. Actions may be stopped, and new ones
// started, from inside any action's callback.
class ActionManager {
public:
    ActionManager() = default;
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
    // Targets with an entry (nodes with actions or paused), forgotten ones
    // included until the frame's sweep frees them: what every frame walks.
    std::size_t targetCount() const { return table_.size(); }

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        bool removed;
    };
    struct Actions {
        std::vector<Slot> actions;
        std::size_t live = 0;
    };
    using Table = TargetTable<Node, Actions>;
    using Entry = Table::Entry;

    void markRemoved(Entry& e, Slot& s);
    // Drops removed actions and forgets the target when it has none left.
    void sweep(Entry& e);
    // Moves the entry's removed actions to `releasing_`; true when none is left.
    bool tidy(Entry& e);
    // Releasing an action can free nodes that reach back here: it comes last.
    void releaseRemoved();
    void prefetchAhead(std::size_t i, std::size_t n) const;

    Table table_;
    std::vector<RefPtr<Action>> releasing_;
};

} // namespace stagekit

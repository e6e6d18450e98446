#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stagekit {

class Node;

using MessageHandler = std::function<void(Node* target, const Value& params)>;

// Messages from the host arrive as JSON objects naming a registered selector in
// "calling_method_name"; the selector runs on the next frame on its target node
// with "calling_method_params" as its data, even while the target is paused
// (a message may be what resumes it). A target gone by then gets nothing.
class MessageBridge {
public:
    static MessageBridge& instance();
    void addSelector(const std::string& group, const std::string& name, Node* target, MessageHandler handler);
    void removeSelectorsInGroup(const std::string& group);
    // A node going away takes its selectors with it: a later message for them
    // finds nothing registered and is logged and ignored.
    void removeSelectorsOf(const Node* target);
    void clear() { entries_.clear(); }
    // False when the text is not JSON or names no live selector (logged, nothing changes).
    bool handleMessage(const char* json);
    std::size_t size() const { return entries_.size(); }
    // The selector names registered now, live target or not (the monkey aims messages at them).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries_) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        std::string group, name;
        WeakRef<Node> target;
        MessageHandler handler;
    };
    std::vector<Entry> entries_;
    std::uint64_t posted_ = 0;
};

} // namespace stagekit

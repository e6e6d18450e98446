/*
 * Delivers JSON messages from the host to handlers registered by group and name. handleMessage
 * parses the text, finds the entry for the named method and hands the handler to the scheduler
 * instead of running it at once. Targets are held weakly and checked on arrival and again on
 * delivery, so a node may go away in between. A result of true means that the message was queued,
 * not that its handler ran.
 */
#include "engine/platform/MessageBridge.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"

#include <cstring>

namespace stagekit {

namespace {

// Messages wait here for the next frame. It is never paused, so a message
// meant to resume a paused screen still reaches it.
// Both live as long as the process: screens going away at exit still reach them.
Ref& postbox() {
    static Ref* box = new Ref();
    return *box;
}

} // namespace

MessageBridge& MessageBridge::instance() {
    static MessageBridge* bridge = new MessageBridge();
    return *bridge;
}

void MessageBridge::addSelector(const std::string& group, const std::string& name, Node* target,
                                MessageHandler handler) {
    // Registering the same group and name again replaces the old handler. The same name in another
    // group stays beside it, and handleMessage then uses the entry that was added first.
    std::erase_if(entries_, [&](const Entry& e) { return e.group == group && e.name == name; });
    entries_.push_back({group, name, WeakRef<Node>(target), std::move(handler)});
}

void MessageBridge::removeSelectorsInGroup(const std::string& group) {
    std::erase_if(entries_, [&](const Entry& e) { return e.group == group; });
}

void MessageBridge::removeSelectorsOf(const Node* target) {
    // Entries whose target is already gone are dropped too, so passing null works as a plain
    // sweep.
    std::erase_if(entries_, [&](const Entry& e) { return e.target.get() == target || !e.target.get(); });
}

bool MessageBridge::handleMessage(const char* json) {
    if (!json) {
        log("host message: null text ignored");
        return false;
    }
    std::string error;
    int line = 0;
    auto msg = Value::fromJson(json, &error, &line);
    if (!msg) {
        log("error: on line %d: %s", line, error.c_str());
        return false;
    }
    // JSON that is not a map, such as a list or a number, is turned down by the same check as a
    // missing name.
    const Value* name = msg->isMap() ? msg->find("calling_method_name") : nullptr;
    if (!name || !name->isString()) {
        log("host message without a \"calling_method_name\"; ignored");
        return false;
    }
    for (Entry& e : entries_) {
        if (e.name != name->asString()) continue;
        Node* target = e.target.get();
        if (!target) {
            log("host message \"%s\": its target is gone; ignored", e.name.c_str());
            // This erases from the container the loop is walking, so e must not be used afterwards
            // and the function has to return at once.
            removeSelectorsOf(nullptr);
            return false;
        }
        // Parameters are optional; the handler gets a default Value when the message has none.
        const Value* p = msg->find("calling_method_params");
        Value params = p ? *p : Value();
        // Copied because the entry may be replaced or removed before the handler runs.
        MessageHandler handler = e.handler;
        WeakRef<Node> weak(target);
        SelectorKey key;
        // The running count goes into the key, so two messages with the same name in one frame
        // still get different keys.
        const std::uint64_t n = ++posted_;
        std::memcpy(key.bytes.data(), &n, sizeof n);
        Director::instance().getScheduler().schedule(
            &postbox(), key,
            [handler, params, weak](float) {
                if (Node* t = weak.get()) handler(t, params);
            },
            0.0f, 0);
        return true;
    }
    log("host message names no registered selector \"%s\"; ignored", name->asString().c_str());
    return false;
}

} // namespace stagekit

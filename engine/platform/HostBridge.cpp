/*
 * Routes calls to the host through one process-wide pointer and falls back to a recording bridge
 * when none is set. The recorder logs each call and appends it to a bounded queue that takeCalls
 * empties; setMissing names the methods it then reports as not found. Nothing here takes a lock,
 * so calls from several threads need their own ordering.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"

namespace stagekit {
namespace {

HostBridge* currentBridge = nullptr;

// Share texts can be long; the log keeps one readable line.
std::string forLog(const std::optional<std::string>& text) {
    if (!text) return "";
    constexpr std::size_t kMax = 200;
    // The limit counts bytes and touches only the log: a text of 250 bytes shows its first 200 and
    // three dots, while the recorded call keeps it whole.
    std::string shown = text->size() > kMax ? text->substr(0, kMax) + "..." : *text;
    for (char& c : shown)
        if (c == '\n' || c == '\r') c = ' ';
    return " \"" + shown + "\"";
}

} // namespace

HostBridge& HostBridge::current() { return currentBridge ? *currentBridge : recorder(); }

void HostBridge::setCurrent(HostBridge* bridge) { currentBridge = bridge; }

RecordingHostBridge& HostBridge::recorder() {
    static RecordingHostBridge bridge;
    return bridge;
}

bool RecordingHostBridge::callStatic(const std::string& className, const std::string& method,
                                     const std::string& signature, const std::optional<std::string>& text) {
    bool found = !missing_.contains({className, method});
    logTagged("host", "%s.%s %s%s%s", className.c_str(), method.c_str(), signature.c_str(), forLog(text).c_str(),
              found ? "" : " (missing, skipped)");
    // Room is made before the new call is added, so the queue holds at most 4096 entries.
    if (calls_.size() == kMaxCalls) {
        // The flag keeps this notice to one line until takeCalls resets it.
        if (!dropping_) logTagged("host", "nobody reads the recorded host calls; dropping the oldest");
        dropping_ = true;
        calls_.pop_front();
    }
    // Calls to missing methods are recorded too, with found set to false.
    calls_.push_back({className, method, signature, text, found});
    return found;
}

std::vector<HostCall> RecordingHostBridge::takeCalls() {
    // Moves the strings out instead of copying them; the emptied entries are then cleared.
    std::vector<HostCall> out(std::make_move_iterator(calls_.begin()), std::make_move_iterator(calls_.end()));
    calls_.clear();
    dropping_ = false;
    return out;
}

void RecordingHostBridge::setMissing(const std::string& className, const std::string& method, bool missing) {
    if (missing)
        missing_.insert({className, method});
    else
        missing_.erase({className, method});
}

} // namespace stagekit

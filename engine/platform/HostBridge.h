#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stagekit {

class RecordingHostBridge;

// The one way the core reaches its host (ads, promotion, sharing, analytics):
// a static method of a host class, called with an optional text argument.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Returns whether the host had the method; a missing one is skipped.
    virtual bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                            const std::optional<std::string>& text) = 0;

    static HostBridge& current();
    // Not owned; nullptr goes back to the recorder.
    static void setCurrent(HostBridge* bridge);
    // The default bridge of the process.
    static RecordingHostBridge& recorder();
};

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::optional<std::string> text;
    bool found = true;  // false when the host lacked the method
    bool operator==(const HostCall&) const = default;
};

// Logs each call on one line and keeps it, for tests and the headless driver.
// It keeps the last few thousand calls when nobody takes them.
class RecordingHostBridge : public HostBridge {
public:
    static constexpr std::size_t kMaxCalls = 4096;

    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;

    // Calls since the last take, oldest first; clears them.
    std::vector<HostCall> takeCalls();
    const std::deque<HostCall>& calls() const { return calls_; }

    // Make the host lack (or have again) a method, as an older host would.
    void setMissing(const std::string& className, const std::string& method, bool missing = true);
    void clearMissing() { missing_.clear(); }

private:
    std::deque<HostCall> calls_;
    std::set<std::pair<std::string, std::string>> missing_;
    bool dropping_ = false;
};

} // namespace stagekit

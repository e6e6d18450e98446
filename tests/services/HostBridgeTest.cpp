/*
 * Checks where HostBridge::current() sends its calls: to the process-wide recorder by default, or
 * to another bridge while one is set. The recorder keeps each call with its optional argument and
 * its result, logs a line for it, and answers false for a method marked missing. Because the
 * recorder and the log hooks are shared, each test undoes what it sets.
 */
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

using stagekit::HostBridge;
using stagekit::HostCall;
using stagekit::RecordingHostBridge;

namespace {

TEST(HostBridgeTest, TheRecorderLogsRecordsAndSkipsMissingMethods) {
    std::vector<std::string> logs;
    stagekit::setLogEcho(false);
    stagekit::setLogObserver([&](const std::string&, const std::string& line) { logs.push_back(line); });

    RecordingHostBridge& host = HostBridge::recorder();
    EXPECT_EQ(&HostBridge::current(), &host);
    host.takeCalls();
    host.setMissing("com/tallydoo/Ads", "showBanner");
    EXPECT_TRUE(HostBridge::current().callStatic("com/tallydoo/Share", "share", "(Ljava/lang/String;)V",
                                                 std::string("I got 3 stars!\nTry it")));
    EXPECT_FALSE(HostBridge::current().callStatic("com/tallydoo/Ads", "showBanner", "()V", std::nullopt));
    // Passing false lifts the mark, so the same call now succeeds; the refused one stays in the
    // record with a false result.
    host.setMissing("com/tallydoo/Ads", "showBanner", false);
    EXPECT_TRUE(HostBridge::current().callStatic("com/tallydoo/Ads", "showBanner", "()V", std::nullopt));

    const std::vector<HostCall> expected = {
        {"com/tallydoo/Share", "share", "(Ljava/lang/String;)V", "I got 3 stars!\nTry it", true},
        {"com/tallydoo/Ads", "showBanner", "()V", std::nullopt, false},
        {"com/tallydoo/Ads", "showBanner", "()V", std::nullopt, true},
    };
    EXPECT_EQ(host.takeCalls(), expected);
    EXPECT_TRUE(host.takeCalls().empty());
    ASSERT_EQ(logs.size(), 3u);
    // The line break in the argument becomes a space in the log, while the recorded call keeps it.
    EXPECT_EQ(logs[0], "com/tallydoo/Share.share (Ljava/lang/String;)V \"I got 3 stars! Try it\"");
    EXPECT_NE(logs[1].find("missing"), std::string::npos);

    // The observer refers to the local logs vector, so it must go before the test returns.
    stagekit::setLogObserver(nullptr);
    stagekit::setLogEcho(true);
}

TEST(HostBridgeTest, ASetBridgeTakesTheCallsUntilCleared) {
    RecordingHostBridge mine;
    HostBridge::setCurrent(&mine);
    HostBridge::current().callStatic("A", "b", "()V", std::nullopt);
    // Clearing brings the recorder back, and must happen before mine goes out of scope.
    HostBridge::setCurrent(nullptr);
    EXPECT_EQ(mine.calls().size(), 1u);
    EXPECT_EQ(&HostBridge::current(), &HostBridge::recorder());
}

} // namespace

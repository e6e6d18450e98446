/*
 * Feeds JSON messages to MessageBridge and checks which registered selectors run. handleMessage()
 * tells at once whether a message was accepted, but the selector itself runs during the next
 * frame. The bridge is a single shared instance, so each test ends by clearing its selectors,
 * whose callbacks refer to the test's local variables.
 */
#include "EngineFixture.h"

#include "engine/platform/MessageBridge.h"

using namespace stagekit;

class BridgeTest : public EngineTest {};

TEST_F(BridgeTest, AMessageRunsItsSelectorOnItsTargetWithItsParams) {
    Layer* layer = runLayer();
    Node* seenTarget = nullptr;
    Value seen;
    MessageBridge::instance().addSelector("Screen", "ChangeLabelSelector", layer, [&](Node* t, const Value& p) {
        seenTarget = t;
        seen = p;
    });
    EXPECT_TRUE(MessageBridge::instance().handleMessage(
        R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"text":"hi","n":3}})"));
    EXPECT_EQ(seenTarget, nullptr);  // runs as an action, on the next frame
    frames(1);
    EXPECT_EQ(seenTarget, layer);
    EXPECT_EQ(seen["text"].asString(), "hi");
    EXPECT_EQ(seen["n"].asInt(), 3);
    MessageBridge::instance().clear();
}

TEST_F(BridgeTest, BadMessagesChangeNothingButALogLine) {
    Layer* layer = runLayer();
    int calls = 0;
    MessageBridge::instance().addSelector("G", "Known", layer, [&](Node*, const Value&) { ++calls; });
    EXPECT_FALSE(MessageBridge::instance().handleMessage("{\n\"calling_method_name\": "));
    EXPECT_TRUE(logged("error: on line 2:"));
    EXPECT_FALSE(MessageBridge::instance().handleMessage(R"({"calling_method_name":"Unknown"})"));
    EXPECT_TRUE(logged("Unknown"));
    EXPECT_FALSE(MessageBridge::instance().handleMessage(nullptr));
    EXPECT_FALSE(MessageBridge::instance().handleMessage("[1,2]"));
    // "Known" is still registered, but its target has left the tree, so the message is refused.
    // The extra frame afterwards would run the selector if it had been queued anyway.
    layer->removeFromParent();
    frames(1);
    EXPECT_FALSE(MessageBridge::instance().handleMessage(R"({"calling_method_name":"Known"})"));
    frames(1);
    EXPECT_EQ(calls, 0);
    MessageBridge::instance().clear();
}

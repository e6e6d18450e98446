// What the game asks of its host, and what it does with the host's callbacks.
#include "GameFixture.h"

#include "shell/GoogleAnalytics.h"
#include "shell/HostCallbacks.h"
#include "shell/MyIntelligency.h"
#include "shell/demoClass.h"

#include "engine/platform/MessageBridge.h"

#include <functional>

using stagekit::HostCall;

namespace {

// JNI class names use slashes. R is the signature of a method without arguments that returns the
// Tallydoo object, S of one that takes a string and returns nothing; a host method is looked up by
// name and signature together, so both must match exactly.
const std::string H = "com/vornix/Tallydoo/Tallydoo";
const std::string R = "()Lcom/vornix/Tallydoo/Tallydoo;";
const std::string S = "(Ljava/lang/String;)V";

class HostBridgeTest : public GameFixture {
protected:
    // The launch and its first frame make host calls and log lines of their own. Both records are
    // emptied last, so that a test sees just what it causes itself.
    void SetUp() override {
        GameFixture::SetUp();
        launch();
        frames(1);
        forgetHostCalls();
        dump();
    }
    // Selectors are removed before the game is torn down, because they refer to nodes of its scene
    // and to variables of a test body that has already ended.
    void TearDown() override {
        stagekit::MessageBridge::instance().clear();
        GameFixture::TearDown();
    }
    // Takes the single host call made since the last look and empties the record, so it can be
    // used again and again in one test. With no call it fails the test and returns a blank
    // HostCall instead of reading the front of an empty list.
    static HostCall only() {
        auto calls = hostCalls();
        EXPECT_EQ(calls.size(), 1u);
        forgetHostCalls();
        return calls.empty() ? HostCall{} : calls.front();
    }
};

} // namespace

TEST_F(HostBridgeTest, EachOperationCallsItsHostMethod) {
    struct Case {
        const char* name;
        std::function<void()> call;
        HostCall expected;
    };
    // An empty last field means that the method gets no text. In the language row 3 goes in and
    // the host is sent 10, so the argument is not passed on as it is.
    const Case cases[] = {
        {"more", [] { demoClass::ZelPromotion_ShowMoreButton(); }, {H, "showMore", R, std::nullopt}},
        {"less", [] { demoClass::ZelPromotion_HideMoreButton(); }, {H, "hideMore", R, std::nullopt}},
        {"home", [] { demoClass::ZelPromotion_ShowHomeScreenPopup(true); }, {H, "mainScreenTrue", R, std::nullopt}},
        {"away", [] { demoClass::ZelPromotion_ShowHomeScreenPopup(false); }, {H, "mainScreenFalse", R, std::nullopt}},
        {"ad", [] { demoClass::ShowFullScreenAd(); },
         {"org/stagekit/lib/StagekitActivity", "showInterstitialAd", "()V", std::nullopt}},
        {"language", [] { demoClass::My_LanguageCodeIs(3); }, {H, "call_multilang", S, std::string("10")}},
        {"share", [] { demoClass::Open_Share_Sheet(); },
         {"com/quillon/stagekit/jni/AndroidJNI", "SaveImageAndroidJNI", S, std::string("Image_Save.png")}},
        {"instance", [] { demoClass::getInstance(); }, {H, "getInstance", R, std::nullopt}},
        {"intelligency", [] { MyIntelligency::call_getInstace(); }, {H, "getInstance", R, std::nullopt}},
        {"screen", [] { GoogleAnalytics::sendScreen("Tallydoo_HelloWorld"); },
         {"org/stagekit/lib/StagekitGoogleAnalytics", "sendScreen", S, std::string("Tallydoo_HelloWorld")}},
        {"tracker", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); },
         {"org/stagekit/lib/StagekitGoogleAnalytics", "setTrackerWithTrackingId", S, std::string("UA-1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(only(), c.expected);
    }
}

TEST_F(HostBridgeTest, TheLaunchRegistersTheConfiguredTrackingId) {
    restart();
    const auto calls = hostCalls();
    ASSERT_FALSE(calls.empty());
    // The tracking id must be registered before any other host call of the launch.
    EXPECT_EQ(calls.front().method, "setTrackerWithTrackingId");
    EXPECT_EQ(calls.front().text, GoogleAnalytics::trackingId());
}

TEST_F(HostBridgeTest, AMissingAnalyticsMethodIsLoggedUnderItsTag) {
    stagekit::HostBridge::recorder().setMissing("org/stagekit/lib/StagekitGoogleAnalytics", "sendScreen");
    GoogleAnalytics::sendScreen("Tallydoo_Playarea");
    EXPECT_TRUE(logged("GoogleAnalyticsJni: Failed to find static method of sendScreen"));
    // The attempt is still recorded, marked as not found. Reading it here also clears the record.
    EXPECT_FALSE(only().found);
    // A promotion call the host lacks is skipped without a word.
    stagekit::HostBridge::recorder().setMissing(H, "showMore");
    demoClass::ZelPromotion_ShowMoreButton();
    EXPECT_FALSE(logged("Failed to find static method of showMore"));
}

TEST_F(HostBridgeTest, AVideoBecomingAvailableShowsAMessageAndIsStored) {
    ASSERT_TRUE(host("isAdColonyAdAvailable"));
    // The message box must be the one host call. Its title and message travel together as JSON in
    // a single string, which is parsed again below.
    HostCall box = only();
    EXPECT_EQ(box.className, "org/stagekit/lib/StagekitActivity");
    EXPECT_EQ(box.method, "showMessageBox");
    EXPECT_EQ(box.signature, S);
    // A call without text becomes an empty string, which is no JSON, so the test stops at the
    // assertion below rather than on a missing value.
    auto shown = stagekit::Value::fromJson(box.text.value_or(""));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ((*shown)["title"].asString(), "AdColony ad Available");
    EXPECT_EQ((*shown)["message"].asString(), "AdColony ad Available");
    EXPECT_TRUE(store().getBool("isAdColonyAdAvailable"));
    // A store that is not dirty has already been saved, so the callback does not leave the flag
    // waiting for a later save.
    EXPECT_FALSE(store().dirty());

    ASSERT_TRUE(host("AdColonyVideoShown"));
    shown = stagekit::Value::fromJson(only().text.value_or(""));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ((*shown)["title"].asString(), "AdColony Video Compelte");
    EXPECT_EQ((*shown)["message"].asString(), "AdColony Video Compelte");
    // Once the video was shown the key stays in the store with the value false; it is not erased.
    EXPECT_TRUE(store().has("isAdColonyAdAvailable"));
    EXPECT_FALSE(store().getBool("isAdColonyAdAvailable"));
    EXPECT_FALSE(store().dirty());
}

TEST_F(HostBridgeTest, ASharedScreenshotIsLogged) {
    ASSERT_TRUE(host("saveShareCallback"));
    EXPECT_TRUE(logged("Sharing Done"));
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HostBridgeTest, AMessageRunsItsSelectorOnTheNextFrame) {
    stagekit::Node* target = runningScene()->getChildren().front();
    std::vector<std::string> received;
    // The selector is registered under a group and a name, but the message below carries just the
    // name and its parameters.
    stagekit::MessageBridge::instance().addSelector(
        "HelloWorldSelectors", "ChangeLabelSelector", target,
        [&received](stagekit::Node*, const stagekit::Value& params) { received.push_back(params["text"].asString()); });

    ASSERT_TRUE(host("CPPNativeCallHandler",
                     R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"text":"hi"}})"));
    // The callback only queues the message. Nothing may run inside the host's call itself; the
    // next frame delivers it.
    EXPECT_TRUE(received.empty());
    frames(1);
    EXPECT_EQ(received, std::vector<std::string>{"hi"});
}

TEST_F(HostBridgeTest, ABrokenMessageIsLoggedWithItsLine) {
    ASSERT_TRUE(host("CPPNativeCallHandler", "{\n\"calling_method_name\": }"));
    EXPECT_TRUE(logged("error: on line 2: "));
    // A null message is ignored, and the game is still on its splash a frame later.
    tallydoo::CPPNativeCallHandler(nullptr);
    frames(1);
    EXPECT_EQ(screenName(), "SplashActivity");
}

TEST_F(HostBridgeTest, AnUnknownCallbackIsRefused) {
    // The refusal is reported to the caller as false, and the log names the callback.
    EXPECT_FALSE(host("showRewardedVideo", "1"));
    EXPECT_TRUE(logged("showRewardedVideo"));
}

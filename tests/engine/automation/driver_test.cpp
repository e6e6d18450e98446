/*
 * Plays a small counter screen through the automation driver and reads the outcome from the
 * driver's dump. launch() has the app put the screen up, taps and the back key go in as a player's
 * would, and frames() or wait() moves game time on. A press writes the count to the store, and the
 * screen's refresh copies it from there to the label, so the label also shows a count saved by an
 * earlier run. The tests work in a folder of their own process, where a second driver finds the
 * store the first one left.
 */
#include "EngineFixture.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/automation/Driver.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/Store.h"

#include <filesystem>

using namespace stagekit;

namespace {
// A small throw-away screen written only against the engine's public face: a
// title, a counter label, a button that counts and saves, and the back key.
class CounterScreen : public Layer {
public:
    STAGEKIT_CREATE_FUNC(CounterScreen)
    static Scene* scene() {
        Scene* s = Scene::create();
        s->addChild(create());
        return s;
    }
    bool init() override {
        Layer::init();
        setKeypadEnabled(true);
        setTouchEnabled(true);
        title_ = LabelTTF::create("Count", "Verdana", 40);
        title_->setPosition(512, 700);
        addChild(title_);
        count_ = LabelTTF::create("0", "Verdana", 40);
        count_->setPosition(512, 600);
        // The test finds this label in the dump by its tag, 77.
        addChild(count_, 1, 77);
        auto* button = MenuItem::create(menuSelector(this, &CounterScreen::pressed));
        button->setContentSize({120, 120});
        button->setPosition(512, 384);
        addChild(Menu::create({button}));
        // An interval of 0 runs refresh once a frame.
        schedule(&CounterScreen::refresh, 0.0f);
        return true;
    }
    void pressed(Ref*) {
        Store::shared().setInt("taps", Store::shared().getInt("taps") + 1);
        // Written out at once, so the count is there for the next run on the same folder.
        Store::shared().flush();
        Audio::playEffect("click.mp3");
        // In JNI notation ()V is a method with no arguments and no result.
        HostBridge::current().callStatic("com/example/Host", "tapped", "()V", std::nullopt);
        title_->runAction(ScaleTo::create(0.2f, 1.2f));
    }
    void refresh(float) { count_->setString(std::to_string(Store::shared().getInt("taps"))); }
    void keyBackClicked() override { log("back on the counter"); }

private:
    LabelTTF* title_ = nullptr;
    LabelTTF* count_ = nullptr;
};

struct CounterApp : Application {
    bool applicationDidFinishLaunching() override {
        // The resolution is set before the scene is built. In 1024 by 768 units the button at
        // (512, 384) sits at the centre, which is where the tests tap.
        Director::instance().setDesignResolution({1024, 768});
        Director::instance().runWithScene(CounterScreen::scene());
        return true;
    }
    // Stopping the director's animation is what holds the game still in the background; no frame
    // ticks until it starts again.
    void applicationDidEnterBackground() override { Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override { Director::instance().startAnimation(); }
    Value globalsForDump() const override {
        Value g = Value::map();
        g.set("answer", Value(42));
        return g;
    }
};
} // namespace

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Leftovers from an
        // earlier process with the same id are cleared, and remove_all does not mind a missing
        // folder.
        dir = std::filesystem::temp_directory_path() / ("stagekit-driver-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    Driver::Options options() { return {dir.string(), dir.string(), std::string("2026-02-27 09:30:00"), 7, false}; }
    std::filesystem::path dir;
};

TEST_F(DriverTest, AScreenWrittenAgainstTheEnginePlaysAndDumps) {
    {
        Driver d(options());
        CounterApp app;
        ASSERT_TRUE(d.launch(app));
        d.frames(2);
        // Both taps hit the button, so the store, the label, the host calls and the sounds must
        // each show two presses.
        d.tap({512, 384});
        d.tap({512, 384});
        d.back();
        d.wait(0.5);
        Value dump = d.dumpValue();
        EXPECT_EQ(dump["scenes"][0].asString(), "CounterScreen");  // a plain scene is named after its screen
        EXPECT_EQ(dump["globals"]["answer"].asInt(), 42);
        EXPECT_EQ(dump["store"]["taps"].asInt(), 2);
        bool sawCount = false, sawLayer = false;
        for (const Value& n : dump["nodes"].asArray()) {
            if (n["tag"].asInt() == 77) {
                sawCount = true;
                EXPECT_EQ(n["text"].asString(), "2");
                EXPECT_TRUE(n["shown"].asBool());
            }
            // Takes the layer's touch flag, so it stays false both when the layer is absent and
            // when its touch is off.
            if (n["class"].asString() == "CounterScreen") sawLayer = n["touch"].asBool();
        }
        EXPECT_TRUE(sawCount);
        EXPECT_TRUE(sawLayer);
        ASSERT_EQ(dump["host"].size(), 2u);
        EXPECT_EQ(dump["host"][0]["method"].asString(), "tapped");
        int clicks = 0;
        // The comparison adds 1 for a match and 0 for another sound.
        for (const Value& s : dump["sounds"].asArray()) clicks += s["file"].asString() == "click.mp3";
        EXPECT_EQ(clicks, 2);
        bool backLogged = false;
        for (const Value& l : dump["log"].asArray()) backLogged |= l.asString() == "back on the counter";
        EXPECT_TRUE(backLogged);
        EXPECT_NEAR(dump["t"].asDouble(), d.gameTime(), 1e-3);
        // What happened is reported once.
        Value again = d.dumpValue();
        EXPECT_EQ(again["host"].size(), 0u);
        EXPECT_EQ(again["log"].size(), 0u);
        // The clock advances with game time.
        const std::tm now = Clock::localNow();
        EXPECT_EQ(now.tm_mday, 27);
        EXPECT_EQ(now.tm_hour, 9);
    }
    {
        Driver d(options());  // a second run on the same folder is a restart
        CounterApp app;
        d.launch(app);
        d.frames(2);
        EXPECT_EQ(d.dumpValue()["store"]["taps"].asInt(), 2);
    }
}

TEST_F(DriverTest, BackgroundHoldsTheGameStill) {
    Driver d(options());
    CounterApp app;
    d.launch(app);
    d.frames(2);
    d.background();
    d.tap({512, 384});
    d.foreground();
    d.frames(2);
    EXPECT_EQ(d.dumpValue()["store"]["taps"].asInt(), 1);  // the queued tap lands once the game runs again
}

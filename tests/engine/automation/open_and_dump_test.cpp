// The driver opens a game's screens by name, reads keys and times strictly,
// and dumps each node type's own fields.
#include "EngineFixture.h"

#include "engine/automation/Driver.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"

#include <filesystem>
#include <map>

using namespace stagekit;

namespace {
// A screen that shows the setting it was opened with and the keys it was given.
class PadScreen : public Layer {
public:
    STAGEKIT_CREATE_FUNC(PadScreen)
    bool init() override {
        Layer::init();
        setKeypadEnabled(true);
        return true;
    }
    // Keys are collected by name, so 1, 2 and Delete read as "12Delete".
    void keyPressed(Key k) override { typed += keyName(k); }
    // The dump shows this map under the class name, which is how a test reads
    // dump["PadScreen"]["level"].
    Value liveState() const override {
        Value v = Value::map();
        v.set("typed", typed);
        v.set("level", level);
        return v;
    }
    std::string typed;
    // Stays 0 unless openScreen sets it, whose own default is 1.
    int level = 0;
};

// Starts on an empty scene, which the dump names "Scene", so a PadScreen can only come from
// openScreen.
struct PadApp : Application {
    bool applicationDidFinishLaunching() override {
        Director::instance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Builds a PadScreen scene from a name and settings. The name and the setting keys are checked
    // before anything is created, so a refusal returns false with its reason in why and leaves the
    // running scene alone. With no settings the level is 1.
    bool openScreen(const std::string& name, const ScreenParams& params, std::string& why) override {
        if (name != "PadScreen") {
            why = "no screen \"" + name + "\"";
            return false;
        }
        int level = 1;
        for (const auto& [key, value] : params) {
            if (key != "level") {
                why = "no setting \"" + key + "\"";
                return false;
            }
            level = std::stoi(value);
        }
        auto* scene = Scene::create();
        auto* pad = PadScreen::create();
        pad->level = level;
        scene->addChild(pad);
        Director::instance().replaceScene(scene);
        return true;
    }
};

// An app that leaves openScreen to the engine's default.
struct PlainApp : PadApp {
    bool openScreen(const std::string& name, const ScreenParams& params, std::string& why) override {
        // Names the base class outright to step over PadApp's version, which would otherwise be
        // inherited.
        return Application::openScreen(name, params, why);
    }
};
} // namespace

class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("stagekit-open-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    Driver::Options options() { return {dir.string(), dir.string(), std::nullopt, 1, false}; }
    // Looks for the text anywhere in a line, so the rest of the line is free to vary.
    static bool hasLine(const std::vector<std::string>& log, const std::string& part) {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path dir;
};

TEST_F(OpenTest, AScreenOpenedByNameIsUpAtOnceAndTakesKeys) {
    Driver d(options());
    PadApp app;
    ASSERT_TRUE(d.launch(app));
    d.frames(1);
    ASSERT_TRUE(d.open("PadScreen", {{"level", "7"}}));
    // The test steps no frame between open() and this dump. As replaceScene takes effect only with
    // the next frame, open() itself has to see the change through.
    Value dump = d.dumpValue();
    EXPECT_EQ(dump["scenes"][0].asString(), "PadScreen");
    EXPECT_EQ(dump["PadScreen"]["level"].asInt(), 7);
    for (Key k : {Key::Digit1, Key::Digit2, Key::Delete}) d.key(k);
    EXPECT_EQ(d.dumpValue()["PadScreen"]["typed"].asString(), "12Delete");
}

TEST_F(OpenTest, AnUnknownScreenOrSettingIsRefusedWithItsReason) {
    Driver d(options());
    PadApp app;
    ASSERT_TRUE(d.launch(app));
    d.frames(1);
    struct Case {
        std::string name;
        ScreenParams params;
        std::string why;
    };
    // The first case fails on the name; the second gets past the name and fails on its setting.
    const Case cases[] = {{"Nowhere", {}, "no screen \"Nowhere\""},
                          {"PadScreen", {{"colour", "2"}}, "no setting \"colour\""}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(d.open(c.name, c.params, &why)) << c.name;
        EXPECT_EQ(why, c.why);
        // The reason arrives twice, through the pointer and in the log, where the first case
        // reads: open Nowhere: no screen "Nowhere".
        EXPECT_TRUE(hasLine(d.pendingLog(), "open " + c.name + ": " + c.why)) << c.name;
    }
    EXPECT_EQ(d.dumpValue()["scenes"][0].asString(), "Scene") << "the running screen stays";

    Driver plain(options());
    PlainApp noTable;
    ASSERT_TRUE(plain.launch(noTable));
    std::string why;
    EXPECT_FALSE(plain.open("PadScreen", {}, &why));
    EXPECT_EQ(why, "this game opens no screens by name");
}

TEST_F(OpenTest, WaitTakesOnlyTimesItCanStepExactly) {
    Driver d(options());
    PadApp app;
    ASSERT_TRUE(d.launch(app));
    // Worked out in double, since a float product could round the longest allowed wait.
    const double most = Driver::kMaxFrames * static_cast<double>(Driver::kStep);
    EXPECT_EQ(Driver::framesIn(0.5), 30);
    EXPECT_EQ(Driver::framesIn(most), Driver::kMaxFrames);
    // Times that once wrapped around the frame counter, and ones that never fit.
    for (double s : {1e12, 71582792.5, most + 1, -0.1, std::nan("")}) {
        // At 60 frames a second 71582792.5 s is 4294967550 frames, 254 more than 2^32, so a 32-bit
        // count would turn it into a wait of 254 frames. NaN makes both < and > false, so a check
        // for values out of range can let it through.
        EXPECT_FALSE(Driver::framesIn(s).has_value()) << s;
        EXPECT_FALSE(d.wait(s)) << s;
    }
    EXPECT_EQ(d.gameTime(), 0.0) << "a refused wait advances nothing";
    EXPECT_TRUE(hasLine(d.pendingLog(), "nothing advanced"));
    EXPECT_TRUE(d.wait(0.5));
    EXPECT_NEAR(d.gameTime(), 0.5, 1e-6);
}

class DumpFieldsTest : public EngineTest {};

TEST_F(DumpFieldsTest, EachNodeTypeAddsItsOwnFields) {
    // Collects a node's dump fields as text, so that whole maps are compared and an extra field
    // fails as surely as a missing one.
    auto fields = [](const Node* n) {
        Value v = Value::map();
        n->dumpFields(v);
        std::map<std::string, std::string> out;
        for (const auto& [k, x] : v.asMap()) out[k] = x.asString();
        return out;
    };
    using Fields = std::map<std::string, std::string>;
    EXPECT_EQ(fields(Node::create()), Fields{});
    auto* label = LabelTTF::create("", "Verdana", 20);
    EXPECT_EQ(fields(label), (Fields{{"text", ""}})) << "a label shows its text even when empty";
    auto* layer = Layer::create();
    layer->setTouchEnabled(true);
    EXPECT_EQ(fields(layer), (Fields{{"touch", "true"}}));
    auto* item = MenuItemImage::create("on.png", "off.png", nullptr);
    item->setEnabled(false);
    // The picture named is the first of the two, even while the item is disabled.
    EXPECT_EQ(fields(item), (Fields{{"enabled", "false"}, {"picture", "on.png"}}));
    auto* menu = Menu::create({item});
    // The menu reports its own flag, not that of the disabled item in it.
    EXPECT_EQ(fields(menu), (Fields{{"enabled", "true"}}));
    auto* textItem = MenuItemLabel::create(LabelTTF::create("Play", "Verdana", 20), nullptr);
    EXPECT_EQ(fields(textItem), (Fields{{"enabled", "true"}, {"text", "Play"}}));
    EXPECT_EQ(fields(Sprite::create("box.png")), (Fields{{"picture", "box.png"}}));
    EXPECT_EQ(fields(Sprite::create()), Fields{}) << "a sprite with no picture names none";
}

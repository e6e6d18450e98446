// Screens opened by name, as tests and QA open them: each row of the table
// opens the screen it names, and settings are checked before any is applied.
#include "GameFixture.h"

#include "shell/ScreenTable.h"

namespace {

class ScreenTableTest : public GameFixture {
protected:
    static std::int64_t global(const tallydoo::ScreenSetting& s) {
        return tallydoo::getGlobal(std::string(s.global)).asInt();
    }
    std::string topScreen() {
        const stagekit::Value scenes = driver().dumpValue()["scenes"];
        return scenes[scenes.size() - 1].asString();
    }
};

TEST_F(ScreenTableTest, EveryRowOpensTheScreenItNamesAtOnce) {
    launch();
    frames(1);
    for (const tallydoo::ScreenRow& row : tallydoo::screenTable()) {
        std::string why;
        ASSERT_TRUE(driver().open(std::string(row.name), {}, &why)) << row.name << ": " << why;
        EXPECT_EQ(topScreen(), row.name);
        EXPECT_FALSE(director().isInTransition()) << row.name;
    }
}

TEST_F(ScreenTableTest, EverySettingTakesItsRangeAndARefusalChangesNothing) {
    launch();
    frames(1);
    for (const tallydoo::ScreenSetting& s : tallydoo::screenSettingTable()) {
        const std::string name(s.name);
        for (int v : {s.lowest, s.highest}) {
            ASSERT_TRUE(driver().open("HelloWorld", {{name, std::to_string(v)}})) << name << "=" << v;
            EXPECT_EQ(global(s), v) << name;
        }
        for (const std::string& bad : {std::to_string(s.lowest - 1), std::to_string(s.highest + 1), std::string("x"),
                                      std::string(""), std::to_string(s.lowest) + ".5"}) {
            std::string why;
            EXPECT_FALSE(driver().open("HelloWorld", {{name, bad}}, &why)) << name << "=" << bad;
            EXPECT_NE(why.find(name + "=" + bad + " is not a whole number"), std::string::npos) << why;
            EXPECT_EQ(global(s), s.highest) << name << " kept its value";
        }
    }
    // A good setting before a bad one is not applied either, nor is the screen changed.
    ASSERT_TRUE(driver().open("SplashActivity", {{"level", "2"}}));
    EXPECT_FALSE(driver().open("HelloWorld", {{"level", "5"}, {"operator", "9"}}));
    EXPECT_EQ(level_no, 2);
    EXPECT_EQ(topScreen(), "SplashActivity");
}

} // namespace

namespace {

// Straight after a launch no character, operator or level has been chosen yet:
// a screen opened by name without them plays with the first of each, drawing
// every picture it needs, and keeps a choice that was made.
TEST_F(ScreenTableTest, SettingsLeftOutStartFromTheFirstChoice) {
    launch();
    frames(1);
    ASSERT_TRUE(driver().open("Misc_Playarea", {{"level", "4"}}));
    frames(2);
    EXPECT_EQ(tallydoo::getGlobal("Which_Character").asInt(), 1);
    EXPECT_EQ(tallydoo::getGlobal("level_no").asInt(), 4);
    for (const std::string& line : driver().pendingLog()) EXPECT_EQ(line.find("missing asset"), std::string::npos) << line;
    ASSERT_TRUE(driver().open("Playarea", {{"character", "3"}}));
    ASSERT_TRUE(driver().open("Playarea", {}));
    EXPECT_EQ(tallydoo::getGlobal("Which_Character").asInt(), 3);
}

} // namespace

// Screens move on to one another and open their overlays by name.
TEST_F(ScreenTableTest, ScreensAndOverlaysAreFoundByNameOrRefusedWithALogLine) {
    launch();
    frames(1);
    for (const tallydoo::ScreenRow& row : tallydoo::screenTable()) {
        stagekit::RefPtr<stagekit::Scene> scene(tallydoo::newScene(row.name));
        ASSERT_NE(scene.get(), nullptr) << row.name;
        EXPECT_EQ(scene->getChildren().front()->className(), row.name);
    }
    EXPECT_EQ(tallydoo::newScene("Nowhere"), nullptr);
    EXPECT_TRUE(logged("no screen \"Nowhere\" to open"));

    ASSERT_TRUE(driver().open("HelloWorld", {}));
    frames(4);
    stagekit::Layer* menu = static_cast<stagekit::Layer*>(ofClass("HelloWorld").front());
    for (const tallydoo::OverlayRow& row : tallydoo::overlayTable()) {
        stagekit::Layer* overlay = tallydoo::openOverlay(row.name, menu, 10);
        ASSERT_NE(overlay, nullptr) << row.name;
        EXPECT_EQ(overlay->className(), row.name);
        EXPECT_EQ(tallydoo::OverlayStack::topOfRunningScreen(), overlay);
        EXPECT_EQ(tallydoo::openOverlay(row.name, menu, 10), nullptr) << "a second one in the same frame";
        frames(1);
    }
    EXPECT_EQ(tallydoo::openOverlay("Nothing", menu, 10), nullptr);
    stagekit::RefPtr<stagekit::Layer> bare(stagekit::Layer::create());
    EXPECT_EQ(tallydoo::openOverlay("ShopScreen2", bare.get(), 10), nullptr);
    EXPECT_TRUE(logged("no overlay \"ShopScreen2\" opens here"));
}

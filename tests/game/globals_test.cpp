// The process-wide globals by name: what the dump lists, a fresh start, and
// setting one from a value, as a script or a test opens a screen in a state.
#include "shell/GameDate.h"
#include "shell/Globals.h"

#include "engine/nodes/Layer.h"

#include <gtest/gtest.h>

using stagekit::Value;
using tallydoo::getGlobal;
using tallydoo::setGlobal;

namespace {

// Resets on both sides of a test, so that it neither starts from values another suite left nor
// passes its own on.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { tallydoo::resetGlobals(); }
    void TearDown() override { tallydoo::resetGlobals(); }
};

} // namespace

TEST_F(GlobalsTest, EveryGlobalOfTheDumpReadsByName) {
    const Value all = tallydoo::globalsValue();
    for (const char* name : {"music", "Which_Phase", "add_mini", "isComeFromToolsShopScreen", "ScalePixels", "timezoneOffset"})
        EXPECT_TRUE(all.contains(name)) << name;
    // The dump and the lookup by name must agree on each entry, so a global added to one has to be
    // readable through the other.
    for (const auto& [name, value] : all.asMap()) EXPECT_EQ(getGlobal(name), value) << name;
    // coin_def reads as a fixed text instead of a number, and an unknown name reads as null rather
    // than failing.
    EXPECT_EQ(getGlobal("coin_def"), Value("shared store"));
    EXPECT_TRUE(getGlobal("no_such_global").isNull());
}

TEST_F(GlobalsTest, ResetPutsBackTheInitialValues) {
    music = 0;
    var_timer = 3;
    ScalePixels = 90;
    isPlaying = true;
    GameDate::timezoneOffset = 3600;
    // The local reference keeps the layer alive through the reset, so the null seen at the end
    // comes from the reset and not from the layer's destruction.
    stagekit::RefPtr<stagekit::Layer> layer(stagekit::Layer::create());
    awards = layer.get();
    // A global that points to a node reads as the node's class name.
    ASSERT_EQ(getGlobal("awards"), Value("Layer"));

    tallydoo::resetGlobals();
    EXPECT_EQ(music, 1);
    EXPECT_EQ(var_timer, 60);
    EXPECT_EQ(var_type, 1);
    EXPECT_EQ(hint_display, 1);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_FALSE(isPlaying);
    EXPECT_EQ(GameDate::timezoneOffset, GameDate::kUnknownOffset);
    EXPECT_EQ(awards.get(), nullptr);
}

// Whole numbers may come as integers, as 7.0 or as digits in text, but a fraction, a bool, a word
// or 4294967296, which does not fit 32 bits, is refused. A bool global takes 1 but not 2. The node
// pointer and coin_def cannot be set by name.
TEST_F(GlobalsTest, SetByNameTakesValuesOfTheGlobalsKind) {
    struct Case {
        const char* name;
        Value given;
        bool accepted;
        Value after;
    };
    const Case cases[] = {
        {"Which_Operator", Value(3), true, Value(3)},
        {"level_no", Value(7.0), true, Value(7)},
        {"level_no", Value("10"), true, Value(10)},  // text as a command line gives it
        {"level_no", Value(2.5), false, Value(0)},
        {"level_no", Value(true), false, Value(0)},
        {"level_no", Value("ten"), false, Value(0)},
        {"level_no", Value(4294967296.0), false, Value(0)},
        {"ScalePixels", Value(90), true, Value(90.0f)},
        {"ScalePixels", Value("89.5"), true, Value(89.5f)},
        {"isComeFromToolsShopScreen", Value(true), true, Value(true)},
        {"isComeFromToolsShopScreen", Value("true"), true, Value(true)},
        {"isPlaying", Value(1), true, Value(true)},
        {"isPlaying", Value(2), false, Value(false)},
        {"awards", Value(), false, Value()},
        {"coin_def", Value(1), false, Value("shared store")},
        {"timezoneOffset", Value(-18000), true, Value(-18000)},
        {"no_such_global", Value(1), false, Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.given.toJson());
        // Each case starts from the initial values, so a refused value must leave those: 0 for
        // level_no, false for isPlaying.
        tallydoo::resetGlobals();
        EXPECT_EQ(setGlobal(c.name, c.given), c.accepted);
        EXPECT_EQ(getGlobal(c.name), c.after);
    }
    // Reads the variable itself, to show that setting by name reaches what the game code uses.
    ASSERT_TRUE(setGlobal("Which_Character", Value(2)));
    EXPECT_EQ(Which_Character, 2);
}

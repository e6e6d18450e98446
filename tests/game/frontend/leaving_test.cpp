// A screen on its way out: once a tap has started its move to the next screen
// (the squash, then the move a second later), the buttons that open a popup
// or the chooser open nothing, so no game is pushed in the frame the move
// fires and no screen is left under the next one.
#include "FrontEndSteps.h"

#include "kit/Tags.h"
#include "shell/SoakChecks.h"

#include <functional>

namespace {

stagekit::Vec2 middleOf(const stagekit::Node* n) {
    const stagekit::Rect b = n->worldBoundingBox();
    return {b.midX(), b.midY()};
}

class LeavingScreen : public FrontEndFixture {};

} // namespace

// The main menu's Play, then the chooser within that second, and a finger
// lifted from the bicycle tile in the very frame the menu's move fires.
TEST_F(LeavingScreen, TheMenuLeavingForCharacterSelectOpensNoChooserAndStartsNoGame) {
    openMenu();
    wait(3.1);
    const int badge = store().getInt("RemainingMinigameToPlay");
    const stagekit::Vec2 tile{795, 500};
    driver().touch(stagekit::TouchPhase::Began, middleOf(picture("Play.png")), 1);
    frames(1);
    driver().touch(stagekit::TouchPhase::Ended, middleOf(picture("Play.png")), 1);
    frames(1);
    tap(picture("minigames.png"));
    EXPECT_EQ(var_chk_minigame, 0) << "no chooser over a menu that is leaving";
    driver().touch(stagekit::TouchPhase::Began, tile, 2);
    // The move fires 60 frames after the Play touch; the lift is in that frame.
    frames(60 - 4 - 1);
    driver().touch(stagekit::TouchPhase::Ended, tile, 2);
    frames(1);
    untilEntered("Choose_Character");
    untilTouchable("Choose_Character");
    EXPECT_EQ(director().sceneStack().size(), 1u) << "character select alone, nothing left under it";
    EXPECT_FALSE(tallydoo::SoakChecks::stackFault());
    EXPECT_EQ(store().getInt("RemainingMiniGameToPlay_3"), 0) << "the race is not counted as tried";
    EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), badge);
}

// Each screen's move, then each button that would open something over it
// within that second: nothing opens, and the next screen comes in alone with
// no flag of an overlay behind it.
TEST_F(LeavingScreen, NoScreenOpensAnOverlayOnceItsMoveHasStarted) {
    struct Case {
        const char* name;
        std::function<void()> walk;  // to the screen, touch on
        const char* move;                          // the picture whose tap starts the move
        std::function<stagekit::Node*()> opener;   // what would open an overlay
        const char* next;
    };
    const Case cases[] = {
        {"menu, chooser", [this] { openMenu(); wait(3.1); }, "Play.png",
         [] { return picture("minigames.png"); }, "Choose_Character"},
        {"character select, chooser", [this] { toCharacterSelect(); }, "choose_char_character-1.png",
         [] { return picture("minigames.png"); }, "Map_Screen"},
        {"character select's back, shop", [this] { toCharacterSelect(coins(100)); },
         "choose_char_back.png", [] { return character(2); }, "HelloWorld"},
        {"map, chooser", [this] { toMap(); }, "Map_Operator1.png",
         [] { return picture("minigames.png"); }, "Level_Screen"},
        {"map, shop", [this] { toMap(); }, "Map_Operator1.png", [] { return operatorButton(3); },
         "Level_Screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.walk();
        tap(picture(c.move));
        wait(0.3);
        tap(c.opener());
        EXPECT_EQ(var_chk_minigame, 0);
        EXPECT_EQ(isShopMini, 0);
        EXPECT_TRUE(ofClass("MiniGame_LevelScreen").empty() && ofClass("ShopScreen2").empty());
        untilTouchable(c.next);
        EXPECT_EQ(director().sceneStack().size(), 1u);
        EXPECT_FALSE(shop_mini1 || shop_mini2 || miniGame2 || mini_add1 || mini_add2);
        EXPECT_FALSE(isComeFromToolsShopScreen);
    }
}

// Faults the monkey found, each replayed from its seed and cut down to the
// few steps that show it.
#include "minigames/MiniGameSteps.h"

#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace {

using tallydoo::MiniGame;

// Seed 104, event 22145: Restart in a mini-game fades to a fresh board, and a
// screen opened by name mid-fade replaced the fade. The fresh board's layer
// stayed among the layers that take touches after it was freed, and the next
// back key reached it.
TEST_F(MiniGameFixture, AScreenOpenedWhileRestartFadesLeavesNoBoardTakingTouches) {
    for (MiniGame g : {MiniGame::Boo_Slide, MiniGame::Bicycle_Playarea}) {
        SCOPED_TRACE(static_cast<int>(g));
        openChooser();
        startFromChooser(g);
        playFromHelp();
        tapPauseButton();
        tapPopup(tallydoo::tags::kPauseRestart);
        frames(5);
        ASSERT_TRUE(director().isInTransition());
        ASSERT_TRUE(driver().open("HelloWorld"));
        frames(30);
        EXPECT_EQ(screenName(), "HelloWorld");
        stagekit::Scene* running = runningScene();
        for (stagekit::Layer* layer : director().getTouchDispatcher().touchLayers())
            EXPECT_EQ(layer->getScene(), running) << layer->className();
        for (stagekit::Layer* layer : director().getTouchDispatcher().keypadLayers())
            EXPECT_EQ(layer->getScene(), running) << layer->className();
        back();
        tap(kBoardX, kBoardY);
    }
}

} // namespace

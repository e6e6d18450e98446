// Faults the monkey found, each replayed from its seed and cut down to the
// few steps that show it.
#include "minigames/MiniGameSteps.h"

#include "engine/automation/EngineTables.h"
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

// Seed 1, events 133 to 196: a screen opened by name over a mini-game that the
// chooser had pushed on a menu. The menu stayed paused below for good, with an
// action and a timer entry for each of its nodes that every frame walked, and
// each such opening left one more: a long monkey run slowed down to a
// fraction of its first speed.
TEST_F(MiniGameFixture, AScreenOpenedOverAMiniGameLeavesNoSceneOrTableEntryBehind) {
    openChooser();
    std::vector<stagekit::EngineTables> afterRound;
    for (MiniGame g : {MiniGame::Bicycle_Playarea, MiniGame::Matching, MiniGame::Boo_Slide, MiniGame::Bicycle_Playarea}) {
        SCOPED_TRACE(static_cast<int>(g));
        startFromChooser(g);
        ASSERT_EQ(director().sceneStack().size(), 2u);
        ASSERT_TRUE(driver().open("HelloWorld"));
        wait(4.0);
        EXPECT_EQ(director().sceneStack().size(), 1u);
        EXPECT_EQ(screenName(), "HelloWorld");
        afterRound.push_back(stagekit::EngineTables::now());
        afterRound.back().textures = 0;  // every game's pictures stay cached, as they should
        tap(picture("minigames.png"));
        ASSERT_NE(chooser(), nullptr);
    }
    // The first and the last round played the same game: the same entries.
    EXPECT_EQ(afterRound.front(), afterRound.back())
        << afterRound.front().text() << "\n" << afterRound.back().text();
}

} // namespace

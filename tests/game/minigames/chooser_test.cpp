// The mini-game chooser over the main menu: its tiles, what it resets at each
// opening, the games it starts, the badge, and the screen below it frozen
// after a game until the chooser is closed, by its button or the back key.
#include "MiniGameSteps.h"

#include "menus/ZelRewards.h"

#include <algorithm>

using tallydoo::MiniGame;
namespace tags = tallydoo::tags;

namespace {

std::string tryKey(int n) { return "RemainingMiniGameToPlay_" + std::to_string(n); }

// A bare screen that opens the chooser the way every screen does.
class ChooserHost : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(ChooserHost)
    void open() { addChild(MiniGame_LevelScreen::create(), tallydoo::zorder::kPopup); }
};

int effectsResumed() {
    auto all = MenuFixture::sounds();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const stagekit::AudioEvent& e) {
        return e.op == stagekit::AudioOp::ResumeAllEffects;
    }));
}

} // namespace

TEST_F(MiniGameFixture, ChooserShowsSixTilesAndResetsHelpAndSumOnAtEveryOpening) {
    openSettledMenu();
    for (const char* key : {"MatchingHelp", "SumOnHelp", "BicycleHelp", "ShootJellyHelp", "BubbleHelp", "SlidingHelp"})
        store().setBool(key, false);
    store().setInt("MyScoreSumOn", 12);
    store().setBool("isRestartSum", true);
    forgetHostCalls();
    tap(picture("minigames.png"));
    ASSERT_NE(chooser(), nullptr);

    struct Tile {
        int tag;
        const char* picture;
        float x, y;
    };
    const Tile tiles[] = {
        {51, "MiniGameLevel_fall-down.png", 225, 500},     {52, "MiniGameLevel_jumping-pig.png", 510, 500},
        {53, "MiniGameLevel_cycle.png", 795, 500},         {54, "MiniGameLevel_shoot-balloon.png", 225, 250},
        {55, "MiniGameLevel_sumon].png", 510, 250},        {56, "MiniGameLevel_shoot-jellys.png", 795, 250},
        {57, "MiniGameLevel_close.png", 115, 700},
    };
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.tag);
        stagekit::MenuItem* it = item(t.tag);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->pictureName(), t.picture);
        EXPECT_EQ(it->getParent()->getPosition(), stagekit::Vec2(t.x, t.y));
    }
    for (const char* key : {"MatchingHelp", "SumOnHelp", "BicycleHelp", "ShootJellyHelp", "BubbleHelp", "SlidingHelp"})
        EXPECT_TRUE(store().getBool(key)) << key;
    EXPECT_EQ(store().getInt("MyScoreSumOn"), 0);
    EXPECT_FALSE(store().getBool("isRestartSum"));
    EXPECT_FALSE(store().dirty());
    EXPECT_EQ(hostCallsOf("sendScreen"), 1);
    EXPECT_EQ(hostCallsOf("showInterstitialAd"), 1);
    EXPECT_EQ(hostCallsOf("hideMore"), 1);
    EXPECT_TRUE(logged("Phase:1"));
}

TEST_F(MiniGameFixture, OnlyTheMapsOwnChooserAsksForNoAd) {
    launch();
    for (const auto& [phase, ads] : {std::pair{1, 1}, {2, 1}, {3, 0}, {7, 1}}) {
        SCOPED_TRACE(phase);
        director().replaceScene(tallydoo::sceneWith<ChooserHost>());
        frames(1);
        Which_Phase = phase;
        forgetHostCalls();
        static_cast<ChooserHost*>(gameLayer())->open();
        EXPECT_EQ(hostCallsOf("showInterstitialAd"), ads);
    }
}

TEST_F(MiniGameFixture, TapsOnTheChooserNeverReachTheMenuBelow) {
    openChooser();
    forgetSounds();
    tap(624, 183);  // on the board between two tiles, over the menu's mini-games button
    tap(20, 20);    // on the backdrop beside the board
    wait(2.5);
    EXPECT_EQ(ofClass("MiniGame_LevelScreen").size(), 1u);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(screenName(), "HelloWorld");
}

TEST_F(MiniGameFixture, EachTilePushesItsGameAndTheBadgeCountsItsFirstStartOnce) {
    const std::pair<MiniGame, const char*> games[] = {
        {MiniGame::Boo_Slide, "Boo_Slide"},
        {MiniGame::Matching, "Matching"},
        {MiniGame::Bicycle_Playarea, "Bicycle_Playarea"},
        {MiniGame::Bubblel_Shooter, "Bubblel_Shooter"},
        {MiniGame::SumOn_Playarea, "SumOn_Playarea"},
        {MiniGame::ShootTheJelly_Playarea, "ShootTheJelly_Playarea"},
    };
    openChooser();
    for (int round = 0; round < 2; ++round) {
        if (round > 0) tap(picture("minigames.png"));
        for (const auto& [game, screen] : games) {
            SCOPED_TRACE(std::string(screen) + " round " + std::to_string(round));
            forgetSounds();
            startFromChooser(game);
            EXPECT_TRUE(played("Button_Select.mp3"));
            EXPECT_EQ(screenName(), screen);
            ASSERT_EQ(director().sceneStack().size(), 2u);
            EXPECT_GE(store().getInt(tryKey(tallydoo::miniGameNumber(game))), 1);
            back();
            frames(1);
            EXPECT_EQ(screenName(), "HelloWorld");
            EXPECT_NE(chooser(), nullptr);
        }
        // The menu counts what was started as soon as it runs again, each game once ever.
        tap(item(tags::kChooserClose));
        frames(1);
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(store().getInt(tryKey(n)), 2) << n;
        EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), 0);
        EXPECT_EQ(RemainingMinigameToPlay, 0);
        EXPECT_FALSE(picture("minigameCounter.png")->isVisible());
    }
}

TEST_F(MiniGameFixture, AfterAGameTheMenuStaysFrozenUntilTheChooserCloses) {
    openChooser();
    startFromChooser(MiniGame::Boo_Slide);
    back();
    frames(2);
    HelloWorld* m = menu();
    EXPECT_TRUE(m->isPaused());
    EXPECT_TRUE(picture("Main_Cloud1.png")->isPaused());
    EXPECT_TRUE(dump()["MiniGame_LevelScreen"]["screenBelowFrozen"].asBool());
    const stagekit::Vec2 cloud = picture("Main_Cloud1.png")->getPosition();
    wait(1);
    EXPECT_EQ(picture("Main_Cloud1.png")->getPosition(), cloud);

    forgetHostCalls();
    forgetSounds();
    tap(item(tags::kChooserClose));
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_FALSE(m->isPaused());
    EXPECT_EQ(effectsResumed(), 1);
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(hostCallsOf("mainScreenTrue"), 1);
    EXPECT_EQ(var_chk_minigame, 0);
    wait(1);
    EXPECT_NE(picture("Main_Cloud1.png")->getPosition(), cloud);
}

TEST_F(MiniGameFixture, LeavingByQuitOrBackFreezesTheMenuAsEachGameSetsIsPlaying) {
    // Every game flags itself when it opens, but the chooser sees that flag in
    // the same frame and clears it; what freezes the menu on return is the
    // flag the way out sets: Quit in the balloon shooter and the back key in
    // the bicycle race do not set it.
    struct Case {
        MiniGame game;
        bool quit, frozen;
    };
    const Case cases[] = {
        {MiniGame::Bubblel_Shooter, true, false}, {MiniGame::Bubblel_Shooter, false, true},
        {MiniGame::Bicycle_Playarea, false, false}, {MiniGame::Bicycle_Playarea, true, true},
        {MiniGame::Boo_Slide, true, true},
    };
    openChooser();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.game)) + (c.quit ? " quit" : " back"));
        startFromChooser(c.game);
        playFromHelp();
        tapPauseButton();
        if (c.quit) tapPopup(tags::kPauseQuit);
        else back();
        frames(2);
        EXPECT_EQ(screenName(), "HelloWorld");
        EXPECT_EQ(menu()->isPaused(), c.frozen);
        tap(item(tags::kChooserClose));
        tap(picture("minigames.png"));
    }
}

TEST_F(MiniGameFixture, BackKeyAfterAGameClosesTheChooserAndTheMenuWorksAgain) {
    openChooser();
    startFromChooser(MiniGame::Matching);
    back();  // leaves the game
    frames(2);
    ASSERT_TRUE(menu()->isPaused());
    forgetSounds();
    forgetHostCalls();
    back();  // closes the chooser
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_FALSE(menu()->isPaused());
    EXPECT_EQ(effectsResumed(), 1);
    EXPECT_EQ(var_chk_minigame, 0);
    EXPECT_EQ(hostCallsOf("showMore"), 1);

    // Play's delayed step runs again: the child gets to character select.
    tap(picture("Play.png"));
    wait(2.5);
    EXPECT_EQ(screenName(), "Choose_Character");
}

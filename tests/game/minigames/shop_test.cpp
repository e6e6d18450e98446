// The shop popup the map and character select open when a child cannot
// afford something. Those screens are not part of these scenarios: the shop
// sits on a bare screen with an overlay stack, whose back key closes the top
// overlay as theirs does.
#include "MiniGameSteps.h"

#include "kit/OverlayStack.h"
#include "menus/MenuParts.h"
#include "menus/ShopScreen2.h"

using tallydoo::MiniGame;
namespace tags = tallydoo::tags;

namespace {

class ShopHost : public tallydoo::OverlayScreen {
public:
    STAGEKIT_CREATE_FUNC(ShopHost)
    bool init() override {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        Which_Phase = 3;
        return true;
    }
    void openShop() { tallydoo::openShop(this, shop_mini2); }
    void keyBackClicked() override {
        if (!Overlays.closeTop()) ++backsReachingTheScreen;
    }
    void ccTouchesBegan(const stagekit::TouchSet&) override { ++touchesReachingTheScreen; }
    int backsReachingTheScreen = 0;
    int touchesReachingTheScreen = 0;
};

class ShopFixture : public MiniGameFixture {
protected:
    // The coins are set before the shop is created, and host calls are forgotten after the scene
    // change, so later counts belong to the shop alone. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void openShop(int coins) {
        launch();
        director().replaceScene(tallydoo::sceneWith<ShopHost>());
        frames(1);
        setCoins(coins);
        forgetHostCalls();
        host()->openShop();
        frames(1);
        ASSERT_NE(shop(), nullptr);
    }
    static ShopHost* host() {
        auto found = ofClass("ShopHost");
        return found.empty() ? nullptr : static_cast<ShopHost*>(found.front());
    }
    static stagekit::Node* shop() {
        auto found = ofClass("ShopScreen2");
        return found.empty() ? nullptr : found.front();
    }
    // The amount is read from the coin picture's first child, so a child put in ahead of the label
    // would break this.
    static std::string shopCoinText() {
        stagekit::Node* coin = picture("main-coin.png");
        return coin && !coin->getChildren().empty() ? coin->getChildren().front()->labelText() : "";
    }
    void openShopChooser() {
        tap(withText("PlayMiniGame").front()->getParent());
        ASSERT_NE(chooser(), nullptr);
    }
};

} // namespace

TEST_F(ShopFixture, ShopShowsTheCoinsAndOpensTheChooserInPayingMode) {
    openShop(100);
    EXPECT_EQ(Which_Phase, 7);
    EXPECT_EQ(shopCoinText(), "100");
    EXPECT_NE(picture("shop2_Board.png"), nullptr);
    EXPECT_EQ(picture("main-coin.png")->getPosition(), stagekit::Vec2(538, 619));
    EXPECT_EQ(hostCallsOf("hideMore"), 1);
    EXPECT_EQ(hostCallsOf("mainScreenFalse"), 1);

    // Cleared again so that the sound and the single ad counted below come from opening the
    // chooser, not from opening the shop.
    forgetHostCalls();
    forgetSounds();
    openShopChooser();
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(chooser()->getParent(), shop());
    EXPECT_EQ(chooser()->getZOrder(), 100000);
    EXPECT_EQ(miniGame2.get(), chooser());
    EXPECT_EQ(var_minigameopen_from_storeview, 1);
    EXPECT_TRUE(isComeFromToolsShopScreen);
    EXPECT_EQ(hostCallsOf("showInterstitialAd"), 1);  // the shop is phase 7, not the map

    startFromChooser(MiniGame::Boo_Slide);
    EXPECT_TRUE(frame()->isTargetMode());
    EXPECT_EQ(dump()["Boo_Slide"]["mode"].asString(), "target");
}

TEST_F(ShopFixture, CoinsOfAPaidGameShowOnTheShopOnceTheChooserCloses) {
    openShop(100);
    openShopChooser();
    startFromChooser(MiniGame::Bicycle_Playarea);
    playFromHelp();
    // What the race's hurdles would have counted, kept from the board's own recount.
    dynamic_cast<Bicycle_Playarea*>(gameLayer())->unschedule(&Bicycle_Playarea::fun_ProgressFill);
    frame()->setScore(60);
    runOutTheClock();
    wait(1.5);
    EXPECT_EQ(Coin_earned, 125);
    tapPopup(tags::kPauseQuit);
    frames(2);
    ASSERT_EQ(screenName(), "ShopHost");
    EXPECT_TRUE(shop()->isPaused());
    EXPECT_EQ(shopCoinText(), "125");  // frozen, but told of the award as it was paid

    forgetHostCalls();
    tap(item(tags::kChooserClose));
    frames(1);
    EXPECT_EQ(shopCoinText(), "125");
    EXPECT_EQ(var_minigameopen_from_storeview, 0);
    EXPECT_FALSE(isComeFromToolsShopScreen);
    EXPECT_EQ(hostCallsOf("showMore"), 0);  // still the shop's phase
    EXPECT_NE(shop(), nullptr);
}

TEST_F(ShopFixture, OneBackClosesTheShopsChooserTheNextTheShop) {
    openShop(100);
    openShopChooser();
    startFromChooser(MiniGame::Boo_Slide);
    frame()->setScore(20);
    back();  // leaves the game
    frames(2);
    ASSERT_TRUE(shop()->isPaused());

    back();
    EXPECT_EQ(chooser(), nullptr);
    ASSERT_NE(shop(), nullptr);
    EXPECT_FALSE(shop()->isPaused());  // not left frozen by the game that ran
    EXPECT_EQ(var_minigameopen_from_storeview, 0);
    EXPECT_FALSE(isComeFromToolsShopScreen);
    frames(1);
    EXPECT_EQ(shopCoinText(), "100");

    back();
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(host()->backsReachingTheScreen, 0);
    back();
    EXPECT_EQ(host()->backsReachingTheScreen, 1);
}

TEST_F(ShopFixture, CloseButtonClearsTheShopFlagsAndLeavesThePhase) {
    openShop(30);
    forgetHostCalls();
    tap(picture("shop_close.png"));
    frames(1);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(isShopMini, 0);
    EXPECT_FALSE(shop_mini2);
    EXPECT_TRUE(host()->Overlays.empty());
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(Which_Phase, 7);  // until the next screen is built
}

// Closed under its own chooser (the screen closing everything), the shop
// takes the chooser and the paying mode with it.
TEST_F(ShopFixture, ClosingTheShopClosesItsChooserFirst) {
    openShop(30);
    openShopChooser();
    ASSERT_EQ(host()->Overlays.size(), 2u);
    ASSERT_TRUE(host()->Overlays.close(static_cast<stagekit::Layer*>(shop())));
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(var_minigameopen_from_storeview, 0);
    EXPECT_FALSE(isComeFromToolsShopScreen);
    EXPECT_FALSE(miniGame2 || shop_mini2);
}

TEST_F(ShopFixture, TapsOnTheShopNeverReachTheScreenBelow) {
    openShop(10);
    // The host has to be listening, or a count of zero would say nothing about the shop holding
    // the touches back.
    host()->setTouchEnabled(true);
    tap(30, 30);    // the backdrop
    tap(512, 200);  // the board
    EXPECT_EQ(host()->touchesReachingTheScreen, 0);
    EXPECT_NE(shop(), nullptr);
    EXPECT_EQ(chooser(), nullptr);
}
